/*
 * Draws shapes, text and images into a 64 x 64 headless window and reads single pixels back to
 * check coverage, blending, transforms and saved state. Each test gets a fresh window cleared to
 * black from HeadlessFrame, so drawing state does not leak between tests, but within a test
 * colour, alpha, rotation and scale stay set until changed. Opaque results are mostly compared
 * exactly, and blended ones through SameColor, which allows for rounding. Tests that loop over
 * cases clear the frame first, so that one case's pixels cannot count for the next.
 */
#include "platform/Graphics.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

#include "support/HeapCounter.h"
#include "HeadlessFrame.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/PlatformError.h"
#include "platform/Png.h"

namespace velmoor::platform {
namespace {

using test::SameColor;

constexpr uint32_t kBlack = Argb(255, 0, 0, 0);
constexpr uint32_t kRed = Argb(255, 255, 0, 0);
constexpr uint32_t kGreen = Argb(255, 0, 255, 0);
constexpr uint32_t kBlue = Argb(255, 0, 0, 255);
constexpr uint32_t kWhite = Argb(255, 255, 255, 255);

class GraphicsTest : public test::HeadlessFrame {
protected:
    // A 4 x 2 image: the left half red, the right half green, unfiltered so that every screen
    // pixel shows exactly one texel.
    std::shared_ptr<Image> RedGreen()
    {
        auto image = Image::Create(4, 2);
        // WritePixel throws on an unlocked image and DrawImage throws on a locked one, so the
        // writes must sit between Lock and Unlock.
        image->Lock();
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 4; ++x) {
                image->WritePixel(x, y, x < 2 ? kRed : kGreen);
            }
        }
        image->Unlock();
        image->SetFiltered(false);
        return image;
    }

    // The pixels of the frame that are not black, as a bounding box.
    void InkBox(int& left, int& top, int& right, int& bottom)
    {
        // Starts from an inverted box that any lit pixel shrinks to fit. On an all-black frame it
        // stays inverted, with right and bottom at -1, so a missing shape cannot match an expected
        // box.
        left = top = 1 << 20;
        right = bottom = -1;
        for (int y = 0; y < g().GetHeight(); ++y) {
            for (int x = 0; x < g().GetWidth(); ++x) {
                if (!IsBlack(x, y)) {
                    left = std::min(left, x);
                    top = std::min(top, y);
                    right = std::max(right, x);
                    bottom = std::max(bottom, y);
                }
            }
        }
    }
};

TEST_F(GraphicsTest, RectangleCoversThePixelsWhoseCentresItContains)
{
    // A pixel's centre lies at its index plus 0.5. The second case spans x from 10.5 to 12.5, so
    // the centres of pixels 10 and 12 fall right on its edges: the left edge counts as inside and
    // the right one does not, which leaves columns 10 and 11. By the same rule its height of 1
    // covers row 20 alone.
    const struct {
        float x, y, w, h;
        int left, top, right, bottom;  // covered pixels, inclusive
    } cases[] = {
        {10, 20, 5, 3, 10, 20, 14, 22},
        {10.5f, 20.5f, 2, 1, 10, 20, 11, 20},  // edges through pixel centres: top-left rule
        {0, 0, 64, 64, 0, 0, 63, 63},
        {-5, 60, 10, 10, 0, 60, 4, 63},        // clipped at the frame's edges
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "rect " << c.x << ", " << c.y << ", " << c.w << ", " << c.h);
        g().Clear();
        g().SetColor(255, 0, 0);
        g().DrawRect(c.x, c.y, c.w, c.h);
        int left, top, right, bottom;
        // The box gives only the extent of the shape, so two opposite corner pixels are checked
        // for colour as well.
        InkBox(left, top, right, bottom);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(top, c.top);
        EXPECT_EQ(right, c.right);
        EXPECT_EQ(bottom, c.bottom);
        EXPECT_EQ(At(c.left, c.top), kRed);
        EXPECT_EQ(At(c.right, c.bottom), kRed);
    }
}

TEST_F(GraphicsTest, AlphaBlendsSourceOverTheFrame)
{
    g().SetClearColor(0, 0, 255);
    g().Clear();
    g().SetColor(255, 0, 0);
    g().SetAlpha(0.5f);
    g().DrawRect(0, 0, 8, 8);
    // Half of 255 is 127.5 for both red and blue, so either may round up or down; the tolerance of
    // one in SameColor absorbs that.
    EXPECT_TRUE(SameColor(At(4, 4), Argb(255, 128, 0, 127)));
    EXPECT_EQ(At(10, 10), kBlue);

    // Two translucent rectangles side by side blend each pixel once: no seam.
    g().SetColor(255, 255, 255);
    g().DrawRect(20, 0, 8, 8);
    g().DrawRect(28, 0, 8, 8);
    // The rectangles meet between columns 27 and 28. A pixel blended by both would have red near
    // 191 instead of 128, and one missed by both would stay blue.
    for (int x = 20; x < 36; ++x) {
        EXPECT_TRUE(SameColor(At(x, 4), Argb(255, 128, 128, 255))) << "x " << x;
    }
}

TEST_F(GraphicsTest, SolidBlendReplacesThePixels)
{
    g().SetBlend(BlendMode::Solid);
    g().SetColor(255, 0, 0);
    g().SetAlpha(0.5f);
    g().DrawRect(0, 0, 4, 4);
    // Solid stores the source as it is: red stays at 255 instead of being mixed with the black
    // frame, and the alpha of 0.5 ends up in the pixel itself as 128.
    EXPECT_TRUE(SameColor(At(1, 1), Argb(128, 255, 0, 0)));
}

TEST_F(GraphicsTest, OvalFillsTheEllipseInsideItsRectangle)
{
    g().SetColor(0, 255, 0);
    g().DrawOval(10, 10, 40, 20);  // centre (30, 20), radii 20 and 10
    // The probes sit just inside and just outside the curve. Pixel (14, 13) has its centre at
    // (14.5, 13.5), which gives (15.5 / 20)² + (6.5 / 10)² = 0.60 + 0.42 = 1.02, just over 1 and
    // so outside.
    const struct {
        int x, y;
        bool inside;
    } pixels[] = {
        {30, 20, true}, {11, 20, true}, {48, 20, true}, {30, 11, true}, {30, 28, true},
        {10, 10, false}, {49, 29, false}, {14, 13, false}, {30, 9, false}, {30, 30, false}, {9, 20, false},
    };
    for (const auto& p : pixels) {
        EXPECT_EQ(At(p.x, p.y), p.inside ? kGreen : kBlack) << p.x << ", " << p.y;
    }
}

TEST_F(GraphicsTest, LinesDrawBothEndPixelsAndEachPixelOnce)
{
    // A line has one pixel for each step along its longer axis plus one for the start: from (5, 5)
    // to (15, 9) that is 10 + 1 = 11.
    const struct {
        float x1, y1, x2, y2;
        int pixels;
    } lines[] = {
        {2, 30, 20, 30, 19},  // horizontal
        {40, 5, 40, 12, 8},   // vertical, downwards
        {5, 5, 15, 9, 11},    // shallow
        {50, 50, 44, 40, 11}, // steep, right to left and upwards
        {7, 7, 7, 7, 1},      // a single point
    };
    for (const auto& l : lines) {
        SCOPED_TRACE(::testing::Message() << "line " << l.x1 << ", " << l.y1 << " - " << l.x2 << ", " << l.y2);
        g().Clear();
        g().SetColor(255, 255, 255);
        // Half alpha is what makes a repeated pixel detectable; in opaque white, drawing a pixel
        // twice would look the same as drawing it once.
        g().SetAlpha(0.5f);
        g().DrawLine(l.x1, l.y1, l.x2, l.y2);
        EXPECT_TRUE(SameColor(At(static_cast<int>(l.x1), static_cast<int>(l.y1)), Argb(255, 128, 128, 128)));
        EXPECT_TRUE(SameColor(At(static_cast<int>(l.x2), static_cast<int>(l.y2)), Argb(255, 128, 128, 128)));
        int count = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                if (!IsBlack(x, y)) {
                    ++count;
                    // drawn once: half white, never three quarters
                    EXPECT_TRUE(SameColor(At(x, y), Argb(255, 128, 128, 128))) << x << ", " << y;
                }
            }
        }
        EXPECT_EQ(count, l.pixels);
    }
}

TEST_F(GraphicsTest, LinesFollowTheOriginRotationAndScale)
{
    g().SetColor(255, 255, 255);
    g().SetOrigin(30, 20);
    g().SetRotation(90);
    g().SetScale(2, 1);
    g().DrawLine(0, 0, 5, 0);  // anchored at the origin, 10 pixels long after scaling, pointing down
    // Five units scaled by 2 reach from row 20 to row 30, and both end pixels are drawn, so 11
    // rows are white and row 31 is not.
    for (int y = 20; y <= 30; ++y) {
        EXPECT_EQ(At(30, y), kWhite) << "y " << y;
    }
    EXPECT_TRUE(IsBlack(30, 31));
    EXPECT_TRUE(IsBlack(31, 25));
}

TEST_F(GraphicsTest, ConcavePolygonsFillOnlyTheirInside)
{
    // An arch: two legs joined at the top, with the notch between the legs left open.
    const std::vector<float> arch = {10, 10, 50, 10, 50, 50, 40, 50, 40, 20, 20, 20, 20, 50, 10, 50};
    // The same outline with the opposite winding, since the fill must not depend on the direction
    // of the points. Points are taken from the last to the first, but each keeps its x before its
    // y.
    std::vector<float> reversed;
    for (size_t i = arch.size() / 2; i-- > 0;) {
        reversed.push_back(arch[2 * i]);
        reversed.push_back(arch[2 * i + 1]);
    }
    for (const auto& outline : {arch, reversed}) {
        g().Clear();
        g().SetColor(0, 0, 255);
        g().DrawPoly(outline);
        EXPECT_EQ(At(30, 15), kBlue);  // the top bar
        EXPECT_EQ(At(15, 45), kBlue);  // the legs
        EXPECT_EQ(At(45, 45), kBlue);
        EXPECT_EQ(At(30, 35), kBlack);  // the notch
        // The bar's lower edge is at y = 20, so this pixel lies just inside the notch and catches
        // a fill that runs too far down.
        EXPECT_EQ(At(30, 21), kBlack);
        EXPECT_EQ(At(5, 30), kBlack);
        EXPECT_EQ(At(55, 30), kBlack);
    }
}

TEST_F(GraphicsTest, PolygonsAreAnchoredAtTheOriginAndTurnWithIt)
{
    g().SetColor(255, 0, 0);
    g().SetOrigin(32, 32);
    g().SetRotation(90);
    // A quarter turn sends the bar's far end from (52, 32) to (32, 52). The two probes tell the
    // cases apart: (32, 45) is covered only after turning and (45, 32) only without it.
    const std::vector<float> bar = {0, -2, 20, -2, 20, 2, 0, 2};  // points right before turning
    g().DrawPoly(bar);
    EXPECT_EQ(At(32, 45), kRed);   // now points down
    EXPECT_TRUE(IsBlack(45, 32));
}

TEST_F(GraphicsTest, TextShowsTheGlyphsInTheCurrentColour)
{
    g().SetColor(255, 255, 0);
    g().DrawText("Hi!", 8, 4);
    for (int i = 0; i < 3; ++i) {
        const int c = "Hi!"[i];
        for (int y = 0; y < Font::CellHeight; ++y) {
            for (int x = 0; x < Font::CellWidth; ++x) {
                // Every pixel of the cell is compared, unlit ones included, so stray ink fails as
                // well as missing ink. At scale 1 and full alpha the colour must match exactly.
                const uint32_t expected = Font::IsPixelSet(c, x, y) ? Argb(255, 255, 255, 0) : kBlack;
                ASSERT_EQ(At(8 + i * Font::Advance + x, 4 + y), expected) << "'" << char(c) << "' at " << x << ", " << y;
            }
        }
    }
}

TEST_F(GraphicsTest, TextScalesRotatesAndBlends)
{
    g().SetColor(255, 255, 255);
    g().SetAlpha(0.5f);
    g().SetScale(2, 2);
    g().DrawText("T", 0, 0);
    // The scale stays in force until it is set again, so it goes back to 1 before the second
    // letter is drawn.
    g().SetScale(1, 1);
    g().SetRotation(90);
    g().DrawText("L", 60, 30);  // turned clockwise: the cell's rows run right to left
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 8; ++x) {
            // At scale 2 each font pixel becomes a 2 x 2 block, and (2x + 1, 2y + 1) is the lower
            // right pixel of that block.
            const uint32_t expected = Font::IsPixelSet('T', x, y) ? Argb(255, 128, 128, 128) : kBlack;
            ASSERT_TRUE(SameColor(At(2 * x + 1, 2 * y + 1), expected)) << x << ", " << y;
            const uint32_t turned = Font::IsPixelSet('L', x, y) ? Argb(255, 128, 128, 128) : kBlack;
            // Turning clockwise about (60, 30) takes the cell point (x, y) to (60 - y, 30 + x).
            // Row y therefore fills the column between 60 - y - 1 and 60 - y, hence the extra -1.
            ASSERT_TRUE(SameColor(At(60 - 1 - y, 30 + x), turned)) << x << ", " << y;
        }
    }
}

// One way of placing the 4 x 2 red and green image, with four probes inside its expected area and
// two just outside.
struct ImageCase {
    const char* name;
    float rotation, scaleX, scaleY;
    bool midHandle;
    // Expected colours at pixels; the image is drawn at (30, 30).
    struct Probe {
        int x, y;
        uint32_t color;
    } probes[6];
};

TEST_F(GraphicsTest, ImagesPlaceTheirHandleAndTurnAndScaleAboutIt)
{
    // With the handle at the middle, (2, 1), the image reaches 2 pixels left and right and 1 up
    // and down, covering columns 28 to 31 and rows 29 to 30. A quarter turn swaps the extents to
    // columns 29 to 30 and rows 28 to 31. Scaling by 2 x 3 gives columns 26 to 33 and rows 27 to
    // 32. Mirroring keeps the area and swaps the colours.
    const ImageCase cases[] = {
        {"plain, handle top-left", 0, 1, 1, false,
         {{30, 30, kRed}, {31, 31, kRed}, {32, 30, kGreen}, {33, 31, kGreen}, {29, 30, kBlack}, {30, 32, kBlack}}},
        {"mid-handled", 0, 1, 1, true,
         {{28, 29, kRed}, {29, 30, kRed}, {30, 29, kGreen}, {31, 30, kGreen}, {27, 29, kBlack}, {32, 30, kBlack}}},
        {"quarter turn clockwise", 90, 1, 1, true,  // the right (green) half turns to the bottom
         {{29, 28, kRed}, {30, 29, kRed}, {29, 30, kGreen}, {30, 31, kGreen}, {28, 30, kBlack}, {31, 30, kBlack}}},
        {"quarter turn anticlockwise", -90, 1, 1, true,
         {{29, 28, kGreen}, {30, 29, kGreen}, {29, 30, kRed}, {30, 31, kRed}, {28, 30, kBlack}, {31, 30, kBlack}}},
        {"scaled 2 x 3", 0, 2, 3, true,
         {{26, 27, kRed}, {29, 32, kRed}, {30, 27, kGreen}, {33, 32, kGreen}, {25, 30, kBlack}, {30, 33, kBlack}}},
        {"mirrored", 0, -1, 1, true,
         {{28, 29, kGreen}, {29, 30, kGreen}, {30, 29, kRed}, {31, 30, kRed}, {27, 29, kBlack}, {32, 30, kBlack}}},
    };
    const auto image = RedGreen();
    for (const ImageCase& c : cases) {
        SCOPED_TRACE(c.name);
        g().Clear();
        g().SetRotation(c.rotation);
        g().SetScale(c.scaleX, c.scaleY);
        // The handle belongs to the image, which all cases share, so every case sets it.
        if (c.midHandle) {
            image->MidHandle();
        } else {
            image->SetHandle(0, 0);
        }
        g().DrawImage(*image, 30, 30);
        for (const auto& p : c.probes) {
            EXPECT_EQ(At(p.x, p.y), p.color) << "pixel " << p.x << ", " << p.y;
        }
    }
}

TEST_F(GraphicsTest, ImagesAreDrawnRelativeToTheOrigin)
{
    const auto image = RedGreen();
    g().SetOrigin(10, 5);
    g().DrawImage(*image, 20, 20);
    // The origin is added to the position: 10 + 20 = 30 and 5 + 20 = 25.
    EXPECT_EQ(At(30, 25), kRed);
    EXPECT_EQ(At(33, 26), kGreen);
    EXPECT_TRUE(IsBlack(29, 25));
    float x, y;
    // Drawing must leave the origin as it was set.
    g().GetOrigin(x, y);
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(y, 5.0f);
}

TEST_F(GraphicsTest, ColourAndAlphaTintImages)
{
    auto white = Image::Create(8, 8);
    white->Lock();
    white->Clear(kWhite);
    white->Unlock();
    g().SetColor(255, 128, 0);
    g().DrawImage(*white, 0, 0);
    // The current colour multiplies each texel, so white takes on exactly that colour.
    EXPECT_EQ(At(4, 4), Argb(255, 255, 128, 0));

    g().SetAlpha(0.5f);
    g().DrawImage(*white, 20, 0);
    // The tinted colour is then blended at half strength over black: 255, 128, 0 becomes about
    // 128, 64, 0.
    EXPECT_TRUE(SameColor(At(24, 4), Argb(255, 128, 64, 0)));

    // Transparent texels stay transparent whatever the colour.
    auto clear = Image::Create(8, 8);
    g().SetAlpha(1.0f);
    g().DrawImage(*clear, 40, 0);
    EXPECT_EQ(At(44, 4), kBlack);
}

TEST_F(GraphicsTest, ImagesAreFilteredBilinearlyWithClampedEdges)
{
    auto ramp = Image::Create(2, 1);  // black | white
    ramp->Lock();
    ramp->WritePixel(0, 0, kBlack);
    ramp->WritePixel(1, 0, kWhite);
    ramp->Unlock();
    g().SetScale(16, 4);
    g().DrawImage(*ramp, 0, 0);  // 32 x 4 pixels
    EXPECT_EQ(At(0, 1), kBlack);   // clamped: the left edge does not wrap round to white
    EXPECT_EQ(At(31, 1), kWhite);  // nor the right edge to black
    // At scale 16 the texel centres lie at x = 8 and x = 24. The centre of pixel 15 is at 15.5, so
    // white weighs (15.5 - 8) / 16 = 0.469 and gives about 120; pixel 16 weighs 0.531 and gives
    // about 135.
    EXPECT_TRUE(SameColor(At(15, 1), Argb(255, 120, 120, 120), 2));  // half-way between the texel centres
    EXPECT_TRUE(SameColor(At(16, 1), Argb(255, 135, 135, 135), 2));
    for (int x = 1; x < 32; ++x) {
        EXPECT_GE(RedOf(At(x, 1)), RedOf(At(x - 1, 1)));  // a smooth ramp
    }
}

TEST_F(GraphicsTest, ChangedPixelsShowAfterUnlockAndLockedImagesCannotBeDrawn)
{
    auto image = Image::Create(2, 2);
    image->SetFiltered(false);
    // This first draw shows nothing, as the image is still transparent, but it means that the
    // later draw has to pick up a change to an image already in use.
    g().DrawImage(*image, 0, 0);
    EXPECT_EQ(At(0, 0), kBlack);
    image->Lock();
    image->Clear(kBlue);
    // The throw comes from the lock alone: the same call succeeds before Lock and again after
    // Unlock.
    EXPECT_THROW(g().DrawImage(*image, 0, 0), PlatformError);
    image->Unlock();
    g().DrawImage(*image, 0, 0);
    EXPECT_EQ(At(0, 0), kBlue);
}

TEST_F(GraphicsTest, StateIsClampedAndReadBack)
{
    // Colour channels are held to 0..255 and alpha to 0..1 when they are set, so reading back
    // gives the limited value: 300 becomes 255 and -5 becomes 0.
    g().SetColor(300, -5, 128);
    int r, gr, b;
    g().GetColor(r, gr, b);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(gr, 0);
    EXPECT_EQ(b, 128);
    g().SetAlpha(2.0f);
    EXPECT_EQ(g().GetAlpha(), 1.0f);
    g().SetAlpha(-1.0f);
    EXPECT_EQ(g().GetAlpha(), 0.0f);
    g().SetRotation(33.5f);
    EXPECT_EQ(g().GetRotation(), 33.5f);
    g().SetScale(2, 3);
    float sx, sy;
    g().GetScale(sx, sy);
    EXPECT_EQ(sx, 2.0f);
    EXPECT_EQ(sy, 3.0f);
}

TEST_F(GraphicsTest, ClearFillsTheFrameWithTheClearColour)
{
    g().SetClearColor(64, 156, 233);
    g().SetColor(255, 0, 0);
    g().DrawRect(0, 0, 10, 10);
    // Must cover the red rectangle and use the clear colour, not the current drawing colour, which
    // is still red.
    g().Clear();
    std::vector<uint32_t> frame;
    g().ReadFrame(frame);
    ASSERT_EQ(frame.size(), 64u * 64u);
    for (const uint32_t pixel : frame) {
        ASSERT_EQ(pixel, Argb(255, 64, 156, 233));
    }
}

TEST_F(GraphicsTest, SavePngWritesTheFrame)
{
    g().SetColor(255, 0, 0);
    g().DrawOval(5, 5, 30, 20);
    g().DrawText("ok", 30, 40);
    const auto path = std::filesystem::temp_directory_path() / "velmoor-graphics-test.png";
    ASSERT_TRUE(g().SavePng(path.string()));
    // Binary mode matters, because a text-mode read could alter PNG bytes on some platforms.
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    int width = 0;
    int height = 0;
    std::vector<uint32_t> saved;
    ASSERT_TRUE(Png::Decode(bytes, width, height, saved));
    std::vector<uint32_t> frame;
    g().ReadFrame(frame);
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 64);
    // Every pixel has to survive the trip through the file, alpha included, so both the order of
    // the channels and that of the rows are checked.
    EXPECT_EQ(saved, frame);
}

TEST_F(GraphicsTest, DrawingAllocatesNothingOnceWarm)
{
    const auto image = RedGreen();
    const std::vector<float> arch = {10, 10, 50, 10, 50, 50, 40, 50, 40, 20, 20, 20, 20, 50, 10, 50};
    // Goes through each kind of drawing call, mostly rotated. The rotation is put back at the end,
    // so that every pass starts from the same state and asks for the same work.
    auto drawEverything = [&] {
        g().Clear();
        g().SetRotation(17);
        g().DrawImage(*image, 20, 20);
        g().DrawRect(1, 2, 30, 20);
        g().DrawOval(3, 4, 40, 30);
        g().DrawLine(0, 0, 63, 40);
        g().DrawPoly(arch);
        g().DrawText("Update Total: 0", 2, 30);
        g().SetRotation(0);
    };
    drawEverything();  // the buffers reach their working size
    // Read only after the warm-up pass. The loop holds no expectations, so that nothing but
    // drawing can change the count.
    const size_t before = velmoor::test::AllocationCount();
    for (int frame = 0; frame < 3; ++frame) {
        drawEverything();
    }
    EXPECT_EQ(velmoor::test::AllocationCount(), before);
}

}  // namespace
}  // namespace velmoor::platform
