#pragma once

#include <cstdint>
#include <vector>

#include "platform/RenderDevice.h"
#include "platform/TexelBox.h"

namespace velmoor::platform {

class Image;

// Four floats side by side in one SSE register: a texel's blue, green, red and alpha in 0..1 (the
// order of the bytes of an ARGB pixel in memory), or one value for four pixels. Arithmetic on it
// is lane by lane, each lane rounded exactly as the same scalar expression.
using Channels = float __attribute__((vector_size(16)));

// An image as the headless frame samples it: every texel unpacked once into 0..1 floats
// (byte * (1 / 255), as the blending does), so that a filtered sample costs four loads and a few
// vector operations instead of unpacking four texels. Any software device may use it; it is
// rebuilt when the image's pixels changed.
class SoftwareTexture final : public DeviceTexture {
public:
    // The image's texture, made or refreshed as needed.
    static const SoftwareTexture& Of(const Image& image);

    int GetWidth() const { return _width; }
    int GetHeight() const { return _height; }
    bool IsFiltered() const { return _filtered; }
    // Texels are addressed by y * width + x.
    size_t IndexOf(int x, int y) const { return static_cast<size_t>(y) * _width + x; }
    const Channels& At(size_t index) const { return _texels[index]; }
    // The image's own pixel: what packing At(index) back into bytes gives, since every byte b
    // comes back from b * (1 / 255) * 255 rounded.
    uint32_t PixelAt(size_t index) const { return _pixels[index]; }

    // What the four texels (x, y), (x + 1, y), (x, y + 1) and (x + 1, y + 1), clamped to the
    // image, have in common (the Block bits of the texel (x, y)). When they are all equal, the
    // filtered sample between them is that texel exactly, at any finite weights: each interpolation
    // adds (t - t) * f = 0 to it.
    static constexpr uint8_t kBlockClear = 1;    // all wholly transparent
    static constexpr uint8_t kBlockUniform = 2;  // all equal
    static constexpr uint8_t kBlockOpaque = 4;   // all equal and opaque
    // Each texel equals its right neighbour: (x, y) and (x + 1, y), (x, y + 1) and (x + 1, y + 1).
    // Mixing across then adds (t - t) * f = 0 at any finite weight, leaving only the mix down.
    static constexpr uint8_t kBlockSidesAlike = 8;
    uint8_t BlockAt(size_t index) const { return _block[index]; }

    // The texels that are not wholly transparent. A filtered sample that mixes only texels outside
    // this box is wholly transparent.
    const TexelBox& GetVisibleBox() const { return _visible; }

private:
    void Refresh(const Image& image);

    int _width = 0;
    int _height = 0;
    bool _filtered = true;
    uint32_t _revision = 0;
    std::vector<Channels> _texels;
    std::vector<uint32_t> _pixels;
    std::vector<uint8_t> _block;
    TexelBox _visible{};
};

}  // namespace velmoor::platform
