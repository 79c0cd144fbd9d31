// The main menu's frame, rendered headless and read back pixel by pixel.
#include <string_view>

#include "demo/shell/MainMenuScreen.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "support/ShellFixture.h"

namespace velmoor::demo::test {
namespace {

using platform::Argb;

constexpr uint32_t kWhite = Argb(255, 255, 255, 255);

// A picture pixel blended over white, as the menu draws it.
uint32_t OverWhite(uint32_t pixel)
{
    const uint32_t a = platform::AlphaOf(pixel);
    const auto mix = [a](uint32_t c) { return (c * a + 255u * (255u - a) + 127u) / 255u; };
    return Argb(255, mix(platform::RedOf(pixel)), mix(platform::GreenOf(pixel)), mix(platform::BlueOf(pixel)));
}

bool Close(uint32_t a, uint32_t b)
{
    for (const int shift : {16, 8, 0}) {
        const int ca = static_cast<int>((a >> shift) & 255u);
        const int cb = static_cast<int>((b >> shift) & 255u);
        if (ca - cb > 1 || cb - ca > 1) {
            return false;
        }
    }
    return true;
}

class MenuRenderingTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        app->Init();
        menu = Top<MainMenuScreen>();
        ASSERT_NE(menu, nullptr);
    }
    // One step with the mouse at (x, y), then a frame.
    void Render(int x, int y)
    {
        input().MoveMouse(x, y);
        Step();
        app->Draw();
    }
    // Whether (x, y) lies where a text of the menu (with its shadow) may be drawn.
    bool InText(int x, int y) const
    {
        const auto inside = [x, y](float left, float top, std::string_view text) {
            return x >= left && x <= left + 8 * text.size() + 1 && y >= top && y <= top + 17;
        };
        for (const auto& entry : menu->GetEntries()) {
            if (inside(entry->_x, entry->_y, entry->GetDisplayName())) {
                return true;
            }
        }
        return inside(100, 210, "Demos") || inside(100, 700, "Toggle between Debug and normal view by pressing F1") ||
               inside(100, 720, "Click on a demo to view it") || inside(50, 50, "fps: 0");
    }
    // Compares the text as drawn at (left, top) with the font: `ink` where a glyph pixel is set,
    // `shadow` where only the glyph one pixel up and left is set, white elsewhere.
    void ExpectText(std::string_view text, int left, int top, uint32_t ink, uint32_t shadow)
    {
        for (int y = top; y < top + 17; ++y) {
            for (int x = left; x < left + static_cast<int>(text.size()) * 8 + 1; ++x) {
                const auto set = [&text](int px, int py) {
                    if (px < 0 || py < 0 || py >= 16 || px / 8 >= static_cast<int>(text.size())) {
                        return false;
                    }
                    return platform::Font::IsPixelSet(static_cast<unsigned char>(text[px / 8]), px % 8, py);
                };
                const uint32_t expected = set(x - left, y - top) ? ink : set(x - left - 1, y - top - 1) ? shadow : kWhite;
                ASSERT_EQ(g().ReadPixel(x, y), expected) << "'" << text << "' at pixel " << x << ", " << y;
            }
        }
    }

    std::shared_ptr<MainMenuScreen> menu;
};

TEST_F(MenuRenderingTest, TextIsEightPixelsPerCharacterAndSixteenHigh)
{
    EXPECT_EQ(platform::Graphics::TextWidth("Demos"), 40);
    EXPECT_EQ(platform::Graphics::TextWidth("   1 - Basic Geometry"), 21 * 8);
    EXPECT_EQ(platform::Graphics::TextHeight("Demos"), 16);
    EXPECT_EQ(platform::Graphics::TextWidth(""), 0);
}

TEST_F(MenuRenderingTest, TheMenuShowsTheLogoCentredAndTheBadgeInTheCornerOnWhite)
{
    Render(0, 0);
    const auto logo = platform::Image::Load("images\\logo.png");
    const auto badge = platform::Image::Load("images\\Z-Trik.png");
    ASSERT_EQ(logo->GetWidth(), 430);
    ASSERT_EQ(logo->GetHeight(), 260);
    ASSERT_EQ(badge->GetWidth(), 152);
    // The logo centred on (612, 384): its corner at (397, 254).
    int compared = 0;
    for (int y = 0; y < 260; ++y) {
        for (int x = 0; x < 430; ++x) {
            if (InText(397 + x, 254 + y)) {
                continue;
            }
            const uint32_t actual = g().ReadPixel(397 + x, 254 + y);
            ASSERT_TRUE(Close(actual, OverWhite(logo->ReadPixel(x, y))))
                << "logo pixel " << x << ", " << y << std::hex << ": 0x" << actual;
            ++compared;
        }
    }
    EXPECT_GT(compared, 100000);
    // The badge with its corner at (1024 - 152, 768 - 152).
    for (int y = 0; y < 152; ++y) {
        for (int x = 0; x < 152; ++x) {
            ASSERT_TRUE(Close(g().ReadPixel(872 + x, 616 + y), OverWhite(badge->ReadPixel(x, y))))
                << "badge pixel " << x << ", " << y;
        }
    }
    // White everywhere else (the frame counter is drawn in white, too).
    for (int y = 0; y < 768; y += 7) {
        for (int x = 0; x < 1024; x += 5) {
            const bool onLogo = x >= 397 && x < 827 && y >= 254 && y < 514;
            const bool onBadge = x >= 872 && y >= 616;
            if (!onLogo && !onBadge && !InText(x, y)) {
                ASSERT_EQ(g().ReadPixel(x, y), kWhite) << x << ", " << y;
            }
        }
    }
}

TEST_F(MenuRenderingTest, TheTitleAndEntriesAreBlackAndTheHoveredEntryRedOverItsShadow)
{
    Render(150, 278);  // over "   2 - Rigid Body Collisions"
    const uint32_t black = Argb(255, 0, 0, 0);
    ExpectText("Demos", 100, 210, black, kWhite);
    ExpectText("   1 - Basic Geometry", 100, 240, black, kWhite);
    ExpectText("   2 - Rigid Body Collisions", 100, 270, Argb(255, 255, 0, 0), Argb(255, 200, 140, 140));
    ExpectText("Quit", 100, 660, black, kWhite);
    ExpectText("Click on a demo to view it", 100, 720, black, kWhite);
    // Moving away turns it black again.
    Render(5, 5);
    ExpectText("   2 - Rigid Body Collisions", 100, 270, black, kWhite);
}

}  // namespace
}  // namespace velmoor::demo::test
