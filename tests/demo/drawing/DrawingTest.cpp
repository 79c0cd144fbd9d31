// Colours, generated textures and brushes, down to the pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "demo/drawing/TCircleBrush.h"
#include "demo/drawing/TColor.h"
#include "demo/drawing/TDrawingHelper.h"
#include "demo/drawing/TLineBrush.h"
#include "demo/drawing/TRectangleBrush.h"
#include "demo/drawing/TWindowContext.h"
#include "demo/app/DemoApplication.h"
#include "demo/shell/TDemo.h"
#include "engine/dynamics/TBodyFactory.h"
#include "engine/dynamics/TGeomFactory.h"
#include "engine/geometry/TVertices.h"
#include "engine/math/MathHelper.h"
#include "platform/Argb.h"

namespace velmoor::demo::test {
namespace {

using platform::Argb;

// A small headless frame cleared to blue, drawn through the application's accessors.
class DrawingTest : public ::testing::Test {
protected:
    // The application starts first, then the demo is built around a 128 x 128 window, and only
    // then is g() used. SetClearColor by itself paints nothing; the Clear after it makes the frame
    // blue, and the pixel tests below read that blue as "nothing was drawn here".
    void SetUp() override
    {
        StartApplication();
        app = std::make_unique<TDemo>(platform::Window::OpenHeadless(128, 128, 100));
        g().SetClearColor(0, 0, 255);
        g().Clear();
    }
    platform::Graphics& g() { return TWindowContext::GetGraphics(); }

    // A member rather than a local of SetUp, so the demo outlives SetUp and is destroyed with the
    // fixture after each test.
    std::unique_ptr<TDemo> app;
};

TEST(TColorTest, PacksClampedComponentsAlphaFirst)
{
    struct Case {
        int a, r, g, b;
        uint32_t packed;
    };
    // Each component is clamped to 0..255 before it is packed as alpha, red, green, blue. In the
    // first case 300 becomes FF, -5 becomes 00, 128 is 80 and 255 is FF, giving 0xFF0080FF.
    // Without the clamp an out-of-range value would spill into the neighbouring bytes.
    const Case cases[] = {
        {300, -5, 128, 255, 0xFF0080FFu}, {0, 0, 0, 0, 0u},         {255, 255, 255, 255, 0xFFFFFFFFu},
        {-1, 256, 0, 1, 0x00FF0001u},     {128, 64, 32, 16, 0x80402010u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TColor::MakePixel32(c.a, c.r, c.g, c.b), c.packed) << c.a << " " << c.r << " " << c.g << " " << c.b;
    }
    EXPECT_EQ(TColor::GetAlphaBytes(0x80402010u), 0x80u);
    EXPECT_EQ(TColor::GetRedBytes(0x80402010u), 0x40u);
    EXPECT_EQ(TColor::GetGreenBytes(0x80402010u), 0x20u);
    EXPECT_EQ(TColor::GetBlueBytes(0x80402010u), 0x10u);
    EXPECT_EQ(TColor::GetAlphaBytes(0xFF000000u), 255u);  // an unsigned shift

    const auto red = TColor::Create(255, 255, 0, 0);
    EXPECT_EQ(red->A, 255);
    EXPECT_EQ(red->R, 255);
    EXPECT_EQ(red->G, 0);
    EXPECT_EQ(red->GetPixel32(), 0xFFFF0000u);
}

TEST(TColorTest, TheSharedColoursAreCreatedOnceWithTheirValues)
{
    StartApplication();
    // Holding this pointer keeps the first colour alive through the second start, so a newly
    // created one could not land on the same address and pass the comparison by chance.
    const auto yellow = TColor::Yellow;
    StartApplication();
    EXPECT_EQ(TColor::Yellow, yellow);
    EXPECT_EQ(TColor::Yellow->GetPixel32(), 0xFFFFFF00u);
    EXPECT_EQ(TColor::Black->GetPixel32(), 0xFF000000u);
    EXPECT_EQ(TColor::White->GetPixel32(), 0xFFFFFFFFu);
    EXPECT_EQ(TColor::DarkGray->GetPixel32(), 0xFFA9A9A9u);
    EXPECT_EQ(TColor::Red->GetPixel32(), 0xFFFF0000u);
}

TEST_F(DrawingTest, SetSavesTheDrawingColourAndResetPutsItBack)
{
    g().SetColor(10, 20, 30);
    g().SetAlpha(0.5f);
    // Three different small components make a swapped channel show up, and 130 checks the scaling
    // of alpha from 0..255 to the 0..1 range that the graphics use.
    const auto shade = TColor::Create(130, 1, 2, 3);
    shade->Set();
    int r = 0, gr = 0, b = 0;
    g().GetColor(r, gr, b);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(gr, 2);
    EXPECT_EQ(b, 3);
    EXPECT_FLOAT_EQ(g().GetAlpha(), 130.0f / 255.0f);
    // The copy is taken between Set and Reset, so it must also carry the drawing state that Set
    // stored in the colour: 10 for the saved red and 0.5 for the saved alpha.
    const auto copy = shade->Copy();
    EXPECT_NE(copy, shade);
    EXPECT_EQ(copy->GetPixel32(), shade->GetPixel32());
    EXPECT_EQ(copy->_r, 10);
    EXPECT_EQ(copy->_a, 0.5f);
    // Reset takes its values from the object itself, so it has to follow a Set on the same colour.
    // The alpha comes back as exactly 0.5 because it is stored as a float and not rounded through
    // 0..255.
    shade->Reset();
    g().GetColor(r, gr, b);
    EXPECT_EQ(r, 10);
    EXPECT_EQ(gr, 20);
    EXPECT_EQ(b, 30);
    EXPECT_EQ(g().GetAlpha(), 0.5f);
}

// The ring of a pixel: its distance in whole pixels from the nearest edge.
int Ring(int x, int y, int w, int h) { return std::min({x, y, w - 1 - x, h - 1 - y}); }

TEST_F(DrawingTest, RectangleTexturesFadeInABorderAndBlendItIntoTheFill)
{
    struct Case {
        const char* name;
        std::shared_ptr<TColor> fill, border;
        // Passed on as the last three arguments of CreateRectangleTexture. Their sum is the number
        // of rings that differ from the plain fill: 3 for 1, 1, 1 and 6 for 2, 2, 2.
        int w, o, i;
        std::vector<uint32_t> rings;  // from the outside in; the fill comes after
        uint32_t fillPixel;
    };
    const auto seeThrough = TColor::Create(100, 40, 80, 120);
    // The 2, 2, 2 case shows both ramps. The fade starts at alpha 0 and rises by 255 / 2, giving
    // 00 then 7F. The blend from black to white divides by one more than its ring count, so two
    // rings give 1/3 and 2/3, which are 55 and AA; with a single ring it is 1/2, or 7F.
    const Case cases[] = {
        {"1, 1, 1", TColor::Yellow, TColor::Black, 1, 1, 1, {0x00000000u, 0xFF000000u, 0xFF7F7F00u}, 0xFFFFFF00u},
        // The inner ring is opaque even though both colours are translucent; the fill keeps its alpha.
        {"translucent", seeThrough, seeThrough, 1, 1, 1, {0x00285078u, 0x64285078u, 0xFF285078u}, 0x64285078u},
        {"2, 2, 2", TColor::White, TColor::Black, 2, 2, 2,
         {0x00000000u, 0x7F000000u, 0xFF000000u, 0xFF000000u, 0xFF555555u, 0xFFAAAAAAu}, 0xFFFFFFFFu},
        {"no border", TColor::Red, TColor::Black, 0, 0, 0, {}, 0xFFFF0000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One odd and one even side check both kinds of middle. The highest ring number is 6, so
        // in the 2, 2, 2 case just the 5 x 2 pixels in the centre show the fill.
        const auto image = TDrawingHelper::CreateRectangleTexture(17, 14, c.fill, c.border, c.w, c.o, c.i);
        ASSERT_EQ(image->GetWidth(), 17);
        ASSERT_EQ(image->GetHeight(), 14);
        EXPECT_FALSE(image->IsLocked());
        // A new texture has its handle at the top left corner. Code that wants it centred on a
        // point has to move the handle itself, as the DrawGeom test does with MidHandle.
        EXPECT_EQ(image->GetHandleX(), 0.0f);
        for (int y = 0; y < 14; ++y) {
            for (int x = 0; x < 17; ++x) {
                const size_t ring = static_cast<size_t>(Ring(x, y, 17, 14));
                // With no rings listed the comparison is false everywhere, so the borderless case
                // expects the fill right up to the edge.
                const uint32_t expected = ring < c.rings.size() ? c.rings[ring] : c.fillPixel;
                ASSERT_EQ(image->ReadPixel(x, y), expected) << "pixel " << x << ", " << y;
            }
        }
    }
}

TEST_F(DrawingTest, CircleTexturesAreTransparentBeyondTheRadius)
{
    // The side is 2 * (64 + 2) = 132: the radius plus a margin of two pixels, on both sides.
    const auto image = TDrawingHelper::CreateCircleTexture(64, TColor::White, TColor::Black, 1, 1, 1);
    ASSERT_EQ(image->GetWidth(), 132);
    ASSERT_EQ(image->GetHeight(), 132);
    int rim = 0;
    for (int y = 0; y < 132; ++y) {
        for (int x = 0; x < 132; ++x) {
            // The centre lies between the two middle pixels, at (132 - 1) / 2 = 65.5. With widths
            // 1, 1, 1 the distance splits into bands: fill below 61, blend from 61 to 62, solid
            // border from 62 to 63, fade from 63 to 64, and nothing beyond.
            const float d = std::hypot(static_cast<float>(x) - 65.5f, static_cast<float>(y) - 65.5f);
            const uint32_t pixel = image->ReadPixel(x, y);
            if (d > 64.0f) {
                ASSERT_EQ(pixel, 0u) << x << ", " << y;
            } else if (d < 61.0f) {
                ASSERT_EQ(pixel, 0xFFFFFFFFu) << x << ", " << y;
            } else if (d >= 63.0f) {
                // The rim fades out: black with an alpha falling from 255 to 0 over the last pixel.
                ASSERT_EQ(pixel & 0x00FFFFFFu, 0u) << x << ", " << y;
                ASSERT_NEAR(static_cast<int>(platform::AlphaOf(pixel)), static_cast<int>(255.0f * (64.0f - d)), 1)
                    << x << ", " << y;
                ++rim;
            } else if (d > 62.0f) {
                ASSERT_EQ(pixel, 0xFF000000u) << x << ", " << y;
            } else {
                // Opaque, from the fill towards the border.
                ASSERT_EQ(platform::AlphaOf(pixel), 255u);
                // The blend is divided by 2, not 1, as in the rectangle's single blend ring: at
                // distance 61 it is still white (255), and at 62 it has only come down to about
                // 127 before the solid border begins.
                const uint32_t grey = static_cast<uint32_t>(255.0f - 255.0f * (d - 61.0f) / 2.0f);
                ASSERT_NEAR(static_cast<int>(platform::RedOf(pixel)), static_cast<int>(grey), 1) << x << ", " << y;
            }
        }
    }
    // A band one pixel wide at this radius covers about pi * (64 * 64 - 63 * 63), or 399 pixels.
    // The count proves that the fade branch above was really exercised.
    EXPECT_GT(rim, 300);
    // Small radii keep the two-pixel margin.
    const auto dot = TDrawingHelper::CreateCircleTexture(3, TColor::Red, TColor::Red, 1, 1, 1);
    EXPECT_EQ(dot->GetWidth(), 10);
    EXPECT_EQ(dot->ReadPixel(0, 0), 0u);
    EXPECT_EQ(dot->ReadPixel(4, 4), 0xFFFF0000u);
}

TEST_F(DrawingTest, PolygonTexturesAreCentredOnTheCentroidWhereverThePolygonLies)
{
    const std::vector<Vector2> square = {{-10, -10}, {-10, 10}, {10, 10}, {10, -10}};
    std::vector<Vector2> shifted = {{100, 200}, {100, 220}, {120, 220}, {120, 200}};
    // Kept to show that building a texture leaves the caller's points where they were, although
    // the outline has to be measured from its centroid.
    const std::vector<Vector2> shiftedCopy = shifted;
    const auto a = TDrawingHelper::CreatePolygonTexture(square, TColor::Red);
    const auto b = TDrawingHelper::CreatePolygonTexture(shifted, TColor::Red);
    EXPECT_EQ(shifted, shiftedCopy);
    ASSERT_EQ(a->GetWidth(), 20);
    ASSERT_EQ(a->GetHeight(), 20);
    // Both squares have the same shape around their centroids, so moving one by (110, 210) must
    // not change a single pixel.
    EXPECT_EQ(a->GetPixels(), b->GetPixels());
    EXPECT_EQ(a->ReadPixel(10, 10), 0xFFFF0000u);
    EXPECT_EQ(a->ReadPixel(1, 1), 0xFFFF0000u);
    EXPECT_EQ(a->GetHandleX(), 0.0f);

    // A concave outline (an L, whichever way it winds): the notch stays transparent.
    std::vector<Vector2> ell = {{0, 0}, {0, 30}, {30, 30}, {30, 20}, {10, 20}, {10, 0}};
    // The second pass runs over the reversed outline, which flips the sign of its area and
    // winding; size, centring and filling must not depend on that sign.
    for (int pass = 0; pass < 2; ++pass) {
        const auto image = TDrawingHelper::CreatePolygonTexture(ell, TColor::White);
        // The centroid of the L is (11, 19) from its corner; the image is 2 * 19 x 2 * 19.
        ASSERT_EQ(image->GetWidth(), 38);
        ASSERT_EQ(image->GetHeight(), 38);
        // Turns a point measured from the L's corner into a pixel: subtract the centroid, then add
        // half the image size. The notch point (20, 10) becomes pixel (28, 10). The half size is
        // 19 because the farthest edge from the centroid is 19 away on both axes: 30 - 11 across
        // and 19 - 0 down.
        const auto at = [&](float x, float y) { return image->ReadPixel(static_cast<int>(x - 11 + 19), static_cast<int>(y - 19 + 19)); };
        EXPECT_EQ(at(5, 5), 0xFFFFFFFFu);    // the upright
        EXPECT_EQ(at(25, 25), 0xFFFFFFFFu);  // the foot
        EXPECT_EQ(at(20, 10), 0u);           // the notch
        std::reverse(ell.begin(), ell.end());
    }
}

TEST_F(DrawingTest, IsPointInPolygonUsesTheNonZeroWindingRule)
{
    // A pentagram drawn in one stroke: its centre is wound twice and is inside.
    std::vector<Vector2> star;
    // Steps of 144 degrees visit every second corner of a regular pentagon, so the outline crosses
    // itself. The first tip is at -90 degrees, the point (0, -10).
    for (int k = 0; k < 5; ++k) {
        const float angle = static_cast<float>(k * 144 - 90) * 3.14159265f / 180.0f;
        star.emplace_back(10.0f * std::cos(angle), 10.0f * std::sin(angle));
    }
    const auto vertices = TVertices::Create(star);
    // The centre is the point that tells the rules apart: an even-odd test would count it as
    // outside. The point (0, -7) lies in a tip, which is wound once.
    EXPECT_TRUE(TDrawingHelper::IsPointInPolygon(*vertices, Vector2(0, 0)));
    EXPECT_TRUE(TDrawingHelper::IsPointInPolygon(*vertices, Vector2(0, -7)));
    // One outside point on each side: a horizontal ray from one of them passes through the whole
    // star, so its crossings have to cancel out, whichever way the ray is cast.
    EXPECT_FALSE(TDrawingHelper::IsPointInPolygon(*vertices, Vector2(20, 0)));
    EXPECT_FALSE(TDrawingHelper::IsPointInPolygon(*vertices, Vector2(-20, 0)));
}

// The texture is built row by row; every pixel must still be what the winding test of its own
// point gives, including pixels whose point lies on an edge or a vertex.
TEST_F(DrawingTest, PolygonTexturesHoldExactlyThePixelsThatTheWindingTestPutsInside)
{
    std::vector<Vector2> spiral;  // two turns and a half, then straight back across them
    // The angle reaches about 15.7 radians, two and a half turns, while the radius grows from 8 to
    // 118. The implied edge from the last point to the first then cuts across the windings.
    for (int i = 0; i <= 50; ++i) {
        const float angle = static_cast<float>(i) * 0.314159f;
        const float radius = 8.0f + 2.2f * static_cast<float>(i);
        spiral.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
    }
    std::vector<Vector2> scribble;  // 300 points anywhere in a box, fractional coordinates
    // A fixed seed yields the same outline on every run, so a failure can be repeated. The
    // multiplication is meant to wrap, which is well defined for unsigned integers.
    uint32_t seed = 12345u;
    for (int i = 0; i < 300; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // The shift binds tighter than the mask, so this takes the 16 bits above the lowest 8 and
        // scales them to 0..1, exclusive of 1. The offsets here and for y keep the points off
        // whole pixel positions.
        const float x = static_cast<float>(seed >> 8 & 0xFFFF) / 65536.0f * 240.0f + 0.37f;
        seed = seed * 1664525u + 1013904223u;
        const float y = static_cast<float>(seed >> 8 & 0xFFFF) / 65536.0f * 170.0f - 0.61f;
        scribble.emplace_back(x, y);
    }
    std::vector<Vector2> border;  // the inside of the walls, a vertex every 11 pixels
    // Each loop stops short of its corner and the next one starts exactly on it, so no vertex is
    // repeated. The first ends at x = 984 and the second begins at (986, 38).
    for (float x = 38; x < 986; x += 11) border.emplace_back(x, 38.0f);
    for (float y = 38; y < 730; y += 11) border.emplace_back(986.0f, y);
    for (float x = 986; x > 38; x -= 11) border.emplace_back(x, 730.0f);
    for (float y = 730; y > 38; y -= 11) border.emplace_back(38.0f, y);
    const struct {
        const char* name;
        std::vector<Vector2> outline;
    } cases[] = {
        {"square on pixel rows", {{100, 200}, {100, 220}, {120, 220}, {120, 200}}},
        {"C shape", {{0, 0}, {90, 0}, {90, 25}, {25, 25}, {25, 65}, {90, 65}, {90, 90}, {0, 90}}},
        {"figure eight", {{0, 0}, {70, 40}, {70, 0}, {0, 50}}},
        {"uneven figure eight", {{0, 0}, {80, 50}, {80, 10}, {30, 40}, {10, 50}}},
        {"pentagram", {{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}}},
        {"spiral", spiral},
        {"scribble", scribble},
        {"around the walls", border},
    };
    for (const auto& c : cases) {
        for (const bool reversed : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (reversed ? ", reversed" : ""));
            std::vector<Vector2> outline = c.outline;
            if (reversed) {
                std::reverse(outline.begin(), outline.end());
            }
            const auto image = TDrawingHelper::CreatePolygonTexture(outline, TColor::Red);
            auto polygon = TVertices::Create(outline);
            const Vector2 centroid = polygon->GetCentroid();
            // Repeats the texture's own placement: with the centroid at the origin, pixel (x, y)
            // stands for the point (x - hw, y - hh). Using any other offset would compare
            // neighbouring pixels and report false mismatches along the edges.
            polygon->Translate(Vector2(-centroid.X, -centroid.Y));
            const int hw = image->GetWidth() / 2;
            const int hh = image->GetHeight() / 2;
            // Mismatches are counted instead of asserted one by one, so a bad outline gives one
            // failure with its total. The inside count guards against an empty image agreeing with
            // a test that finds nothing inside.
            int mismatches = 0;
            int inside = 0;
            for (int y = 0; y < image->GetHeight(); ++y) {
                for (int x = 0; x < image->GetWidth(); ++x) {
                    const bool in = TDrawingHelper::IsPointInPolygon(
                        *polygon, Vector2(static_cast<float>(x - hw), static_cast<float>(y - hh)));
                    inside += in ? 1 : 0;
                    mismatches += image->ReadPixel(x, y) != (in ? 0xFFFF0000u : 0u) ? 1 : 0;
                }
            }
            EXPECT_EQ(mismatches, 0);
            EXPECT_GT(inside, 0);
        }
    }
}

TEST_F(DrawingTest, LineTexturesAreAStripBetweenTwoTransparentRows)
{
    // Thickness 3 gives 3 + 2 = 5 rows, the extra two being the transparent ones. The width stays
    // at 2 pixels; the line brush stretches it to the segment's length.
    const auto image = TDrawingHelper::CreateLineTexture(3, TColor::Red);
    ASSERT_EQ(image->GetWidth(), 2);
    ASSERT_EQ(image->GetHeight(), 5);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 2; ++x) {
            EXPECT_EQ(image->ReadPixel(x, y), y == 0 || y == 4 ? 0u : 0xFFFF0000u) << x << ", " << y;
        }
    }
}

TEST_F(DrawingTest, ALineBrushDrawsTheStripAlongTheSegmentAndResetsRotationAndScale)
{
    const auto brush = TLineBrush::Create(1, TColor::Red);
    EXPECT_EQ(brush->_texture->GetHeight(), 3);
    // Values other than the defaults, set beforehand, show that Draw leaves rotation 0 and scale 1
    // behind rather than restoring what the caller had. DrawGeom, tested further down, does
    // restore the caller's rotation.
    g().SetRotation(30.0f);
    g().SetScale(2.0f, 3.0f);
    brush->Draw(Vector2(0, 0), Vector2(100, 0));
    EXPECT_EQ(g().GetRotation(), 0.0f);
    float sx = 0, sy = 0;
    g().GetScale(sx, sy);
    EXPECT_EQ(sx, 1.0f);
    EXPECT_EQ(sy, 1.0f);
    const uint32_t blue = Argb(255, 0, 0, 255);
    for (int x = 0; x < 110; ++x) {
        for (int y = 0; y < 5; ++y) {
            // Texture row 0 is transparent, so the strip starts one row below the segment, at y =
            // 1. The loop runs on to x = 109 to catch a strip that is too long.
            const bool coloured = y == 1 && x < 100;
            ASSERT_EQ(g().ReadPixel(x, y), coloured ? Argb(255, 255, 0, 0) : blue) << x << ", " << y;
        }
    }
    EXPECT_EQ(brush->_rotation, 0.0f);
    // The texture is 2 pixels wide, so a length of 100 needs a horizontal scale of 50; the
    // thickness is not scaled.
    EXPECT_EQ(brush->_scale, Vector2(50.0f, 1.0f));

    // Downwards, the strip turns by +90 degrees and lies to the left of the segment.
    brush->Draw(Vector2(60, 20), Vector2(60, 80));
    EXPECT_FLOAT_EQ(brush->_rotation, 90.0f);
    // A quarter turn maps the texture's rows to columns going left from x = 60: row 0 falls on 59,
    // the coloured row 1 on 58 and row 2 on 57.
    EXPECT_EQ(g().ReadPixel(58, 50), Argb(255, 255, 0, 0));
    EXPECT_EQ(g().ReadPixel(59, 50), blue);
    EXPECT_EQ(g().ReadPixel(57, 50), blue);
    // Upwards and leftwards: the angle is negative above the x axis.
    brush->CalculateRotation(Vector2(-1, -1));
    EXPECT_NEAR(brush->_rotation, -135.0f, 1e-4f);
    // Straight left is the boundary of the angle's range and comes out as +180, not -180.
    brush->CalculateRotation(Vector2(-1, 0));
    EXPECT_NEAR(brush->_rotation, 180.0f, 1e-4f);
}

TEST_F(DrawingTest, AZeroLengthSegmentDrawsNothing)
{
    const auto brush = TLineBrush::Create(4, TColor::Red);
    // With both ends equal there is no direction to turn to. The area read back reaches ten pixels
    // around the point, more than the six rows of this brush's texture, so a stray strip would be
    // seen.
    brush->Draw(Vector2(30, 30), Vector2(30, 30));
    for (int y = 20; y < 40; ++y) {
        for (int x = 20; x < 40; ++x) {
            ASSERT_EQ(g().ReadPixel(x, y), Argb(255, 0, 0, 255));
        }
    }
    EXPECT_EQ(g().GetRotation(), 0.0f);
}

TEST_F(DrawingTest, BrushesKeepTheTexturesOfTheirCreation)
{
    const auto colour = TColor::Create(255, 0, 255, 0);
    const auto line = TLineBrush::Create(2, colour);
    EXPECT_NE(line->GetColor(), colour);  // a private copy
    colour->R = 255;
    EXPECT_EQ(line->GetColor()->R, 0);
    line->SetThickness(9);
    // The height is still 2 + 2 from the creation: the setter changes the stored thickness without
    // rebuilding the texture.
    EXPECT_EQ(line->_texture->GetHeight(), 4);

    const auto circle = TCircleBrush::Create(4, colour, TColor::Black);
    EXPECT_EQ(circle->GetColor(), colour);  // references
    EXPECT_EQ(circle->GetBorderColor(), TColor::Black);
    // Ownership differs by route: Create keeps the very colour object it was given, while this
    // setter stores a copy, so later changes to the caller's colour reach the brush only in the
    // first case.
    circle->SetBorderColor(TColor::Red);
    EXPECT_NE(circle->GetBorderColor(), TColor::Red);  // a copy
    EXPECT_EQ(circle->GetBorderColor()->GetPixel32(), TColor::Red->GetPixel32());
    EXPECT_EQ(circle->_texture->GetWidth(), 12);
    // The side is 2 * (4 + 2) = 12 and the handle is half of it, which is what centres the brush
    // on the point it is drawn at.
    EXPECT_EQ(circle->_texture->GetHandleX(), 6.0f);

    const auto rectangle = TRectangleBrush::Create(10, 6, TColor::Yellow, TColor::Black);
    rectangle->SetWidth(40);
    EXPECT_EQ(rectangle->GetWidth(), 40);
    EXPECT_EQ(rectangle->_texture->GetWidth(), 10);
    EXPECT_EQ(rectangle->_texture->GetHandleX(), 5.0f);
    EXPECT_EQ(rectangle->_texture->GetHandleY(), 3.0f);
}

TEST_F(DrawingTest, CircleAndRectangleBrushesDrawCentredOnThePoint)
{
    const auto rectangle = TRectangleBrush::Create(10, 10, TColor::Yellow, TColor::Black);
    rectangle->Draw(Vector2(30, 40));
    // Its 10 x 10 texture covers 25..34 x 35..44: transparent outer ring, black ring, blend, fill.
    EXPECT_EQ(g().ReadPixel(25, 40), Argb(255, 0, 0, 255));
    EXPECT_EQ(g().ReadPixel(26, 40), Argb(255, 0, 0, 0));
    EXPECT_EQ(g().ReadPixel(30, 40), Argb(255, 255, 255, 0));
    EXPECT_EQ(g().ReadPixel(33, 40), Argb(255, 0, 0, 0));
    EXPECT_EQ(g().ReadPixel(34, 40), Argb(255, 0, 0, 255));

    const auto circle = TCircleBrush::Create(10, TColor::White, TColor::Black);
    circle->Draw(Vector2(80, 80));
    EXPECT_EQ(g().ReadPixel(80, 80), Argb(255, 255, 255, 255));
    // The texture is 24 pixels wide and covers 68..91 on both axes, so row 66 lies above it and
    // keeps the clear colour.
    EXPECT_EQ(g().ReadPixel(80, 66), Argb(255, 0, 0, 255));
}

TEST_F(DrawingTest, DrawGeomDrawsAtTheGeometryTurnedByItsRotationAndRestoresTheState)
{
    auto body = TBodyFactory::CreateRectangleBody(nullptr, 20, 10, 1);
    auto geom = TGeomFactory::CreateRectangleGeom(nullptr, body, 20, 10, std::nullopt, 0, -1);
    body->SetPosition(Vector2(64, 64));
    // The body's rotation is in radians while the graphics rotate in degrees, so DrawGeom has to
    // convert: pi / 2 must appear as a turn of 90 degrees.
    body->SetRotation(MathHelper::PiOver2);
    const auto texture = TDrawingHelper::CreateRectangleTexture(20, 10, TColor::Red, TColor::Red, 0, 0, 0);
    // Needed because the texture starts with its handle in the corner; it would otherwise turn
    // about that corner and miss the geometry's centre.
    texture->MidHandle();
    // An odd origin and rotation make it visible whether DrawGeom puts the caller's state back
    // afterwards.
    g().SetOrigin(5, 7);
    g().SetRotation(12);
    TDrawingHelper::DrawGeom(*geom, *texture);
    float ox = 0, oy = 0;
    g().GetOrigin(ox, oy);
    EXPECT_EQ(ox, 5.0f);
    EXPECT_EQ(oy, 7.0f);
    EXPECT_EQ(g().GetRotation(), 12.0f);
    // Turned a quarter: 10 wide and 20 high around (64, 64).
    const uint32_t red = Argb(255, 255, 0, 0);
    // These points tell the turned box from an unturned one. Turned, it covers about 59..68 across
    // and 54..73 down; unturned, (64, 55) would be blue and (72, 64) red.
    EXPECT_EQ(g().ReadPixel(64, 55), red);
    EXPECT_EQ(g().ReadPixel(64, 72), red);
    EXPECT_EQ(g().ReadPixel(60, 64), red);
    EXPECT_NE(g().ReadPixel(64, 52), red);
    EXPECT_NE(g().ReadPixel(72, 64), red);
}

}  // namespace
}  // namespace velmoor::demo::test
