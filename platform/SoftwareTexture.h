#pragma once

#include <cstdint>
#include <vector>

#include "platform/RenderDevice.h"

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
    const Channels& At(int x, int y) const { return _texels[static_cast<size_t>(y) * _width + x]; }
    // Whether the texels (x, y), (x + 1, y), (x, y + 1) and (x + 1, y + 1), clamped to the image,
    // are all wholly transparent: a sample between them is then transparent too.
    bool IsClearFrom(int x, int y) const { return _clear[static_cast<size_t>(y) * _width + x] != 0; }

private:
    void Refresh(const Image& image);

    int _width = 0;
    int _height = 0;
    bool _filtered = true;
    uint32_t _revision = 0;
    std::vector<Channels> _texels;
    std::vector<uint8_t> _clear;
};

}  // namespace velmoor::platform
