#pragma once

#include <memory>
#include <string>
#include <vector>

#include "demo/shell/MainMenuScreen.h"
#include "demo/shell/TPauseScreen.h"
#include "engine/controllers/TFixedLinearSpring.h"
#include "engine/dynamics/TBody.h"
#include "engine/math/Vector2.h"
#include "engine/simulator/TPhysicsSimulator.h"
#include "platform/Argb.h"
#include "support/HeapCounter.h"
#include "support/ShellFixture.h"

namespace velmoor::demo::test {

// The application on its main menu, used as a user uses it: demos are opened by clicking their
// menu entries, resumed and left through the pause screen.
class DemoTest : public ShellTest {
protected:
    // Places on the menu and on the pause screen, inside the entries' texts.
    static constexpr int kEntryX = 110;
    static constexpr int kPauseEntryX = 130;
    static constexpr int kResumeY = 184;
    static constexpr int kQuitDemoY = 284;
    static int EntryY(int number) { return 240 + 30 * (number - 1) + 8; }

    void SetUp() override
    {
        ShellTest::SetUp();
        app->Init();
    }

    // Clicks the entry on the menu, then runs the demo's first update; the demo is then on the
    // stack below its pause screen.
    std::shared_ptr<TDemoScreen> OpenDemo(int number)
    {
        ClickAt(kEntryX, EntryY(number));
        Step();
        if (stack().size() != 1) {
            ADD_FAILURE() << "entry " << number << " left " << stack().size() << " screens";
            return nullptr;
        }
        auto demo = std::dynamic_pointer_cast<TDemoScreen>(stack().back());
        EXPECT_NE(demo, nullptr) << "entry " << number << " opened no demo screen";
        Step();
        return demo;
    }
    // Hits F3 on the menu, then runs the test screen's first update, as OpenDemo does.
    std::shared_ptr<TDemoScreen> OpenTestScreen()
    {
        input().HitKey(platform::Key::F3);
        Step();
        if (stack().size() != 1) {
            ADD_FAILURE() << "F3 left " << stack().size() << " screens";
            return nullptr;
        }
        auto screen = std::dynamic_pointer_cast<TDemoScreen>(stack().back());
        EXPECT_NE(screen, nullptr) << "F3 opened no demo screen";
        Step();
        return screen;
    }
    template <class T>
    std::shared_ptr<T> Open(int number)
    {
        auto demo = std::dynamic_pointer_cast<T>(OpenDemo(number));
        EXPECT_NE(demo, nullptr) << "entry " << number;
        return demo;
    }
    // Clicks "Resume Demo" (the click's update removes the pause screen).
    void Resume()
    {
        ClickAt(kPauseEntryX, kResumeY);
        Step();
    }
    // Clicks "Quit Demo": the demo goes and a new menu is on the stack.
    void QuitDemo()
    {
        ClickAt(kPauseEntryX, kQuitDemoY);
        Step();
    }
    void PressEscape()
    {
        input().HitKey(platform::Key::Escape);
        Step();
    }
    void HitF1()
    {
        input().HitKey(platform::Key::F1);
        Step();
    }
    // A left-button drag: press at one point, move to the other over `steps` updates.
    void PressMouseAt(int x, int y)
    {
        input().MoveMouse(x, y);
        input().PressMouse(platform::MouseButton::Left);
        Step();
    }
    void ReleaseMouse()
    {
        input().ReleaseMouse(platform::MouseButton::Left);
        Step();
    }
    // Holds the key down for `steps` updates, then lets it go.
    void HoldKey(int key, int steps)
    {
        input().PressKey(key);
        Step(steps);
        input().ReleaseKey(key);
    }

    // Draws a frame (as the main loop does, without presenting it) and reads a pixel.
    void DrawFrame()
    {
        g().Clear();
        manager().Draw(1.0f / 60.0f);
    }
    uint32_t Pixel(int x, int y) { return g().ReadPixel(x, y); }
    // The heap allocations made by `count` updates, each followed by a frame: 0 for a steady
    // demo (warm it up first, so that the engine's lists have grown to what its world needs).
    long long AllocationsOfSteadyFrames(int count)
    {
        const long long before = velmoor::test::AllocationCount();
        for (int i = 0; i < count; ++i) {
            Step();
            DrawFrame();
        }
        return velmoor::test::AllocationCount() - before;
    }

    // The window's clear colour, seen wherever nothing is drawn.
    static constexpr uint32_t kBackground = platform::Argb(255, 64, 156, 233);
};

// The position and rotation of every body of a simulator, to see whether anything moved.
struct WorldPose {
    std::vector<float> values;

    static WorldPose Of(const TPhysicsSimulator& physics)
    {
        WorldPose pose;
        for (const std::shared_ptr<TBody>& body : physics.GetBodyList()) {
            const Vector2 p = body->GetPosition();
            pose.values.insert(pose.values.end(), {p.X, p.Y, body->GetRotation()});
        }
        return pose;
    }
    bool operator==(const WorldPose&) const = default;
};

}  // namespace velmoor::demo::test
