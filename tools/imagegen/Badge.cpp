/*
 * Paints a round emblem with a zig-zag stroke and a ribbon onto a transparent square canvas,
 * working from back to front. Small signed distance functions describe the stroke, the band and
 * its tails; each layer passes a distance through Cover or Soft to Canvas::Paint, together with a
 * colour function. Later layers cover earlier ones, so the order of the Paint calls is the
 * stacking order. Dark borders come from painting a shape twice, first larger and dark, then
 * smaller and coloured.
 */
#include <algorithm>
#include <cmath>

#include "tools/imagegen/PixelText.h"
#include "tools/imagegen/Pictures.h"
#include "tools/imagegen/Shapes.h"

namespace velmoor::imagegen {

namespace {

constexpr int kSize = 152;
constexpr float kCentre = kSize / 2.0f;

// The smallest of three capsule distances is the distance to their union. With the centre at 76
// the stroke runs (50, 42), (102, 42), (50, 88), (102, 88), and the shared end points give round
// joints.
float ZigZag(float x, float y, float radius)
{
    const float a = Capsule(x, y, kCentre - 26, kCentre - 34, kCentre + 26, kCentre - 34, radius);
    const float b = Capsule(x, y, kCentre + 26, kCentre - 34, kCentre - 26, kCentre + 12, radius);
    const float c = Capsule(x, y, kCentre - 26, kCentre + 12, kCentre + 26, kCentre + 12, radius);
    return std::min({a, b, c});
}

// The ribbon across the lower part.
float Band(float x, float y) { return RoundBox(x, y, kCentre, 110, 60, 12, 0, 2); }

// Its two tails, folded behind the band's ends, each with a V cut into its outer end.
float Tails(float x, float y)
{
    // Taking max with a negated distance cuts the triangle out of the box. The tail spans x 3 to
    // 31 with the notch's tip at x = 12; the band, painted later, starts at x = 16 and hides the
    // inner part.
    const float left = std::max(RoundBox(x, y, 17, 118, 14, 10, 0, 1), -Triangle(x, y, 1, 106, 12, 118, 1, 130));
    // The left tail mirrored about the middle: each x becomes 152 - x, so 17 turns into 135.
    const float right = std::max(RoundBox(x, y, 135, 118, 14, 10, 0, 1), -Triangle(x, y, 151, 106, 140, 118, 151, 130));
    return std::min(left, right);
}

}  // namespace

Canvas PaintBadge()
{
    Canvas canvas(kSize, kSize);

    // Shadow, rim and face of the emblem.
    canvas.Paint([](float x, float y) { return 0.35f * Soft(Circle(x, y, kCentre + 2, kCentre + 3, 66), 3.5f); },
                 [](float, float) { return Rgb(10, 15, 30); });
    canvas.Paint([](float x, float y) { return Cover(Circle(x, y, kCentre, kCentre, 68)); },
                 [](float, float) { return Rgb(40, 26, 6); });
    canvas.Paint([](float x, float y) { return Cover(Circle(x, y, kCentre, kCentre, 66)); },
                 [](float, float y) { return Mix(Rgb(255, 226, 120), Rgb(196, 118, 28), (y - 10) / 132); });
    // Leaves the gold visible only between radii 56 and 66; the studs, at radius 61, sit halfway.
    canvas.Paint([](float x, float y) { return Cover(Circle(x, y, kCentre, kCentre, 56)); },
                 [](float, float) { return Rgb(40, 26, 6); });
    canvas.Paint([](float x, float y) { return Cover(Circle(x, y, kCentre, kCentre, 54.5f)); },
                 [](float x, float y) {
                     // The shading spreads from a point up and left of the centre. The farthest
                     // point of the face is about 77 pixels from it, so dividing by 80 almost
                     // reaches the dark colour.
                     const float d = Length(x - (kCentre - 14), y - (kCentre - 18)) / 80.0f;
                     return Mix(Rgb(58, 108, 196), Rgb(14, 28, 74), d);
                 });
    // Sixteen studs around the rim.
    for (int i = 0; i < 16; ++i) {
        const float a = static_cast<float>(i) * 3.14159265f / 8.0f;
        const float sx = kCentre + 61.0f * std::cos(a);
        const float sy = kCentre + 61.0f * std::sin(a);
        canvas.Paint([&](float x, float y) { return Cover(Circle(x, y, sx, sy, 2.2f)); },
                     [](float, float) { return Rgb(255, 246, 200); });
    }
    // A faint orbit behind the Z.
    canvas.Paint([](float x, float y) {
                     // Scaling x by 44 and y by 20 turns the ellipse into a unit circle. The
                     // factor 20 below converts back to pixels exactly only along y, so the line
                     // is thicker at the left and right ends.
                     const float dx = (x - kCentre) / 44.0f;
                     const float dy = (y - kCentre + 10) / 20.0f;
                     return 0.35f * Cover(std::fabs(std::sqrt(dx * dx + dy * dy) - 1.0f) * 20.0f - 0.8f);
                 },
                 [](float, float) { return Rgb(160, 210, 255); });

    // The Z: dark outline, then a white-to-cyan stroke, and a ball at each end.
    canvas.Paint([](float x, float y) { return 0.4f * Soft(ZigZag(x - 2, y - 3, 7), 2.0f); },
                 [](float, float) { return Rgb(5, 10, 30); });
    canvas.Paint([](float x, float y) { return Cover(ZigZag(x, y, 7.5f)); }, [](float, float) { return Rgb(8, 16, 40); });
    canvas.Paint([](float x, float y) { return Cover(ZigZag(x, y, 5.5f)); },
                 [](float, float y) { return Mix(Rgb(255, 255, 255), Rgb(110, 220, 255), (y - 36) / 58); });
    const float ends[2][2] = {{kCentre - 26, kCentre - 34}, {kCentre + 26, kCentre + 12}};
    for (const auto& e : ends) {
        canvas.Paint([&](float x, float y) { return Cover(Circle(x, y, e[0], e[1], 8.5f)); },
                     [](float, float) { return Rgb(8, 16, 40); });
        canvas.Paint([&](float x, float y) { return Cover(Circle(x, y, e[0], e[1], 6.5f)); },
                     [&](float x, float y) { return Mix(Rgb(255, 200, 150), Rgb(220, 60, 40), Length(x - e[0] + 2, y - e[1] + 2) / 8); });
    }

    // The ribbon with the name.
    canvas.Paint([](float x, float y) { return 0.35f * Soft(std::min(Band(x - 2, y - 3), Tails(x - 2, y - 3)), 2.0f); },
                 [](float, float) { return Rgb(10, 15, 30); });
    canvas.Paint([](float x, float y) { return Cover(Tails(x, y)); }, [](float, float) { return Rgb(50, 8, 12); });
    // Adding 1.5 to a distance pulls the edge inwards by that much, which leaves the darker layer
    // showing as a border.
    canvas.Paint([](float x, float y) { return Cover(Tails(x, y) + 1.5f); },
                 [](float, float y) { return Mix(Rgb(180, 40, 40), Rgb(110, 16, 22), (y - 108) / 20); });
    canvas.Paint([](float x, float y) { return Cover(Band(x, y)); }, [](float, float) { return Rgb(60, 10, 14); });
    canvas.Paint([](float x, float y) { return Cover(Band(x, y) + 1.5f); },
                 [](float, float y) { return Mix(Rgb(240, 76, 64), Rgb(166, 26, 32), (y - 98) / 24); });
    // Six characters of 16 pixels make 96, so the text starts at x = 28 and is centred on 76.
    const PixelText name("Z-TRIK", kCentre - 6 * 16 / 2.0f, 110 - 8 * 2 - 3, 2.0f);
    canvas.Paint([&](float x, float y) { return Cover(name.Distance(x, y) - 1.5f); },
                 [](float, float) { return Rgb(60, 10, 14); });
    canvas.Paint([&](float x, float y) { return Cover(name.Distance(x, y)); },
                 [](float, float y) { return Mix(Rgb(255, 255, 255), Rgb(255, 220, 150), (y - 100) / 24); });
    return canvas;
}

}  // namespace velmoor::imagegen
