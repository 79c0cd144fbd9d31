#include "platform/VisibleArea.h"

#include <algorithm>

#include "platform/Image.h"
#include "platform/TexelBox.h"

namespace velmoor::platform {

VisibleArea VisibleArea::Of(const Image& image)
{
    const int w = image.GetWidth();
    const int h = image.GetHeight();
    const TexelBox box = TexelBox::VisibleTexelsOf(image);
    VisibleArea area;
    if (box.IsEmpty()) {
        area.empty = true;
        return area;
    }
    // A bilinear sample at s (in texels) reads the texels around s - 0.5 and s + 0.5, so it reads
    // texel t only for t - 0.5 < s < t + 1.5; a nearest sample reads texel floor(s).
    const auto fraction = [](float texels, int size) {
        return std::clamp(texels, 0.0f, static_cast<float>(size)) / static_cast<float>(size);
    };
    area.u0 = fraction(static_cast<float>(box.left) - 0.5f, w);
    area.u1 = fraction(static_cast<float>(box.right) + 1.5f, w);
    area.v0 = fraction(static_cast<float>(box.top) - 0.5f, h);
    area.v1 = fraction(static_cast<float>(box.bottom) + 1.5f, h);
    return area;
}

}  // namespace velmoor::platform
