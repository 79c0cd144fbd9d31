/*
 * Paints the title picture on a transparent canvas: a glow, two lines of lettering, then a ground
 * bar with crates, a seesaw and a thrown ball. PaintLettering and PaintCrate each stack several
 * Paint layers for one object, from shadow to highlight, and PaintLogo places them by fixed pixel
 * coordinates. Each layer covers what was painted before it, so objects must be painted from back
 * to front.
 */
#include <cmath>

#include "tools/imagegen/PixelText.h"
#include "tools/imagegen/Pictures.h"
#include "tools/imagegen/Shapes.h"

namespace velmoor::imagegen {

namespace {

constexpr int kWidth = 430;
constexpr int kHeight = 260;

// Lettering: a drop shadow, a dark outline, a vertical gradient and a light rim along the top
// of every stroke.
void PaintLettering(Canvas& canvas, const PixelText& text, float outline, Color top, Color bottom, Color rim,
                    Color edge)
{
    // The gradient runs only over the height of the capitals. For the name, with top 2 and scale
    // 6, that is y 20 to y 80; Mix holds the end colours above and below.
    const float y0 = text.GetTop() + 3.0f * text.GetScale();  // cap line
    const float y1 = text.GetTop() + 13.0f * text.GetScale();  // base line
    canvas.Paint([&](float x, float y) { return 0.35f * Soft(text.Distance(x - 4.0f, y - 5.0f) - outline, 3.0f); },
                 [&](float, float) { return Rgb(10, 20, 50); });
    // Subtracting from the distance grows the letters by that many pixels, and the next layer
    // covers all but this border.
    canvas.Paint([&](float x, float y) { return Cover(text.Distance(x, y) - outline); },
                 [&](float, float) { return edge; });
    canvas.Paint([&](float x, float y) { return Cover(text.Distance(x, y)); },
                 [&](float, float y) { return Mix(top, bottom, (y - y0) / (y1 - y0)); });
    // The rim: ink whose neighbour one block up is paper catches the light.
    const float s = text.GetScale();
    canvas.Paint(
        [&](float x, float y) {
            const float d = text.Distance(x, y);
            // Samples a little under half a block higher. At scale 6 that is 2.7 pixels, so the
            // rim covers depths of about 0.5 to 3.2 pixels below a stroke's top edge. Along a
            // vertical side both samples are equally deep, so no rim appears there.
            const float above = text.Distance(x, y - s * 0.45f);
            return (d < -0.5f && above > -0.5f) ? 0.55f : 0.0f;
        },
        [&](float, float) { return rim; });
}

void PaintCrate(Canvas& canvas, float cx, float cy, float half, float degrees)
{
    canvas.Paint([&](float x, float y) { return 0.3f * Soft(RoundBox(x - 3, y - 3, cx, cy, half, half, degrees, 4), 2.5f); },
                 [&](float, float) { return Rgb(20, 25, 40); });
    canvas.Paint([&](float x, float y) { return Cover(RoundBox(x, y, cx, cy, half, half, degrees, 4)); },
                 [&](float, float) { return Rgb(30, 30, 35); });
    // Shrinking the half size by 2.5 leaves the dark box visible as a border. The gradient follows
    // screen y, not the crate's own axis, even when the crate is tilted.
    canvas.Paint([&](float x, float y) { return Cover(RoundBox(x, y, cx, cy, half - 2.5f, half - 2.5f, degrees, 2.5f)); },
                 [&](float, float y) { return Mix(Rgb(255, 236, 110), Rgb(240, 178, 30), (y - (cy - half)) / (2 * half)); });
    // A diagonal brace, as on a wooden crate.
    const float t = degrees * 3.14159265f / 180.0f;
    const float c = std::cos(t);
    const float s = std::sin(t);
    const float k = half - 5.0f;
    // Turns the local corners (-k, -k) and (k, k) onto the screen, the inverse of the rotation in
    // RoundBox, so the brace tilts with the crate. An upright crate of half size 15 has k = 10 and
    // a brace from 10 pixels up and left of its centre to 10 pixels down and right.
    const float ax = cx + (-k) * c - (-k) * s;
    const float ay = cy + (-k) * s + (-k) * c;
    const float bx = cx + k * c - k * s;
    const float by = cy + k * s + k * c;
    canvas.Paint([&](float x, float y) { return 0.45f * Cover(Capsule(x, y, ax, ay, bx, by, 1.6f)); },
                 [&](float, float) { return Rgb(150, 95, 20); });
}

}  // namespace

Canvas PaintLogo()
{
    Canvas canvas(kWidth, kHeight);

    // A soft sky-blue glow behind the name, fading to full transparency.
    canvas.Paint(
        [](float x, float y) {
            // Distance from the centre of an ellipse with radii 212 and 96, where 1 is its rim.
            // Beyond the rim 1 - r is negative, and pow with a fractional exponent would give NaN,
            // hence the max with 0.
            const float dx = (x - 215.0f) / 212.0f;
            const float dy = (y - 92.0f) / 96.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            return 0.42f * std::pow(std::max(0.0f, 1.0f - r), 1.4f);
        },
        [](float, float) { return Rgb(120, 190, 255); });

    // Seven characters of 48 pixels take 336, so the name starts at x = 47.
    const PixelText name("Velmoor", (kWidth - 7 * 48) / 2.0f, 2.0f, 6.0f);
    PaintLettering(canvas, name, 2.5f, Rgb(92, 196, 255), Rgb(22, 72, 178), Rgb(220, 245, 255), Rgb(12, 24, 64));

    // Thirteen characters of 24 pixels take 312, so the subtitle starts at x = 59.
    const PixelText subtitle("Physics Demos", (kWidth - 13 * 24) / 2.0f, 92.0f, 3.0f);
    PaintLettering(canvas, subtitle, 2.0f, Rgb(255, 190, 70), Rgb(226, 88, 28), Rgb(255, 240, 200), Rgb(70, 28, 8));

    // The ground.
    canvas.Paint([](float x, float y) { return 0.3f * Soft(RoundBox(x, y - 4, 215, 240, 190, 4, 0, 4), 3.0f); },
                 [](float, float) { return Rgb(20, 30, 50); });
    canvas.Paint([](float x, float y) { return Cover(RoundBox(x, y, 215, 240, 190, 4.5f, 0, 4.5f)); },
                 [](float, float y) { return Mix(Rgb(110, 125, 150), Rgb(50, 60, 80), (y - 235.5f) / 9.0f); });

    // A stack of three crates on the left.
    PaintCrate(canvas, 66, 220, 15, 0);
    PaintCrate(canvas, 98, 220, 15, 0);
    // Centred over the gap between the lower two, with 1 pixel between its bottom at y 204 and
    // their tops at y 205.
    PaintCrate(canvas, 82, 189, 15, 0);

    // The seesaw on the right: a wedge and a plank tilted 12 degrees, a crate on its low end.
    const float pivotX = 315.0f;
    const float pivotY = 214.0f;
    canvas.Paint([&](float x, float y) { return Cover(Triangle(x, y, pivotX, pivotY - 2, pivotX - 20, 235.5f, pivotX + 20, 235.5f) - 1.0f); },
                 [](float, float) { return Rgb(30, 30, 35); });
    // The fill keeps the same base line as the dark triangle but has a lower apex and a narrower
    // base, so the border shows mainly along the slopes.
    canvas.Paint([&](float x, float y) { return Cover(Triangle(x, y, pivotX, pivotY + 2, pivotX - 16, 235.5f, pivotX + 16, 235.5f)); },
                 [](float, float y) { return Mix(Rgb(160, 170, 190), Rgb(90, 100, 120), (y - 214) / 22); });
    const float tilt = 12.0f;
    const float t = tilt * 3.14159265f / 180.0f;
    // Positive degrees turn clockwise on screen, so the right end is the low one. Painted after
    // the wedge, the plank hides its tip.
    canvas.Paint([&](float x, float y) { return Cover(RoundBox(x, y, pivotX, pivotY - 5, 78, 4.5f, tilt, 3)); },
                 [](float, float) { return Rgb(30, 30, 35); });
    canvas.Paint([&](float x, float y) { return Cover(RoundBox(x, y, pivotX, pivotY - 5, 76, 2.5f, tilt, 2)); },
                 [](float, float) { return Rgb(200, 120, 60); });
    const float along = 52.0f;   // from the pivot towards the low end
    const float lift = 4.5f + 13.0f;  // half the plank plus half the crate
    // Moves along the plank by (cos, sin) and away from its upper side by (sin, -cos), starting at
    // the plank's centre (315, 209). With 52 and 17.5 this gives about (369.5, 202.7), where the
    // crate rests flush on the plank.
    PaintCrate(canvas, pivotX + along * std::cos(t) + lift * std::sin(t),
               pivotY - 5 + along * std::sin(t) - lift * std::cos(t), 13, tilt);

    // A ball thrown from the stack towards the high end, with its fading trail.
    for (int i = 0; i < 9; ++i) {
        // s runs from 0 to 8/9, and dots get larger and more opaque as it grows. They start at
        // (112, 170), rise to about y = 143 at i = 4 and end near (217, 180), short of the ball.
        const float s = static_cast<float>(i) / 9.0f;
        const float x = 112.0f + s * 118.0f;
        const float y = 170.0f - 150.0f * s * (1.0f - s) * 0.9f + 30.0f * s * s;
        canvas.Paint([&](float px, float py) { return (0.15f + 0.5f * s) * Cover(Circle(px, py, x, y, 2.0f + 1.5f * s)); },
                     [](float, float) { return Rgb(230, 80, 50); });
    }
    const float ballX = 246.0f;
    const float ballY = 176.0f;
    canvas.Paint([&](float x, float y) { return 0.3f * Soft(Circle(x - 3, y - 4, ballX, ballY, 13), 2.5f); },
                 [](float, float) { return Rgb(20, 25, 40); });
    canvas.Paint([&](float x, float y) { return Cover(Circle(x, y, ballX, ballY, 13.5f)); },
                 [](float, float) { return Rgb(60, 14, 10); });
    canvas.Paint([&](float x, float y) { return Cover(Circle(x, y, ballX, ballY, 11.5f)); },
                 [&](float x, float y) {
                     // Shaded from a point 4 pixels up and left of the centre; the far edge lies
                     // about 17 pixels away and gets the full dark colour.
                     const float d = Length(x - (ballX - 4), y - (ballY - 4)) / 16.0f;
                     return Mix(Rgb(255, 170, 120), Rgb(200, 40, 30), d);
                 });
    canvas.Paint([&](float x, float y) { return 0.8f * Soft(Circle(x, y, ballX - 4.5f, ballY - 4.5f, 2.5f), 1.5f); },
                 [](float, float) { return Rgb(255, 255, 255); });

    return canvas;
}

}  // namespace velmoor::imagegen
