#include "platform/SdlRenderDevice.h"

#include <algorithm>
#include <string>
#include <string_view>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/Image.h"
#include "platform/PlatformError.h"
#include "platform/VisibleArea.h"

namespace velmoor::platform {

namespace {

// Images up to this size in both directions go on atlas pages; the debug view's markers, the
// scenes' bodies and the font are all well below it.
constexpr int kLargestAtlasImage = 256;
constexpr int kPageSize = 1024;
// Pages per scale mode; images that find no room on them get their own texture.
constexpr int kMaxPagesPerScaleMode = 4;

SDL_BlendMode ToSdl(BlendMode blend) { return blend == BlendMode::Alpha ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE; }

bool SameColor(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

// A quad of a whole image as the drawing layer makes it: corners (0, 0), (1, 0), (1, 1), (0, 1)
// of the image, in two triangles.
bool IsWholeImageQuad(std::span<const Vertex> vertices, std::span<const int> indices)
{
    return vertices.size() == 4 && std::equal(indices.begin(), indices.end(), std::begin(kQuadIndices),
                                              std::end(kQuadIndices)) &&
           vertices[0].u == 0.0f && vertices[0].v == 0.0f && vertices[1].u == 1.0f && vertices[1].v == 0.0f &&
           vertices[2].u == 1.0f && vertices[2].v == 1.0f && vertices[3].u == 0.0f && vertices[3].v == 1.0f;
}

// a + t (b - a), exactly a at t = 0 and b at t = 1, and exactly a all along when a = b.
float Lerp(float a, float b, float t) { return t == 1.0f ? b : a + t * (b - a); }

// The point of the quad at image coordinates (u, v). Sides the cut keeps stay exactly where they
// were (pixel centres on an axis-aligned side are covered as before).
Vertex QuadPoint(std::span<const Vertex> quad, float u, float v)
{
    const float leftX = Lerp(quad[0].x, quad[3].x, v);
    const float leftY = Lerp(quad[0].y, quad[3].y, v);
    const float rightX = Lerp(quad[1].x, quad[2].x, v);
    const float rightY = Lerp(quad[1].y, quad[2].y, v);
    return Vertex{Lerp(leftX, rightX, u), Lerp(leftY, rightY, u), u, v};
}

// Mesa's software rasteriser (llvmpipe) bins every triangle of a frame into memory it takes from
// the heap and frees when the frame has been drawn: megabytes a frame with the debug view on.
// glibc hands the freed top of the heap back to the system at once and the next frame faults the
// same pages in again, zeroed by the kernel, which cost a quarter of the frame. Keeping up to
// 64 MB of free heap, and growing it 4 MB at a time, lets every frame reuse the memory of the last.
void KeepHeapBetweenFrames()
{
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_TOP_PAD, 4 << 20);
#endif
}

}  // namespace

// An image's texture: a texture of its own, or a slot on an atlas page. Texture coordinates of
// the image map to the texture's as u * uScale + uOffset (the same for v).
class SdlTexture final : public DeviceTexture {
public:
    SdlTexture(SDL_Renderer* renderer, std::weak_ptr<SdlRenderDevice*> device)
        : renderer(renderer), device(std::move(device))
    {
    }
    ~SdlTexture() override
    {
        if (const std::shared_ptr<SdlRenderDevice*> owner = device.lock()) {
            (*owner)->Release(*this);
        }
    }

    SDL_Renderer* renderer;
    std::weak_ptr<SdlRenderDevice*> device;
    SDL_Texture* texture = nullptr;
    int page = -1;  // the atlas page, or -1 for a texture of its own
    AtlasSlot slot;
    SDL_ScaleMode scaleMode = SDL_ScaleModeLinear;
    float uScale = 1.0f;
    float uOffset = 0.0f;
    float vScale = 1.0f;
    float vOffset = 0.0f;
    VisibleArea visible;
    uint32_t revision = 0;
};

SdlRenderDevice::SdlRenderDevice(SDL_Window* window)
{
    // SDL turns its own command batching off when a renderer is asked for by name; it is safe
    // here (nothing else talks to the graphics API), so keep it on in every case.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    KeepHeapBetweenFrames();
    _renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (_renderer == nullptr) {
        _renderer = SDL_CreateRenderer(window, -1, 0);
    }
    if (_renderer == nullptr) {
        throw PlatformError(std::string("Cannot create a renderer: ") + SDL_GetError());
    }
    SDL_GetWindowSize(window, &_width, &_height);
    SDL_RendererInfo info{};
    _pageSize = kPageSize;
    if (SDL_GetRendererInfo(_renderer, &info) == 0) {
        if (info.max_texture_width > 0 && info.max_texture_height > 0) {
            _pageSize = std::min({_pageSize, info.max_texture_width, info.max_texture_height});
        }
        // SDL's own software renderer copies an axis-aligned quad as a rectangle of whole texels;
        // a quad cut at half texels would be rounded there.
        _cutQuadsToVisibleArea = info.name == nullptr || std::string_view(info.name) != "software";
    }
    _batchVertices.reserve(4096);
    _batchIndices.reserve(6144);
}

SdlRenderDevice::~SdlRenderDevice()
{
    _alive.reset();
    SDL_DestroyRenderer(_renderer);  // frees the pages and every texture still left in images
}

SdlTexture& SdlRenderDevice::TextureOf(const Image& image)
{
    const SDL_ScaleMode scaleMode = image.IsFiltered() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
    auto* cached = dynamic_cast<SdlTexture*>(image.GetDeviceTexture());
    if (cached == nullptr || cached->renderer != _renderer || cached->device.expired() ||
        cached->scaleMode != scaleMode) {
        auto made = std::make_unique<SdlTexture>(_renderer, _alive);
        Place(*made, image, scaleMode);
        cached = made.get();
        image.SetDeviceTexture(std::move(made));  // releases the one it replaces
        Upload(*cached, image);
    } else if (cached->revision != image.GetRevision()) {
        Upload(*cached, image);
    }
    return *cached;
}

void SdlRenderDevice::Place(SdlTexture& made, const Image& image, SDL_ScaleMode scaleMode)
{
    made.scaleMode = scaleMode;
    const int w = image.GetWidth();
    const int h = image.GetHeight();
    if (w <= kLargestAtlasImage && h <= kLargestAtlasImage) {
        int pagesOfMode = 0;
        for (size_t i = 0; i < _pages.size() && made.page < 0; ++i) {
            if (_pages[i].scaleMode != scaleMode) {
                continue;
            }
            ++pagesOfMode;
            if (const std::optional<AtlasSlot> slot = _pages[i].atlas.Allocate(w, h)) {
                made.page = static_cast<int>(i);
                made.slot = *slot;
            }
        }
        if (made.page < 0 && pagesOfMode < kMaxPagesPerScaleMode) {
            SDL_Texture* texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                                     _pageSize, _pageSize);
            if (texture != nullptr) {
                SDL_SetTextureScaleMode(texture, scaleMode);
                _pages.push_back(Page{TextureAtlas(_pageSize), texture, scaleMode});
                if (const std::optional<AtlasSlot> slot = _pages.back().atlas.Allocate(w, h)) {
                    made.page = static_cast<int>(_pages.size() - 1);
                    made.slot = *slot;
                }
            }
        }
    }
    if (made.page >= 0) {
        const float size = static_cast<float>(_pageSize);
        made.texture = _pages[made.page].texture;
        made.uScale = static_cast<float>(w) / size;
        made.vScale = static_cast<float>(h) / size;
        made.uOffset = static_cast<float>(made.slot.x) / size;
        made.vOffset = static_cast<float>(made.slot.y) / size;
        return;
    }
    made.texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (made.texture == nullptr) {
        throw PlatformError(std::string("Cannot create a texture: ") + SDL_GetError());
    }
    SDL_SetTextureScaleMode(made.texture, scaleMode);
    made.slot = AtlasSlot{0, 0, w, h};
}

void SdlRenderDevice::Upload(SdlTexture& texture, const Image& image)
{
    FlushBatch();  // triangles collected so far show the old pixels
    texture.revision = image.GetRevision();
    texture.visible = VisibleArea::Of(image);
    const std::vector<uint32_t>& pixels = image.GetPixels();
    const int w = image.GetWidth();
    const int h = image.GetHeight();
    if (texture.page < 0) {
        SDL_UpdateTexture(texture.texture, nullptr, pixels.data(), w * 4);
        return;
    }
    // The picture inside a border of copies of its edge texels.
    const int pw = w + 2;
    const int ph = h + 2;
    _padded.resize(static_cast<size_t>(pw) * ph);
    for (int y = 0; y < ph; ++y) {
        const int sy = std::clamp(y - 1, 0, h - 1);
        for (int x = 0; x < pw; ++x) {
            const int sx = std::clamp(x - 1, 0, w - 1);
            _padded[static_cast<size_t>(y) * pw + x] = pixels[static_cast<size_t>(sy) * w + sx];
        }
    }
    const SDL_Rect rect{texture.slot.x - 1, texture.slot.y - 1, pw, ph};
    SDL_UpdateTexture(texture.texture, &rect, _padded.data(), pw * 4);
}

void SdlRenderDevice::Release(SdlTexture& texture)
{
    if (texture.texture == _batchTexture) {
        FlushBatch();
    }
    if (texture.page >= 0) {
        _pages[texture.page].atlas.Release();
    } else if (texture.texture != nullptr) {
        if (texture.texture == _batchTexture) {
            _batchTexture = nullptr;
        }
        SDL_DestroyTexture(texture.texture);
    }
}

void SdlRenderDevice::FlushBatch()
{
    if (_batchIndices.empty()) {
        return;
    }
    if (_batchTexture != nullptr) {
        SDL_SetTextureBlendMode(_batchTexture, ToSdl(_batchBlend));
    } else {
        SDL_SetRenderDrawBlendMode(_renderer, ToSdl(_batchBlend));
    }
    SDL_RenderGeometry(_renderer, _batchTexture, _batchVertices.data(), static_cast<int>(_batchVertices.size()),
                       _batchIndices.data(), static_cast<int>(_batchIndices.size()));
    ++_geometryCalls;
    _batchVertices.clear();
    _batchIndices.clear();
}

void SdlRenderDevice::Clear(uint8_t r, uint8_t g, uint8_t b)
{
    FlushBatch();
    SDL_SetRenderDrawColor(_renderer, r, g, b, 255);
    SDL_RenderClear(_renderer);
}

void SdlRenderDevice::DrawTriangles(const Image* image, std::span<const Vertex> vertices,
                                    std::span<const int> indices, Rgba color, BlendMode blend)
{
    if (indices.empty()) {
        return;
    }
    const SdlTexture* texture = image != nullptr ? &TextureOf(*image) : nullptr;
    // Blended images are mostly transparent margins (the debug view's dots and lines are drawn
    // thousands of times a frame): a software rasteriser pays for every pixel it visits, so a
    // whole-image quad is cut down to the part of the image that can show.
    Vertex cropped[4];
    if (_cutQuadsToVisibleArea && texture != nullptr && blend == BlendMode::Alpha &&
        IsWholeImageQuad(vertices, indices) && !texture->visible.IsWhole()) {
        const VisibleArea& area = texture->visible;
        if (area.empty) {
            return;
        }
        cropped[0] = QuadPoint(vertices, area.u0, area.v0);
        cropped[1] = QuadPoint(vertices, area.u1, area.v0);
        cropped[2] = QuadPoint(vertices, area.u1, area.v1);
        cropped[3] = QuadPoint(vertices, area.u0, area.v1);
        vertices = cropped;
    }
    SDL_Texture* sdlTexture = texture != nullptr ? texture->texture : nullptr;
    const SDL_Color sdlColor{color.r, color.g, color.b, color.a};
    if (sdlTexture != _batchTexture || blend != _batchBlend || !SameColor(sdlColor, _batchColor)) {
        FlushBatch();
        _batchTexture = sdlTexture;
        _batchBlend = blend;
        _batchColor = sdlColor;
    }
    const int first = static_cast<int>(_batchVertices.size());
    if (texture != nullptr && texture->page >= 0) {
        for (const Vertex& v : vertices) {
            _batchVertices.push_back(SDL_Vertex{SDL_FPoint{v.x, v.y}, sdlColor,
                                                SDL_FPoint{v.u * texture->uScale + texture->uOffset,
                                                           v.v * texture->vScale + texture->vOffset}});
        }
    } else {
        for (const Vertex& v : vertices) {
            _batchVertices.push_back(SDL_Vertex{SDL_FPoint{v.x, v.y}, sdlColor, SDL_FPoint{v.u, v.v}});
        }
    }
    for (const int index : indices) {
        _batchIndices.push_back(first + index);
    }
    // SDL's software renderer takes the triangles of a call two by two to find rectangles it can
    // copy; a draw of an odd number of triangles ends its batch so that the pairs stay the draws'.
    if (indices.size() / 3 % 2 != 0) {
        FlushBatch();
    }
}

void SdlRenderDevice::DrawPoints(std::span<const PixelPoint> points, Rgba color, BlendMode blend)
{
    if (points.empty()) {
        return;
    }
    FlushBatch();
    _sdlPoints.clear();
    for (const PixelPoint& p : points) {
        _sdlPoints.push_back(SDL_Point{p.x, p.y});
    }
    SDL_SetRenderDrawBlendMode(_renderer, ToSdl(blend));
    SDL_SetRenderDrawColor(_renderer, color.r, color.g, color.b, color.a);
    SDL_RenderDrawPoints(_renderer, _sdlPoints.data(), static_cast<int>(_sdlPoints.size()));
}

uint32_t SdlRenderDevice::ReadPixel(int x, int y)
{
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        throw PlatformError("Pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") lies outside the frame");
    }
    FlushBatch();
    uint32_t pixel = 0;
    const SDL_Rect rect{x, y, 1, 1};
    SDL_RenderReadPixels(_renderer, &rect, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    return pixel | 0xFF000000u;
}

void SdlRenderDevice::ReadFrame(std::vector<uint32_t>& argb)
{
    FlushBatch();
    argb.assign(static_cast<size_t>(_width) * _height, 0u);
    SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, argb.data(), _width * 4);
    for (uint32_t& p : argb) {
        p |= 0xFF000000u;  // the window's frame is opaque
    }
}

void SdlRenderDevice::Present()
{
    FlushBatch();
    SDL_RenderPresent(_renderer);
}

}  // namespace velmoor::platform
