#pragma once

#include <vector>

#include "platform/RenderDevice.h"

namespace velmoor::platform {

// The headless frame: a width x height block of ARGB pixels in memory that the triangles and
// points of Graphics are rasterised into on the CPU, by the same rules the GPU follows (pixel
// centres, top-left fill rule, texel-centre bilinear sampling with clamped edges, colour
// modulation, source-alpha blending). Needs no display, no SDL initialisation and no GPU.
class SoftwareRenderDevice final : public RenderDevice {
public:
    SoftwareRenderDevice(int width, int height);

    int GetWidth() const override { return _width; }
    int GetHeight() const override { return _height; }

    void Clear(uint8_t r, uint8_t g, uint8_t b) override;
    void DrawTriangles(const Image* image, std::span<const Vertex> vertices, std::span<const int> indices,
                       Rgba color, BlendMode blend) override;
    void DrawPoints(std::span<const PixelPoint> points, Rgba color, BlendMode blend) override;

    uint32_t ReadPixel(int x, int y) override;
    void ReadFrame(std::vector<uint32_t>& argb) override;

    void Present() override {}

private:
    void FillTriangle(const Image* image, const Vertex& v0, const Vertex& v1, const Vertex& v2,
                      Rgba color, BlendMode blend);
    void Blend(int x, int y, float r, float g, float b, float a, BlendMode blend);

    int _width;
    int _height;
    std::vector<uint32_t> _pixels;
};

}  // namespace velmoor::platform
