#include "platform/SoftwareRenderDevice.h"

#include <algorithm>
#include <cmath>

#include "platform/Argb.h"
#include "platform/Image.h"
#include "platform/PlatformError.h"

namespace velmoor::platform {

namespace {

// A texel's channels as 0..1 floats.
struct Texel {
    float a, r, g, b;
};

Texel Unpack(uint32_t p)
{
    constexpr float k = 1.0f / 255.0f;
    return {AlphaOf(p) * k, RedOf(p) * k, GreenOf(p) * k, BlueOf(p) * k};
}

Texel Sample(const Image& image, float u, float v)
{
    const int w = image.GetWidth();
    const int h = image.GetHeight();
    const std::vector<uint32_t>& pixels = image.GetPixels();
    const float tx = u * static_cast<float>(w);
    const float ty = v * static_cast<float>(h);
    if (!image.IsFiltered()) {
        const int x = std::clamp(static_cast<int>(std::floor(tx)), 0, w - 1);
        const int y = std::clamp(static_cast<int>(std::floor(ty)), 0, h - 1);
        return Unpack(pixels[static_cast<size_t>(y) * w + x]);
    }
    // Bilinear between the four nearest texel centres; coordinates outside clamp to the edge.
    const float sx = tx - 0.5f;
    const float sy = ty - 0.5f;
    const float fx0 = std::floor(sx);
    const float fy0 = std::floor(sy);
    const float fx = sx - fx0;
    const float fy = sy - fy0;
    const int x0 = std::clamp(static_cast<int>(fx0), 0, w - 1);
    const int x1 = std::clamp(static_cast<int>(fx0) + 1, 0, w - 1);
    const int y0 = std::clamp(static_cast<int>(fy0), 0, h - 1);
    const int y1 = std::clamp(static_cast<int>(fy0) + 1, 0, h - 1);
    const Texel t00 = Unpack(pixels[static_cast<size_t>(y0) * w + x0]);
    const Texel t10 = Unpack(pixels[static_cast<size_t>(y0) * w + x1]);
    const Texel t01 = Unpack(pixels[static_cast<size_t>(y1) * w + x0]);
    const Texel t11 = Unpack(pixels[static_cast<size_t>(y1) * w + x1]);
    auto mix = [&](float c00, float c10, float c01, float c11) {
        const float top = c00 + (c10 - c00) * fx;
        const float bottom = c01 + (c11 - c01) * fx;
        return top + (bottom - top) * fy;
    };
    return {mix(t00.a, t10.a, t01.a, t11.a), mix(t00.r, t10.r, t01.r, t11.r),
            mix(t00.g, t10.g, t01.g, t11.g), mix(t00.b, t10.b, t01.b, t11.b)};
}

float EdgeFunction(float ax, float ay, float bx, float by, float px, float py)
{
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// With the triangle's interior on the positive side of its edges (y pointing down), an edge is a
// top edge when it runs exactly horizontally to the right, a left edge when it runs upwards.
bool IsTopLeft(float ax, float ay, float bx, float by)
{
    const float dx = bx - ax;
    const float dy = by - ay;
    return dy < 0.0f || (dy == 0.0f && dx > 0.0f);
}

uint8_t ToByte(float value) { return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

SoftwareRenderDevice::SoftwareRenderDevice(int width, int height)
    : _width(width), _height(height), _pixels(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0),
                                              Argb(255, 0, 0, 0))
{
    if (width <= 0 || height <= 0) {
        throw PlatformError("A frame must be at least 1 x 1 pixels");
    }
}

void SoftwareRenderDevice::Clear(uint8_t r, uint8_t g, uint8_t b)
{
    std::fill(_pixels.begin(), _pixels.end(), Argb(255, r, g, b));
}

void SoftwareRenderDevice::Blend(int x, int y, float r, float g, float b, float a, BlendMode blend)
{
    uint32_t& pixel = _pixels[static_cast<size_t>(y) * _width + x];
    if (blend == BlendMode::Solid) {
        pixel = Argb(ToByte(a), ToByte(r), ToByte(g), ToByte(b));
        return;
    }
    const Texel dst = Unpack(pixel);
    const float keep = 1.0f - a;
    pixel = Argb(ToByte(a + dst.a * keep), ToByte(r * a + dst.r * keep), ToByte(g * a + dst.g * keep),
                 ToByte(b * a + dst.b * keep));
}

void SoftwareRenderDevice::FillTriangle(const Image* image, const Vertex& v0, const Vertex& in1,
                                        const Vertex& in2, Rgba color, BlendMode blend)
{
    float area = EdgeFunction(v0.x, v0.y, in1.x, in1.y, in2.x, in2.y);
    if (area == 0.0f || !std::isfinite(area)) {
        return;
    }
    // Bring the corners into the order that puts the interior on the positive side.
    const Vertex& v1 = area > 0.0f ? in1 : in2;
    const Vertex& v2 = area > 0.0f ? in2 : in1;
    area = std::fabs(area);

    const float minX = std::min({v0.x, v1.x, v2.x});
    const float maxX = std::max({v0.x, v1.x, v2.x});
    const float minY = std::min({v0.y, v1.y, v2.y});
    const float maxY = std::max({v0.y, v1.y, v2.y});
    const int x0 = std::max(0, static_cast<int>(std::floor(minX - 0.5f)));
    const int x1 = std::min(_width - 1, static_cast<int>(std::ceil(maxX - 0.5f)));
    const int y0 = std::max(0, static_cast<int>(std::floor(minY - 0.5f)));
    const int y1 = std::min(_height - 1, static_cast<int>(std::ceil(maxY - 0.5f)));

    const bool topLeft0 = IsTopLeft(v1.x, v1.y, v2.x, v2.y);
    const bool topLeft1 = IsTopLeft(v2.x, v2.y, v0.x, v0.y);
    const bool topLeft2 = IsTopLeft(v0.x, v0.y, v1.x, v1.y);
    auto covers = [](float w, bool topLeft) { return w > 0.0f || (w == 0.0f && topLeft); };

    constexpr float k = 1.0f / 255.0f;
    const float cr = color.r * k;
    const float cg = color.g * k;
    const float cb = color.b * k;
    const float ca = color.a * k;

    for (int y = y0; y <= y1; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        for (int x = x0; x <= x1; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float w0 = EdgeFunction(v1.x, v1.y, v2.x, v2.y, px, py);
            const float w1 = EdgeFunction(v2.x, v2.y, v0.x, v0.y, px, py);
            const float w2 = EdgeFunction(v0.x, v0.y, v1.x, v1.y, px, py);
            if (!covers(w0, topLeft0) || !covers(w1, topLeft1) || !covers(w2, topLeft2)) {
                continue;
            }
            if (image == nullptr) {
                Blend(x, y, cr, cg, cb, ca, blend);
                continue;
            }
            const float b0 = w0 / area;
            const float b1 = w1 / area;
            const float b2 = 1.0f - b0 - b1;
            const float u = b0 * v0.u + b1 * v1.u + b2 * v2.u;
            const float v = b0 * v0.v + b1 * v1.v + b2 * v2.v;
            const Texel t = Sample(*image, u, v);
            Blend(x, y, t.r * cr, t.g * cg, t.b * cb, t.a * ca, blend);
        }
    }
}

void SoftwareRenderDevice::DrawTriangles(const Image* image, std::span<const Vertex> vertices,
                                         std::span<const int> indices, Rgba color, BlendMode blend)
{
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        FillTriangle(image, vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]], color,
                     blend);
    }
}

void SoftwareRenderDevice::DrawPoints(std::span<const PixelPoint> points, Rgba color, BlendMode blend)
{
    constexpr float k = 1.0f / 255.0f;
    for (const PixelPoint& p : points) {
        if (p.x >= 0 && p.y >= 0 && p.x < _width && p.y < _height) {
            Blend(p.x, p.y, color.r * k, color.g * k, color.b * k, color.a * k, blend);
        }
    }
}

uint32_t SoftwareRenderDevice::ReadPixel(int x, int y)
{
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        throw PlatformError("Pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") lies outside the frame");
    }
    return _pixels[static_cast<size_t>(y) * _width + x];
}

void SoftwareRenderDevice::ReadFrame(std::vector<uint32_t>& argb) { argb = _pixels; }

}  // namespace velmoor::platform
