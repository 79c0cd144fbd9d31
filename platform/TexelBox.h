#pragma once

namespace velmoor::platform {

class Image;

// The smallest box of texels (inclusive bounds) that holds every texel of an image that is not
// wholly transparent; left > right when every texel is.
struct TexelBox {
    int left;
    int top;
    int right;
    int bottom;

    bool IsEmpty() const { return left > right; }
    static TexelBox VisibleTexelsOf(const Image& image);
};

}  // namespace velmoor::platform
