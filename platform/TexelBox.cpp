/*
 * Scans every pixel once, growing a box around those with nonzero alpha.
 */
#include "platform/TexelBox.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/Argb.h"
#include "platform/Image.h"

namespace velmoor::platform {

TexelBox TexelBox::VisibleTexelsOf(const Image& image)
{
    const int w = image.GetWidth();
    const int h = image.GetHeight();
    const std::vector<uint32_t>& pixels = image.GetPixels();
    // Starts inside out, so the first visible texel sets all four bounds; if there is none, left =
    // w stays above right = -1 and IsEmpty holds.
    TexelBox box{w, h, -1, -1};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (AlphaOf(pixels[static_cast<size_t>(y) * w + x]) != 0) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        }
    }
    return box;
}

}  // namespace velmoor::platform
