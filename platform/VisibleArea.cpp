#include "platform/VisibleArea.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/Argb.h"
#include "platform/Image.h"

namespace velmoor::platform {

VisibleArea VisibleArea::Of(const Image& image)
{
    const int w = image.GetWidth();
    const int h = image.GetHeight();
    const std::vector<uint32_t>& pixels = image.GetPixels();
    int minX = w;
    int minY = h;
    int maxX = -1;
    int maxY = -1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (AlphaOf(pixels[static_cast<size_t>(y) * w + x]) != 0) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    VisibleArea area;
    if (maxX < 0) {
        area.empty = true;
        return area;
    }
    // A bilinear sample at s (in texels) reads the texels around s - 0.5 and s + 0.5, so it reads
    // texel t only for t - 0.5 < s < t + 1.5; a nearest sample reads texel floor(s).
    const auto fraction = [](float texels, int size) {
        return std::clamp(texels, 0.0f, static_cast<float>(size)) / static_cast<float>(size);
    };
    area.u0 = fraction(static_cast<float>(minX) - 0.5f, w);
    area.u1 = fraction(static_cast<float>(maxX) + 1.5f, w);
    area.v0 = fraction(static_cast<float>(minY) - 0.5f, h);
    area.v1 = fraction(static_cast<float>(maxY) + 1.5f, h);
    return area;
}

}  // namespace velmoor::platform
