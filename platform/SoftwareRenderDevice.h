#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/RenderDevice.h"

namespace velmoor::platform {

class SoftwareTexture;

// The headless frame: a width x height block of ARGB pixels in memory that the triangles and
// points of Graphics are rasterised into on the CPU, by the same rules the GPU follows (pixel
// centres, top-left fill rule, texel-centre bilinear sampling with clamped edges, colour
// modulation, source-alpha blending). Needs no display, no SDL initialisation and no GPU.
//
// A triangle is filled row by row over the span of pixels its three edges cover; the span ends
// are found from where each edge crosses the row and then confirmed with the same edge function
// a per-pixel test would use, so the pixels covered are exactly those of that test. Plain colours
// blend through tables of the 256 results per channel; textures are sampled from their unpacked
// float texels (SoftwareTexture), four pixels at a time, the short spans of thin triangles
// sharing lanes with the next rows. Where an image has clear margins, the pixels whose samples can
// only mix clear texels (and so, blended, leave the frame as it is) are left out of the spans
// before anything is sampled. Every pixel written is bit for bit what evaluating the rules one
// pixel at a time gives.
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
    // The frame's ARGB pixels as they are now, without a copy.
    std::span<const uint32_t> GetPixels() const { return _pixels; }

    void Present() override {}

private:
    // What blending one plain colour over a pixel gives, per channel and destination value.
    struct PlainColorTable {
        bool valid = false;
        Rgba color{};
        BlendMode blend = BlendMode::Alpha;
        uint32_t alpha[256];  // already shifted into place
        uint32_t red[256];
        uint32_t green[256];
        uint32_t blue[256];
    };

    void FillTriangle(const SoftwareTexture* texture, const Vertex& v0, const Vertex& v1, const Vertex& v2,
                      Rgba color, BlendMode blend);
    const PlainColorTable& TableFor(Rgba color, BlendMode blend);

    int _width;
    int _height;
    std::vector<uint32_t> _pixels;
    // The tables of the last few colours (a frame alternates between a handful), the oldest
    // rebuilt for a new colour.
    static constexpr int kPlainTables = 4;
    PlainColorTable _plain[kPlainTables];
    int _oldestPlain = 0;
};

}  // namespace velmoor::platform
