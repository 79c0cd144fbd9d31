#pragma once

#include <cstdint>
#include <vector>

namespace velmoor::imagegen {

// A colour with straight (not premultiplied) alpha, every channel 0..1.
struct Color {
    float r, g, b, a;
};

Color Mix(Color from, Color to, float t);
Color Rgb(int r, int g, int b, float a = 1.0f);

// A picture being painted: premultiplied RGBA floats, composited with "source over".
class Canvas {
public:
    Canvas(int width, int height);

    int GetWidth() const { return _width; }
    int GetHeight() const { return _height; }

    // Paints `color` over pixel (x, y), scaled by `coverage` (0..1).
    void Blend(int x, int y, Color color, float coverage);

    // Paints a layer: for every pixel centre (px, py), coverage(px, py) says how much of the
    // pixel the shape covers and color(px, py) what colour it has there.
    template <class Coverage, class Fill>
    void Paint(Coverage coverage, Fill color)
    {
        for (int y = 0; y < _height; ++y) {
            for (int x = 0; x < _width; ++x) {
                const float px = static_cast<float>(x) + 0.5f;
                const float py = static_cast<float>(y) + 0.5f;
                const float c = coverage(px, py);
                if (c > 0.0f) {
                    Blend(x, y, color(px, py), c);
                }
            }
        }
    }

    // The picture as packed ARGB pixels with straight alpha.
    std::vector<uint32_t> ToArgb() const;

private:
    int _width;
    int _height;
    std::vector<float> _rgba;  // premultiplied
};

}  // namespace velmoor::imagegen
