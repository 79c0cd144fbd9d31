#pragma once

namespace velmoor::platform {

class Image;

// The part of an image that can show when it is drawn with alpha blending, in texture
// coordinates (0..1 across the image): the box of its texels that are not fully transparent,
// widened by the half texel a bilinear sample reaches beyond them. Every sample outside it,
// filtered or not, is fully transparent and blends to nothing, so a quad of the image cut down to
// this box draws the same pixels as the whole quad, with fewer to visit.
struct VisibleArea {
    float u0 = 0.0f;
    float v0 = 0.0f;
    float u1 = 1.0f;
    float v1 = 1.0f;
    bool empty = false;  // no texel shows at all

    bool IsWhole() const { return !empty && u0 == 0.0f && v0 == 0.0f && u1 == 1.0f && v1 == 1.0f; }

    static VisibleArea Of(const Image& image);
};

}  // namespace velmoor::platform
