#include "platform/Window.h"

#include <vector>

#include <gtest/gtest.h>

#include "HeadlessFrame.h"
#include "platform/PlatformError.h"

#include <cstdlib>
#include <string>

namespace velmoor::platform {
namespace {

TEST(WindowTest, HeadlessWindowHasAVirtualClockAndAFrameOfItsSize)
{
    const auto window = Window::OpenHeadless(1024, 768, 100);
    EXPECT_TRUE(window->IsHeadless());
    EXPECT_TRUE(window->GetClock().IsVirtual());
    EXPECT_EQ(window->GetClock().GetMilliseconds(), 0u);
    EXPECT_EQ(window->GetGraphics().GetWidth(), 1024);
    EXPECT_EQ(window->GetGraphics().GetHeight(), 768);
    window->SetTitle("Velmoor Physics Demos");
    EXPECT_EQ(window->GetTitle(), "Velmoor Physics Demos");
}

TEST(WindowTest, HeadlessPresentPacesTheVirtualClock)
{
    const auto window = Window::OpenHeadless(16, 16, 100);
    Clock& clock = window->GetClock();
    Graphics& g = window->GetGraphics();
    g.Present();  // the first frame starts the slots
    EXPECT_EQ(clock.GetMilliseconds(), 0u);
    g.Present();
    EXPECT_EQ(clock.GetMilliseconds(), 10u);
    clock.Advance(3);  // a frame that took 3 ms to draw
    g.Present();
    EXPECT_EQ(clock.GetMilliseconds(), 20u);
    clock.Advance(25);  // a stall: no waiting, back on the 10 ms grid afterwards
    g.Present();
    EXPECT_EQ(clock.GetMilliseconds(), 45u);
    g.Present();
    EXPECT_EQ(clock.GetMilliseconds(), 50u);
}

TEST(WindowTest, PresentHookSeesTheFinishedFrameBeforeThePacingWait)
{
    const auto window = Window::OpenHeadless(16, 16, 100);
    Graphics& g = window->GetGraphics();
    std::vector<std::pair<uint32_t, uint32_t>> seen;  // clock, pixel
    g.SetPresentHook([&] { seen.emplace_back(window->GetClock().GetMilliseconds(), g.ReadPixel(3, 3)); });
    g.SetClearColor(10, 20, 30);
    g.Clear();
    g.Present();
    g.SetColor(255, 0, 0);
    g.DrawRect(0, 0, 16, 16);
    g.Present();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(0u, Argb(255, 10, 20, 30)));
    EXPECT_EQ(seen[1], std::make_pair(0u, Argb(255, 255, 0, 0)));
    EXPECT_EQ(window->GetClock().GetMilliseconds(), 10u);
}

TEST(WindowTest, HeadlessInputIsInjectedAndCloseIsRequested)
{
    const auto window = Window::OpenHeadless(16, 16, 100);
    window->GetInput().HitKey(Key::Escape);
    window->GetInput().MoveMouse(5, 6);
    window->PollEvents();  // nothing to pump headless: the injected state stays
    EXPECT_EQ(window->GetInput().GetKeyHits(Key::Escape), 1);
    EXPECT_EQ(window->GetInput().GetMouseX(), 5);
    EXPECT_FALSE(window->CloseRequested());
    window->RequestClose();
    EXPECT_TRUE(window->CloseRequested());
}

}  // namespace
}  // namespace velmoor::platform

// Without a display SDL would fall back to a driver that shows nothing; opening a real window
// then fails with a message that says why, instead of running invisibly, and nothing else is
// printed on the way (the Wayland library would complain about XDG_RUNTIME_DIR).
TEST(WindowTest, OpeningAWindowWithoutADisplayFailsClearly)
{
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("WAYLAND_SOCKET");
    ::unsetenv("XDG_RUNTIME_DIR");
    ::unsetenv("SDL_VIDEODRIVER");
    testing::internal::CaptureStderr();
    try {
        auto window = velmoor::platform::Window::Open("no display", 64, 48, 100);
        testing::internal::GetCapturedStderr();
        FAIL() << "a window opened without a display";
    } catch (const velmoor::platform::PlatformError& error) {
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_NE(std::string(error.what()).find("Cannot"), std::string::npos) << error.what();
        EXPECT_EQ(printed, "");
    }
}
