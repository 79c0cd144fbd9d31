/*
 * Stores a picture as premultiplied floats. Blend lays straight-alpha colours over them, and
 * ToArgb divides the alpha out again and packs the pixels. Rounding to bytes waits until ToArgb,
 * so stacked layers do not add up rounding errors.
 */
#include "tools/imagegen/Canvas.h"

#include <algorithm>
#include <cmath>

namespace velmoor::imagegen {

Color Mix(Color from, Color to, float t)
{
    // Gradients may pass t outside 0..1; the end colours then continue.
    t = std::clamp(t, 0.0f, 1.0f);
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

Color Rgb(int r, int g, int b, float a) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }

Canvas::Canvas(int width, int height)
    : _width(width), _height(height), _rgba(static_cast<size_t>(width) * height * 4, 0.0f)
{
}

void Canvas::Blend(int x, int y, Color color, float coverage)
{
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        return;
    }
    const float a = std::clamp(color.a * coverage, 0.0f, 1.0f);
    float* p = &_rgba[(static_cast<size_t>(y) * _width + x) * 4];
    const float keep = 1.0f - a;
    p[0] = color.r * a + p[0] * keep;
    p[1] = color.g * a + p[1] * keep;
    p[2] = color.b * a + p[2] * keep;
    p[3] = a + p[3] * keep;
}

std::vector<uint32_t> Canvas::ToArgb() const
{
    std::vector<uint32_t> argb(static_cast<size_t>(_width) * _height);
    auto byte = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (size_t i = 0; i < argb.size(); ++i) {
        const float* p = &_rgba[i * 4];
        const float a = p[3];
        // White at coverage 0.5 over an empty pixel is stored as 0.5 in all four channels and
        // comes out as full white with alpha 128. Alpha 0 gives 0, avoiding a division by zero.
        const float inv = a > 0.0f ? 1.0f / a : 0.0f;
        argb[i] = (byte(a) << 24) | (byte(p[0] * inv) << 16) | (byte(p[1] * inv) << 8) | byte(p[2] * inv);
    }
    return argb;
}

}  // namespace velmoor::imagegen
