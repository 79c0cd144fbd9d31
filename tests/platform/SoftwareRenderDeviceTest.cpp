/*
 * Draws random quads with the software device and with a slow per-pixel reference, then requires
 * both frames to match bit for bit. Both start from the same random opaque pixels and receive the
 * same corners, image, tint and blend mode in the same order, so the pictures build up side by
 * side. ReferenceFrame::Fill decides which pixel centres a triangle covers, and Shade works out
 * the colour and blends it into the stored pixel. Because the comparison is exact, the order of
 * the float operations in the reference is part of what it specifies.
 */
#include "platform/SoftwareRenderDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Argb.h"
#include "platform/Image.h"

namespace velmoor::platform {
namespace {

constexpr int kSize = 48;
constexpr float kByte = 1.0f / 255.0f;

// The headless frame's rules evaluated one pixel at a time, in the plainest form: every pixel of
// a triangle's box tested with the three edge functions (top-left rule), the corner weights and
// texture coordinates, the texel or the bilinear mix of four, the tint and the blend. The device's
// spans, vectors and shortcuts must give exactly these bits.
class ReferenceFrame {
public:
    explicit ReferenceFrame(std::vector<uint32_t> pixels) : _pixels(std::move(pixels)) {}

    const std::vector<uint32_t>& Pixels() const { return _pixels; }

    // Corners may come in either direction. They are copied with their texture coordinates, so
    // swapping two of them below keeps the picture attached to the right corners.
    void Fill(const Image* image, Vertex v0, Vertex in1, Vertex in2, Rgba color, BlendMode blend)
    {
        // Twice the signed area: (0, 0), (10, 0), (0, 10) gives 100, and swapping the last two
        // gives -100.
        float area = Edge(v0, in1, in2.x, in2.y);
        // A triangle without area would divide by zero when the weights are formed, and infinite
        // or NaN corners would give a meaningless box.
        if (area == 0.0f || !std::isfinite(area)) {
            return;
        }
        // After this swap the inside of the triangle has positive edge values, which Covers
        // depends on.
        const Vertex v1 = area > 0.0f ? in1 : in2;
        const Vertex v2 = area > 0.0f ? in2 : in1;
        area = std::fabs(area);
        // Pixel centres lie at x + 0.5, hence the half subtracted here. The box may be a pixel too
        // wide, and Covers sorts that out: corners from 2.25 to 5.75 give columns 1 to 6, of which
        // 1 and 6 have their centres outside.
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({v0.x, v1.x, v2.x}) - 0.5f)));
        const int x1 = std::min(kSize - 1, static_cast<int>(std::ceil(std::max({v0.x, v1.x, v2.x}) - 0.5f)));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({v0.y, v1.y, v2.y}) - 0.5f)));
        const int y1 = std::min(kSize - 1, static_cast<int>(std::ceil(std::max({v0.y, v1.y, v2.y}) - 0.5f)));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const float px = static_cast<float>(x) + 0.5f;
                const float py = static_cast<float>(y) + 0.5f;
                // The edge opposite a corner gives that corner's weight once divided by the area:
                // w0 belongs to v0 and w1 to v1.
                const float w0 = Edge(v1, v2, px, py);
                const float w1 = Edge(v2, v0, px, py);
                if (Covers(w0, v1, v2) && Covers(w1, v2, v0) && Covers(Edge(v0, v1, px, py), v0, v1)) {
                    Shade(_pixels[static_cast<size_t>(y) * kSize + x], image, w0 / area, w1 / area, v0, v1, v2,
                          color, blend);
                }
            }
        }
    }

private:
    struct Color {
        float c[4];  // blue, green, red, alpha
    };

    // (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x), in the order the device evaluates it.
    static float Edge(const Vertex& a, const Vertex& b, float px, float py)
    {
        // Regrouping these terms can change the rounding, and with it both the weights and the
        // exact zero that Covers tests for.
        const float rowTerm = (b.x - a.x) * (py - a.y);
        return rowTerm - (b.y - a.y) * (px - a.x);
    }

    static bool Covers(float w, const Vertex& a, const Vertex& b)
    {
        const float dx = b.x - a.x;
        const float dy = b.y - a.y;
        // A centre exactly on an edge belongs to the triangle only if the edge runs upwards (left)
        // or runs level to the right (top). Neighbours walk a shared edge in opposite directions,
        // so just one of them takes the pixel and it is not blended twice. In an upright box split
        // into 0, 1, 2 and 0, 2, 3, the diagonal goes to the first triangle, which walks it
        // upwards from 2 to 0.
        return w > 0.0f || (w == 0.0f && (dy < 0.0f || (dy == 0.0f && dx > 0.0f)));
    }

    static uint32_t ToByte(float value)
    {
        // Rounds to nearest with halves going up: 0.5 becomes 127.5 and then 128. The sum is made
        // in double because in float a value just below 0.5 plus 0.5 can round up to 1.
        return static_cast<uint32_t>(static_cast<double>(std::clamp(value, 0.0f, 1.0f) * 255.0f) + 0.5);
    }

    static Color Texel(const Image& image, int x, int y)
    {
        // Coordinates outside the image repeat its border texels. Filtering needs this even for
        // points inside, since it reads one texel further on.
        x = std::clamp(x, 0, image.GetWidth() - 1);
        y = std::clamp(y, 0, image.GetHeight() - 1);
        const uint32_t p = image.ReadPixel(x, y);
        // Multiplying by kByte still turns 255 into exactly 1.0f, which the test for an opaque
        // source in Shade needs.
        return Color{{BlueOf(p) * kByte, GreenOf(p) * kByte, RedOf(p) * kByte, AlphaOf(p) * kByte}};
    }

    static void Shade(uint32_t& pixel, const Image* image, float b0, float b1, const Vertex& v0, const Vertex& v1,
                      const Vertex& v2, Rgba color, BlendMode blend)
    {
        // Blue first, like Color and like the byte order from the low end of a pixel, so one index
        // c serves the tint, the texel and the shift below.
        const float tint[4] = {color.b * kByte, color.g * kByte, color.r * kByte, color.a * kByte};
        Color s{{1.0f, 1.0f, 1.0f, 1.0f}};
        if (image != nullptr) {
            // The third weight is what remains of 1, not its own edge value divided by the area;
            // the two can differ in the last bits.
            const float b2 = 1.0f - b0 - b1;
            const float tx = (b0 * v0.u + b1 * v1.u + b2 * v2.u) * static_cast<float>(image->GetWidth());
            const float ty = (b0 * v0.v + b1 * v1.v + b2 * v2.v) * static_cast<float>(image->GetHeight());
            if (!image->IsFiltered()) {
                s = Texel(*image, static_cast<int>(std::floor(tx)), static_cast<int>(std::floor(ty)));
            } else {
                // Texel centres lie at halves. With tx = 2.5, sx is 2 and fx is 0, so texel 2
                // counts alone; with tx = 3.0, texels 2 and 3 count half each.
                const float sx = tx - 0.5f;
                const float sy = ty - 0.5f;
                // Floor, not a plain cast, keeps the fraction between 0 and 1 left of the first
                // centre: sx = -0.3 gives texel -1 and fx = 0.7, where truncation would give a
                // negative fraction.
                const float fx0 = std::floor(sx);
                const float fy0 = std::floor(sy);
                const float fx = sx - fx0;
                const float fy = sy - fy0;
                const int ix = static_cast<int>(fx0);
                const int iy = static_cast<int>(fy0);
                const Color t00 = Texel(*image, ix, iy);
                const Color t10 = Texel(*image, ix + 1, iy);
                const Color t01 = Texel(*image, ix, iy + 1);
                const Color t11 = Texel(*image, ix + 1, iy + 1);
                for (int c = 0; c < 4; ++c) {
                    const float top = t00.c[c] + (t10.c[c] - t00.c[c]) * fx;
                    const float bottom = t01.c[c] + (t11.c[c] - t01.c[c]) * fx;
                    s.c[c] = top + (bottom - top) * fy;
                }
            }
        }
        for (int c = 0; c < 4; ++c) {
            s.c[c] *= tint[c];
        }
        const float a = s.c[3];
        // Nothing to blend, so the pixel stays as it is. In Solid mode a clear source is still
        // written, alpha 0 included.
        if (blend == BlendMode::Alpha && a == 0.0f) {
            return;
        }
        uint32_t out[4];
        for (int c = 0; c < 4; ++c) {
            float value = s.c[c];
            if (blend == BlendMode::Alpha && a != 1.0f) {
                const uint32_t dst = (pixel >> (8 * c)) & 255u;
                // Colours are weighted by the source alpha, while the alpha channel adds its own
                // value unweighted. Red 255 with alpha 128 over 100 gives about 0.502 + 0.392 *
                // 0.498 = 0.697, stored as 178.
                value = value * (c == 3 ? 1.0f : a) + static_cast<float>(dst) * kByte * (1.0f - a);
            }
            out[c] = ToByte(value);
        }
        pixel = Argb(out[3], out[2], out[1], out[0]);
    }

    std::vector<uint32_t> _pixels;
};

// The callback is a plain function pointer, so lambdas passed here cannot capture and receive the
// generator as an argument. Texels are requested row by row, which fixes the order in which random
// numbers are used up.
std::shared_ptr<Image> MakeImage(int w, int h, bool filtered, uint32_t (*pixel)(int x, int y, std::mt19937& rng),
                                 std::mt19937& rng)
{
    auto image = Image::Create(w, h);
    image->Lock();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            image->WritePixel(x, y, pixel(x, y, rng));
        }
    }
    image->Unlock();
    image->SetFiltered(filtered);
    return image;
}

// Random pixels whose alpha is often 0 or 255, the values the shortcuts look for.
uint32_t RandomPixel(std::mt19937& rng)
{
    // The two low bits choose the kind: 0 is clear, 1 is opaque, 2 and 3 take the next eight bits
    // as alpha. Clear texels keep a random colour, which can tint a bilinear mix with visible
    // neighbours.
    const uint32_t bits = rng();
    const uint32_t kind = bits & 3u;
    const uint32_t alpha = kind == 0 ? 0u : kind == 1 ? 255u : (bits >> 2) & 255u;
    return (alpha << 24) | (rng() & 0xFFFFFFu);
}

TEST(SoftwareRenderDeviceTest, SpansGiveThePixelsOfThePerPixelRules)
{
    // The fixed seed makes a failure repeatable. Every use of rng moves the sequence on, so adding
    // an image or a draw changes all cases after it.
    std::mt19937 rng(20261222);
    // The kinds of image the program draws: a line strip (clear, colour, clear rows), a dot with
    // a soft rim, a block of one opaque colour, random texels, unfiltered glyph-like texels, and
    // images with clear margins.
    const std::shared_ptr<Image> images[] = {
        nullptr,
        MakeImage(2, 3, true, [](int, int y, std::mt19937&) { return y == 1 ? Argb(255, 0, 90, 40) : 0u; }, rng),
        MakeImage(10, 10, true,
                  [](int x, int y, std::mt19937&) {
                      const float d = std::hypot(x - 4.5f, y - 4.5f);
                      return d > 4.0f ? 0u : Argb(d > 3.0f ? 120u : 255u, 20, 20, 20);
                  },
                  rng),
        MakeImage(6, 6, true, [](int, int, std::mt19937&) { return Argb(255, 255, 255, 255); }, rng),
        MakeImage(7, 5, true, [](int, int, std::mt19937& r) { return RandomPixel(r); }, rng),
        MakeImage(16, 16, false,
                  [](int, int, std::mt19937& r) { return (r() & 1u) != 0 ? Argb(255, 255, 255, 255) : 0u; }, rng),
        MakeImage(5, 4, false, [](int, int, std::mt19937& r) { return RandomPixel(r); }, rng),
        // Visible texels framed by clear margins of different widths, the margins reaching the
        // image's edge on the left and top only, and an image with nothing visible: the pixels
        // that can only mix clear texels are left out before they are sampled.
        MakeImage(12, 9, true,
                  [](int x, int y, std::mt19937& r) {
                      // Setting the lowest alpha bit turns alpha 0 into 1, so the visible box is
                      // exactly columns 3 to 8 and rows 2 to 6.
                      return x >= 3 && x <= 8 && y >= 2 && y <= 6 ? RandomPixel(r) | 0x01000000u : 0u;
                  },
                  rng),
        MakeImage(5, 6, true,
                  [](int x, int y, std::mt19937& r) { return x >= 2 && y >= 1 ? RandomPixel(r) : 0u; }, rng),
        MakeImage(4, 3, true, [](int, int, std::mt19937&) { return 0u; }, rng),
    };
    const Rgba tints[] = {{255, 255, 255, 255}, {200, 100, 50, 150}, {255, 255, 255, 128}, {0, 0, 0, 255}};
    const BlendMode blends[] = {BlendMode::Alpha, BlendMode::Solid};

    // Corners on a quarter-pixel grid put pixel centres on edges and corners; the rest anywhere.
    std::uniform_real_distribution<float> anywhere(-3.0f, kSize + 3.0f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::uniform_real_distribution<float> size(0.3f, 14.0f);
    // About half the values snap to quarters, such as 7.3 to 7.25, and each call decides anew, so
    // x and y of one corner are treated separately.
    const auto coordinate = [&](float value) {
        return (rng() & 1u) != 0 ? std::round(value * 4.0f) / 4.0f : value;
    };

    for (size_t imageIndex = 0; imageIndex < std::size(images); ++imageIndex) {
        for (const Rgba& tint : tints) {
            for (const BlendMode blend : blends) {
                SCOPED_TRACE(testing::Message() << "image " << imageIndex << ", tint (" << int(tint.r) << ", "
                                                << int(tint.g) << ", " << int(tint.b) << ", " << int(tint.a)
                                                << "), " << (blend == BlendMode::Alpha ? "alpha" : "solid"));
                SoftwareRenderDevice device(kSize, kSize);
                std::vector<uint32_t> start(kSize * kSize);
                for (uint32_t& p : start) {
                    // Forced opaque because the points below are drawn with alpha 255; any other
                    // alpha would make the two frames differ before the first quad.
                    p = RandomPixel(rng) | 0xFF000000u;
                }
                // The random start goes in as single solid points.
                for (int i = 0; i < kSize * kSize; ++i) {
                    const uint32_t p = start[i];
                    const PixelPoint point{i % kSize, i / kSize};
                    device.DrawPoints({&point, 1},
                                      Rgba{static_cast<uint8_t>(RedOf(p)), static_cast<uint8_t>(GreenOf(p)),
                                           static_cast<uint8_t>(BlueOf(p)), 255},
                                      BlendMode::Solid);
                }
                ReferenceFrame reference(start);
                // Nothing is reset between draws, so later quads blend over earlier ones and a
                // difference can carry through to the final comparison.
                for (int draw = 0; draw < 250; ++draw) {
                    Vertex corners[4];
                    const float cx = anywhere(rng);
                    const float cy = anywhere(rng);
                    if (draw % 2 == 0) {
                        // A quad as images are drawn: a turned rectangle, texture corners 0 and 1;
                        // every fourth one unturned, the way most boxes and panels are.
                        const float w = size(rng);
                        // Of every eight draws, number 0 can be up to 42 pixels high, while 2, 4
                        // and 6 stay below 5 and are thin strips.
                        const float h = draw % 8 == 0 ? size(rng) * 3.0f : size(rng) / 3.0f;
                        const float turn = draw % 4 == 0 ? 0.0f : unit(rng) * 6.2831853f;
                        const float c = std::cos(turn);
                        const float s = std::sin(turn);
                        const float local[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
                        for (int k = 0; k < 4; ++k) {
                            corners[k] = Vertex{coordinate(cx + local[k][0] * c - local[k][1] * s),
                                                coordinate(cy + local[k][0] * s + local[k][1] * c),
                                                k == 1 || k == 2 ? 1.0f : 0.0f, k >= 2 ? 1.0f : 0.0f};
                        }
                    } else {
                        for (Vertex& v : corners) {
                            // Four independent corners give both directions and also folded quads.
                            // Texture coordinates run from -0.2 to 1.2, so sampling goes past the
                            // image on all sides.
                            const float reach = size(rng);
                            v = Vertex{coordinate(cx + (unit(rng) - 0.5f) * reach),
                                       coordinate(cy + (unit(rng) - 0.5f) * reach), unit(rng) * 1.4f - 0.2f,
                                       unit(rng) * 1.4f - 0.2f};
                        }
                    }
                    const int quad[6] = {0, 1, 2, 0, 2, 3};
                    device.DrawTriangles(images[imageIndex].get(), corners, quad, tint, blend);
                    // The reference takes the two triangles in index order, which matters where a
                    // folded quad covers a pixel twice.
                    for (int t = 0; t < 6; t += 3) {
                        reference.Fill(images[imageIndex].get(), corners[quad[t]], corners[quad[t + 1]],
                                       corners[quad[t + 2]], tint, blend);
                    }
                }
                std::vector<uint32_t> frame;
                device.ReadFrame(frame);
                int differing = 0;
                for (int i = 0; i < kSize * kSize; ++i) {
                    // The counter moves only on a mismatch, so all differences are counted but
                    // just the first three are printed.
                    if (frame[i] != reference.Pixels()[i] && differing++ < 3) {
                        ADD_FAILURE() << "pixel (" << i % kSize << ", " << i / kSize << "): " << std::hex
                                      << frame[i] << " instead of " << reference.Pixels()[i];
                    }
                }
                EXPECT_EQ(differing, 0);
            }
        }
    }
}

}  // namespace
}  // namespace velmoor::platform
