/*
 * Keeps an unpacked copy of an image attached to the image itself, so that later draws can reuse
 * it. Of finds or makes that copy and calls Refresh when the revision or size differs. Refresh
 * rebuilds texels, raw pixels, visible box and block bits together, so they all describe one
 * revision.
 */
#include "platform/SoftwareTexture.h"

#include <algorithm>
#include <memory>

#include "platform/Argb.h"
#include "platform/Image.h"

namespace velmoor::platform {

const SoftwareTexture& SoftwareTexture::Of(const Image& image)
{
    // A device texture of another type gives null here, just as having none does, and is then
    // replaced.
    auto* cached = dynamic_cast<SoftwareTexture*>(image.GetDeviceTexture());
    if (cached == nullptr) {
        auto made = std::make_unique<SoftwareTexture>();
        made->Refresh(image);
        // Taken before the move below, which leaves made empty.
        cached = made.get();
        image.SetDeviceTexture(std::move(made));
    } else if (cached->_revision != image.GetRevision() || cached->_width != image.GetWidth() ||
               cached->_height != image.GetHeight()) {
        cached->Refresh(image);
    }
    // Copied on every call, since the refresh test above does not look at it.
    cached->_filtered = image.IsFiltered();
    return *cached;
}

void SoftwareTexture::Refresh(const Image& image)
{
    constexpr float k = 1.0f / 255.0f;
    _width = image.GetWidth();
    _height = image.GetHeight();
    _revision = image.GetRevision();
    const std::vector<uint32_t>& pixels = image.GetPixels();
    _texels.resize(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint32_t p = pixels[i];
        _texels[i] = Channels{BlueOf(p) * k, GreenOf(p) * k, RedOf(p) * k, AlphaOf(p) * k};
    }
    _pixels = pixels;
    // Clamping repeats the last column and row: in a 4 x 4 image the block of (3, 3) reads that
    // texel four times.
    const auto pixelAt = [&](int x, int y) {
        return pixels[static_cast<size_t>(std::min(y, _height - 1)) * _width + std::min(x, _width - 1)];
    };
    _visible = TexelBox::VisibleTexelsOf(image);
    _block.resize(pixels.size());
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            const uint32_t p00 = pixelAt(x, y);
            const uint32_t p10 = pixelAt(x + 1, y);
            const uint32_t p01 = pixelAt(x, y + 1);
            const uint32_t p11 = pixelAt(x + 1, y + 1);
            uint8_t block = 0;
            if (AlphaOf(p00) == 0 && AlphaOf(p10) == 0 && AlphaOf(p01) == 0 && AlphaOf(p11) == 0) {
                block |= kBlockClear;
            }
            if (p00 == p10 && p01 == p11) {
                block |= kBlockSidesAlike;
            }
            // The bits add up: four equal opaque texels give 8 + 2 + 4 = 14, four equal clear ones
            // 1 + 8 + 2 = 11.
            if (p00 == p10 && p00 == p01 && p00 == p11) {
                block |= kBlockUniform;
                if (AlphaOf(p00) == 255) {
                    block |= kBlockOpaque;
                }
            }
            _block[static_cast<size_t>(y) * _width + x] = block;
        }
    }
}

}  // namespace velmoor::platform
