#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/BlendMode.h"

namespace velmoor::platform {

class Image;

// A corner of a triangle in frame pixels, with its texture coordinate (0..1 across the image).
struct Vertex {
    float x, y;
    float u, v;
};

// One colour for all the corners of a draw call, 0..255 each.
struct Rgba {
    uint8_t r, g, b, a;
};

struct PixelPoint {
    int x, y;
};

// What a render device made from an image; owned by the image, made and refreshed by the device.
class DeviceTexture {
public:
    virtual ~DeviceTexture() = default;
};

// Where Graphics sends its triangles and points: an SDL renderer behind a window, or the
// software frame of the headless mode. Pixel centres lie at (x + 0.5, y + 0.5); a triangle covers
// the pixels whose centres lie inside it (top-left rule on its edges); textures are sampled at
// texel centres, bilinear or nearest as the image says, clamped at the edges, and multiplied by
// the draw call's colour.
class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;

    virtual void Clear(uint8_t r, uint8_t g, uint8_t b) = 0;
    // `indices` holds three vertex numbers per triangle; `image` may be null (plain colour).
    virtual void DrawTriangles(const Image* image, std::span<const Vertex> vertices,
                               std::span<const int> indices, Rgba color, BlendMode blend) = 0;
    virtual void DrawPoints(std::span<const PixelPoint> points, Rgba color, BlendMode blend) = 0;

    // The frame drawn so far, as ARGB pixels (alpha 255 where the frame was cleared).
    virtual uint32_t ReadPixel(int x, int y) = 0;
    virtual void ReadFrame(std::vector<uint32_t>& argb) = 0;

    virtual void Present() = 0;
};

}  // namespace velmoor::platform
