// The window's SDL renderer against the headless frame. SDL's "dummy" video driver opens windows
// without any display (its renderer is SDL's software renderer), so this runs headless too.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "HeadlessFrame.h"
#include "platform/Image.h"
#include "platform/Window.h"

namespace velmoor::platform {
namespace {

// A scene whose every edge lies on the pixel grid, where any two correct renderers agree exactly:
// translucent and solid rectangles, a tinted image, an image whose pixels change between frames,
// lines and text.
void DrawGridAlignedScene(Graphics& g, Image& picture)
{
    g.SetClearColor(64, 156, 233);
    g.Clear();
    g.SetColor(255, 255, 255);
    g.DrawRect(0, 0, 40, 64);
    g.SetColor(255, 0, 0);
    g.SetAlpha(0.5f);
    g.DrawRect(10, 10, 30, 20);
    g.SetAlpha(1.0f);
    g.SetColor(255, 128, 0);
    picture.MidHandle();
    g.DrawImage(picture, 48, 16);
    g.SetColor(255, 255, 255);
    g.SetScale(2, 2);
    g.DrawImage(picture, 48, 44);
    g.SetScale(1, 1);
    g.SetColor(0, 0, 0);
    g.DrawLine(2, 60, 60, 60);
    g.DrawLine(62, 2, 62, 50);
    g.DrawLine(5, 35, 25, 55);
    g.DrawText("Ok!", 4, 36);
}

TEST(SdlWindowTest, DrawsWhatTheHeadlessFrameDraws)
{
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    std::unique_ptr<Window> window;
    try {
        window = Window::Open("Velmoor Physics Demos", 64, 64, 100);
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no dummy video driver: " << e.what();
    }
    const auto headless = Window::OpenHeadless(64, 64, 100);
    EXPECT_FALSE(window->IsHeadless());
    EXPECT_FALSE(window->GetClock().IsVirtual());

    auto picture = Image::Create(8, 6);
    picture->SetFiltered(false);
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame == 0 ? "first frame" : "after the pixels changed");
        picture->Lock();
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 8; ++x) {
                const uint32_t a = (x + y) % 3 == 0 ? 0u : 255u;
                picture->WritePixel(x, y, frame == 0 ? Argb(a, 255, x * 30, y * 40) : Argb(a, 40, 255, 255));
            }
        }
        picture->Unlock();
        DrawGridAlignedScene(window->GetGraphics(), *picture);
        DrawGridAlignedScene(headless->GetGraphics(), *picture);
        std::vector<uint32_t> fromWindow;
        std::vector<uint32_t> fromHeadless;
        window->GetGraphics().ReadFrame(fromWindow);
        headless->GetGraphics().ReadFrame(fromHeadless);
        ASSERT_EQ(fromWindow.size(), fromHeadless.size());
        int different = 0;
        for (size_t i = 0; i < fromWindow.size(); ++i) {
            if (!test::SameColor(fromWindow[i], fromHeadless[i], 2)) {
                if (++different <= 5) {
                    ADD_FAILURE() << "pixel " << i % 64 << ", " << i / 64 << ": "
                                  << test::SameColor(fromWindow[i], fromHeadless[i], 2).message();
                }
            }
        }
        EXPECT_EQ(different, 0);
        window->GetGraphics().Present();
    }
    window->PollEvents();
    EXPECT_FALSE(window->CloseRequested());
}

}  // namespace
}  // namespace velmoor::platform
