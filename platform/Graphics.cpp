/*
 * Turns draw calls into triangles or pixel points and hands them to the render device with the
 * current colour and blend mode. Filled shapes, images and text share one path: AddVertex places
 * local corners on the frame through Transform, and FlushTriangles submits the shared buffers and
 * empties them. Lines skip the triangles and are walked pixel by pixel. Drawing state must be set
 * before the call it is meant for, as nothing is queued between calls here. Present ends a frame
 * by running the hook, waiting for the slot and showing the result.
 */
#include "platform/Graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "platform/Argb.h"
#include "platform/Clock.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/Png.h"
#include "platform/PlatformError.h"

namespace velmoor::platform {

namespace {

constexpr int kAtlasColumns = 16;
// 96 characters in 16 columns fill exactly 6 rows.
constexpr int kAtlasRows = Font::CharacterCount / kAtlasColumns;

// The font's glyphs in one texture: white ink whose alpha carries the shape, sampled unfiltered.
std::shared_ptr<Image> MakeFontAtlas()
{
    auto atlas = Image::Create(kAtlasColumns * Font::CellWidth, kAtlasRows * Font::CellHeight);
    atlas->Lock();
    atlas->Clear(Argb(0, 255, 255, 255));
    for (int c = Font::FirstCharacter; c <= Font::LastCharacter; ++c) {
        // The letter A (65) has index 33, which is column 1 of row 2, so its cell starts at (8,
        // 32).
        const int cellX = (c - Font::FirstCharacter) % kAtlasColumns * Font::CellWidth;
        const int cellY = (c - Font::FirstCharacter) / kAtlasColumns * Font::CellHeight;
        for (int y = 0; y < Font::CellHeight; ++y) {
            for (int x = 0; x < Font::CellWidth; ++x) {
                if (Font::IsPixelSet(c, x, y)) {
                    atlas->WritePixel(cellX + x, cellY + y, Argb(255, 255, 255, 255));
                }
            }
        }
    }
    atlas->Unlock();
    atlas->SetFiltered(false);
    return atlas;
}

// Sine and cosine of an angle in degrees, exact at the multiples of 90 degrees so that images
// turned by quarter turns stay aligned with the pixel grid.
void SinCosDegrees(float degrees, float& sine, float& cosine)
{
    // fmod keeps the sign, so -90 stays -90 and is then lifted to 270; the quarter-turn tests
    // below need only one form of each angle.
    double turn = std::fmod(static_cast<double>(degrees), 360.0);
    if (turn < 0.0) {
        turn += 360.0;
    }
    if (turn == 0.0) {
        sine = 0.0f;
        cosine = 1.0f;
    } else if (turn == 90.0) {
        sine = 1.0f;
        cosine = 0.0f;
    } else if (turn == 180.0) {
        sine = 0.0f;
        cosine = -1.0f;
    } else if (turn == 270.0) {
        sine = -1.0f;
        cosine = 0.0f;
    } else {
        const double radians = turn * std::numbers::pi / 180.0;
        sine = static_cast<float>(std::sin(radians));
        cosine = static_cast<float>(std::cos(radians));
    }
}

// Two triangles sharing the diagonal from corner 0 to corner 2; callers add the corners in the
// order top left, top right, bottom right, bottom left.
constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};

}  // namespace

// The clock is held by reference and must outlive this object. A refresh rate of zero or less
// makes the pacer throw. The reserved sizes are only starting capacities.
Graphics::Graphics(std::unique_ptr<RenderDevice> device, Clock& clock, int refreshRate)
    : _device(std::move(device)), _clock(clock), _pacer(refreshRate), _fontAtlas(MakeFontAtlas())
{
    _vertices.reserve(1024);
    _indices.reserve(1536);
    _points.reserve(2048);
}

Graphics::~Graphics()
{
    // Textures belong to the device: release the atlas's before the device goes.
    _fontAtlas.reset();
}

int Graphics::GetWidth() const { return _device->GetWidth(); }

int Graphics::GetHeight() const { return _device->GetHeight(); }

void Graphics::SetColor(int red, int green, int blue)
{
    _red = std::clamp(red, 0, 255);
    _green = std::clamp(green, 0, 255);
    _blue = std::clamp(blue, 0, 255);
}

void Graphics::GetColor(int& red, int& green, int& blue) const
{
    red = _red;
    green = _green;
    blue = _blue;
}

void Graphics::SetAlpha(float alpha) { _alpha = std::clamp(alpha, 0.0f, 1.0f); }

void Graphics::SetOrigin(float x, float y)
{
    _originX = x;
    _originY = y;
}

void Graphics::GetOrigin(float& x, float& y) const
{
    x = _originX;
    y = _originY;
}

void Graphics::SetRotation(float degrees)
{
    _rotation = degrees;
    // Computed once here, so that each vertex costs only multiplications and additions.
    SinCosDegrees(degrees, _sin, _cos);
}

void Graphics::SetScale(float x, float y)
{
    _scaleX = x;
    _scaleY = y;
}

void Graphics::GetScale(float& x, float& y) const
{
    x = _scaleX;
    y = _scaleY;
}

void Graphics::SetClearColor(int red, int green, int blue)
{
    _clearRed = std::clamp(red, 0, 255);
    _clearGreen = std::clamp(green, 0, 255);
    _clearBlue = std::clamp(blue, 0, 255);
}

void Graphics::Clear()
{
    if (_discarding) {
        return;
    }
    _device->Clear(static_cast<uint8_t>(_clearRed), static_cast<uint8_t>(_clearGreen),
                   static_cast<uint8_t>(_clearBlue));
}

void Graphics::Present()
{
    if (_presentHook) {
        _presentHook();
    }
    // The clock is read after the hook, so time spent there shortens the wait. On a virtual clock
    // at 60 frames per second that nothing else moves, the first waits are 0, 17, 17 and 16 ms,
    // which reach 50 ms exactly.
    _clock.Sleep(_pacer.Pace(_clock.GetMilliseconds()));
    _device->Present();
}

// Scaling comes before rotation and so acts along the shape's own axes; origin and anchor are
// added last, neither scaled nor turned. With scale 2 and rotation 90, local (3, 0) lands 6 pixels
// below the anchor.
void Graphics::Transform(float anchorX, float anchorY, float localX, float localY, float& outX,
                         float& outY) const
{
    const float x = localX * _scaleX;
    const float y = localY * _scaleY;
    outX = _originX + anchorX + x * _cos - y * _sin;
    outY = _originY + anchorY + x * _sin + y * _cos;
}

void Graphics::AddVertex(float anchorX, float anchorY, float localX, float localY, float u, float v)
{
    Vertex vertex{0.0f, 0.0f, u, v};
    Transform(anchorX, anchorY, localX, localY, vertex.x, vertex.y);
    _vertices.push_back(vertex);
}

Rgba Graphics::CurrentColor() const
{
    // Alpha is rounded, not cut off: 0.5 gives 127.5 and becomes 128.
    return Rgba{static_cast<uint8_t>(_red), static_cast<uint8_t>(_green), static_cast<uint8_t>(_blue),
                static_cast<uint8_t>(std::lround(_alpha * 255.0f))};
}

void Graphics::FlushTriangles(const Image* image)
{
    // A null image means an untextured shape, whose texture coordinates are left at zero.
    _device->DrawTriangles(image, _vertices, _indices, CurrentColor(), _blend);
    _vertices.clear();
    _indices.clear();
}

void Graphics::DrawImage(const Image& image, float x, float y)
{
    // Tested before discarding, so drawing a locked image throws even in a frame that is not
    // drawn.
    if (image.IsLocked()) {
        throw PlatformError("A locked image cannot be drawn");
    }
    if (_discarding) {
        return;
    }
    // The handle lands on (x, y), and rotation and scale pivot on it. A 32 x 32 image with its
    // handle at (16, 16) spans -16 to 16 on both axes.
    const float left = -image.GetHandleX();
    const float top = -image.GetHandleY();
    const float right = left + static_cast<float>(image.GetWidth());
    const float bottom = top + static_cast<float>(image.GetHeight());
    _vertices.clear();
    _indices.assign(std::begin(kQuad), std::end(kQuad));
    AddVertex(x, y, left, top, 0.0f, 0.0f);
    AddVertex(x, y, right, top, 1.0f, 0.0f);
    AddVertex(x, y, right, bottom, 1.0f, 1.0f);
    AddVertex(x, y, left, bottom, 0.0f, 1.0f);
    FlushTriangles(&image);
}

void Graphics::DrawRect(float x, float y, float width, float height)
{
    if (_discarding) {
        return;
    }
    _vertices.clear();
    _indices.assign(std::begin(kQuad), std::end(kQuad));
    // The first corner is the anchor itself, so a rotated rectangle turns about that corner and
    // not about its centre.
    AddVertex(x, y, 0.0f, 0.0f, 0.0f, 0.0f);
    AddVertex(x, y, width, 0.0f, 0.0f, 0.0f);
    AddVertex(x, y, width, height, 0.0f, 0.0f);
    AddVertex(x, y, 0.0f, height, 0.0f, 0.0f);
    FlushTriangles(nullptr);
}

void Graphics::DrawOval(float x, float y, float width, float height)
{
    if (_discarding) {
        return;
    }
    const float rx = width / 2.0f;
    const float ry = height / 2.0f;
    // About one rim point per two pixels of the drawn outline.
    const float extent = std::fabs(rx * _scaleX) + std::fabs(ry * _scaleY);
    // At scale 1, an oval 4 pixels across asks for 7 segments and gets 12, while one 200 across
    // asks for 320 and gets 256.
    const int segments = std::clamp(static_cast<int>(std::ceil(extent * 1.6f)), 12, 256);
    _vertices.clear();
    _indices.clear();
    // Vertex 0 is the centre of a triangle fan; the rim points follow from index 1.
    AddVertex(x, y, rx, ry, 0.0f, 0.0f);
    for (int i = 0; i < segments; ++i) {
        const double angle = 2.0 * std::numbers::pi * i / segments;
        AddVertex(x, y, rx + rx * static_cast<float>(std::cos(angle)), ry + ry * static_cast<float>(std::sin(angle)),
                  0.0f, 0.0f);
        _indices.push_back(0);
        _indices.push_back(1 + i);
        // The modulo closes the fan: with 12 segments the last triangle is 0, 12, 1.
        _indices.push_back(1 + (i + 1) % segments);
    }
    FlushTriangles(nullptr);
}

void Graphics::DrawLine(float x1, float y1, float x2, float y2)
{
    if (_discarding) {
        return;
    }
    float sx = 0.0f;
    float sy = 0.0f;
    float ex = 0.0f;
    float ey = 0.0f;
    Transform(x1, y1, 0.0f, 0.0f, sx, sy);
    // The end is passed as an offset from the start, so the line turns and scales about its first
    // point.
    Transform(x1, y1, x2 - x1, y2 - y1, ex, ey);
    // NaN or infinity has no valid conversion to int, so such a line is dropped.
    if (!std::isfinite(sx) || !std::isfinite(sy) || !std::isfinite(ex) || !std::isfinite(ey)) {
        return;
    }
    // The pixels containing the two end points, joined by Bresenham's walk; both ends included,
    // every pixel visited once so that translucent lines blend evenly.
    const auto clampToInt = [](float v) { return static_cast<int>(std::clamp(std::floor(v), -1.0e6f, 1.0e6f)); };
    // Clamping keeps the int conversion and the differences below in range and bounds the length
    // of the walk.
    int px = clampToInt(sx);
    int py = clampToInt(sy);
    const int qx = clampToInt(ex);
    const int qy = clampToInt(ey);
    const int dx = std::abs(qx - px);
    const int dy = -std::abs(qy - py);
    const int stepX = px < qx ? 1 : -1;
    const int stepY = py < qy ? 1 : -1;
    // dy is negative, so this one value balances the steps owed on both axes. From (0, 0) to (4,
    // 2) it starts at 2 and the walk visits (0, 0), (1, 1), (2, 1), (3, 2) and (4, 2).
    int error = dx + dy;
    _points.clear();
    const int width = GetWidth();
    const int height = GetHeight();
    while (true) {
        // Pixels off the frame are skipped without ending the walk, because the line may still
        // enter the frame.
        if (px >= 0 && py >= 0 && px < width && py < height) {
            _points.push_back(PixelPoint{px, py});
        }
        if (px == qx && py == qy) {
            break;
        }
        // Taken once, before error changes, so that both axis tests judge the same position and a
        // diagonal step can pass both.
        const int doubled = 2 * error;
        if (doubled >= dy) {
            error += dy;
            px += stepX;
        }
        if (doubled <= dx) {
            error += dx;
            py += stepY;
        }
    }
    _device->DrawPoints(_points, CurrentColor(), _blend);
}

void Graphics::DrawPoly(std::span<const float> xy)
{
    if (_discarding) {
        return;
    }
    // An odd trailing value is ignored: 7 floats make 3 points.
    const size_t count = xy.size() / 2;
    if (count < 3) {
        return;
    }
    // The indices refer to points by position, so the loop below must add one vertex per point in
    // the same order.
    _triangulator.Triangulate(xy.first(count * 2), _indices);
    _vertices.clear();
    for (size_t i = 0; i < count; ++i) {
        AddVertex(0.0f, 0.0f, xy[2 * i], xy[2 * i + 1], 0.0f, 0.0f);
    }
    FlushTriangles(nullptr);
}

void Graphics::DrawText(std::string_view text, float x, float y)
{
    if (_discarding) {
        return;
    }
    constexpr float cellU = 1.0f / kAtlasColumns;
    constexpr float cellV = 1.0f / kAtlasRows;
    _vertices.clear();
    _indices.clear();
    float left = 0.0f;
    for (const char ch : text) {
        // Bytes above 127 become 128 to 255 and have no glyph. They still advance, so a two-byte
        // UTF-8 character leaves two blank cells, in agreement with TextWidth.
        const int c = static_cast<unsigned char>(ch);
        if (Font::HasGlyph(c) && c != ' ') {
            const int cell = c - Font::FirstCharacter;
            const float u = static_cast<float>(cell % kAtlasColumns) * cellU;
            const float v = static_cast<float>(cell / kAtlasColumns) * cellV;
            // Indices count from this glyph's first vertex: the second glyph drawn uses 4, 5, 6,
            // 4, 6, 7.
            const int first = static_cast<int>(_vertices.size());
            AddVertex(x, y, left, 0.0f, u, v);
            AddVertex(x, y, left + Font::CellWidth, 0.0f, u + cellU, v);
            AddVertex(x, y, left + Font::CellWidth, Font::CellHeight, u + cellU, v + cellV);
            AddVertex(x, y, left, Font::CellHeight, u, v + cellV);
            for (const int corner : kQuad) {
                _indices.push_back(first + corner);
            }
        }
        left += Font::Advance;
    }
    // Empty text, or text of blanks alone, leaves nothing to submit.
    if (!_indices.empty()) {
        FlushTriangles(_fontAtlas.get());
    }
}

int Graphics::TextWidth(std::string_view text) { return Font::TextWidth(text); }

int Graphics::TextHeight(std::string_view text) { return Font::TextHeight(text); }

uint32_t Graphics::ReadPixel(int x, int y) { return _device->ReadPixel(x, y); }

void Graphics::ReadFrame(std::vector<uint32_t>& argb) { _device->ReadFrame(argb); }

bool Graphics::SavePng(const std::string& path)
{
    _device->ReadFrame(_frame);
    return Png::Save(path, GetWidth(), GetHeight(), _frame);
}

}  // namespace velmoor::platform
