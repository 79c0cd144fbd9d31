// The screen stack: which screens an update reaches, Escape, covering, pushing and removing
// screens during a pass.
#include "demo/shell/AboutScreen.h"
#include "demo/shell/MainMenuScreen.h"
#include "support/ShellFixture.h"

namespace velmoor::demo::test {
namespace {

// Drives the screen stack one update at a time with probe screens that write what happens to them
// into one shared log. Since the probes share it, the order of its entries shows the order of
// calls across screens, top of the stack first for updates and bottom first for draws. A test
// pushes its screens, clears the log of the loads, steps, and then compares the entries. The last
// test reads the button states that the manager's input holds after each step instead.
class ScreenManagerTest : public ShellTest {
protected:
    std::shared_ptr<ProbeScreen> Push(const std::string& name, int popup)
    {
        auto screen = std::make_shared<ProbeScreen>(name, log, popup);
        manager().AddScreen(screen);
        return screen;
    }
    // The log without draws and loads, since the last call.
    std::vector<std::string> Updates()
    {
        std::vector<std::string> out;
        for (const std::string& entry : log) {
            // Unload entries stay in, because ".Unload" does not contain ".Load"; tests that
            // remove screens rely on that.
            if (entry.find(".Draw") == std::string::npos && entry.find(".Load") == std::string::npos) {
                out.push_back(entry);
            }
        }
        log.clear();
        return out;
    }

    std::vector<std::string> log;
};

TEST_F(ScreenManagerTest, UpdatesGoDownThroughPopupsAndMarkTheScreensBelowCovered)
{
    using Log = std::vector<std::string>;
    struct Case {
        int popups[3];  // bottom A, B, top C
        Log updated;
        int covered[3];  // what A, B, C saw when updated (-1: not updated)
    };
    // An update goes on below a screen only if that screen is a popup. In {0, 0, 1}, C lets it
    // through to B, which sees itself covered, and B stops it, so A stays at -1. A popup under a
    // non-popup changes nothing, as {0, 1, 0} shows, and the flag of the bottom screen never
    // matters.
    const Case cases[] = {
        {{0, 0, 0}, Log{"C.Update"}, {-1, -1, 0}},
        {{0, 0, 1}, Log{"C.Update", "B.Update"}, {-1, 1, 0}},
        {{0, 1, 1}, Log{"C.Update", "B.Update", "A.Update"}, {1, 1, 0}},
        {{1, 1, 1}, Log{"C.Update", "B.Update", "A.Update"}, {1, 1, 0}},
        {{0, 1, 0}, Log{"C.Update"}, {-1, -1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "popups " << c.popups[0] << c.popups[1] << c.popups[2]);
        manager().RemoveAll();
        const std::shared_ptr<ProbeScreen> screens[] = {Push("A", c.popups[0]), Push("B", c.popups[1]),
                                                        Push("C", c.popups[2])};
        // Drops the unloads of the previous case's screens too, which Updates() would otherwise
        // return.
        log.clear();
        Step();
        EXPECT_EQ(Updates(), c.updated);
        for (int i = 0; i < 3; ++i) {
            if (c.covered[i] < 0) {
                EXPECT_TRUE(screens[i]->coveredSeen.empty());
            } else {
                // A vector of one value also checks that the screen was updated exactly once.
                EXPECT_EQ(screens[i]->coveredSeen, std::vector<int>{c.covered[i]});
            }
        }
        // Every screen is drawn, bottom first, covered or not.
        app->Draw();
        EXPECT_EQ(log, (Log{"A.Draw", "B.Draw", "C.Draw"}));
        log.clear();
    }
}

TEST_F(ScreenManagerTest, EscapeReachesEveryScreenUpdatedInThePassAfterItsUpdate)
{
    Push("A", 0);
    Push("B", 0);
    Push("C", 1);
    log.clear();
    input().HitKey(platform::Key::Escape);
    input().HitKey(platform::Key::Escape);  // hits are counted; one delivery per screen
    Step();
    // Each screen gets its Escape before the next one down is updated. A is missing because B is
    // no popup and ends the pass.
    EXPECT_EQ(Updates(), (std::vector<std::string>{"C.Update", "C.Escape", "B.Update", "B.Escape"}));
    // The hit was consumed by that update.
    Step();
    EXPECT_EQ(Updates(), (std::vector<std::string>{"C.Update", "B.Update"}));
}

TEST_F(ScreenManagerTest, EscapeWithTheAboutBandOpenClosesItAndQuitsInTheSamePass)
{
    app->Init();
    const auto menu = Top<MainMenuScreen>();
    ClickAt(110, 636);  // "About"
    Step();
    ASSERT_NE(Top<AboutScreen>(), nullptr);
    // A single hit has to serve both the band and the quit, as no further key is sent before the
    // checks.
    input().HitKey(platform::Key::Escape);
    Step();
    EXPECT_EQ(TDemo::Running, 0);
    ASSERT_EQ(stack().size(), 1u);
    EXPECT_EQ(stack().back(), menu);
}

TEST_F(ScreenManagerTest, AScreenPushedDuringAnUpdateIsDrawnInThatFrameAndUpdatedFromTheNext)
{
    const auto a = Push("A", 0);
    a->onUpdate = [this] {
        // The probe logs its update before it calls onUpdate, so on the cleared log the size is 1
        // in A's first update, and B is pushed once.
        if (log.size() == 1) {
            Push("B", 0);
        }
    };
    log.clear();
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"A.Update", "B.Load"}));
    log.clear();
    app->Draw();
    EXPECT_EQ(log, (std::vector<std::string>{"A.Draw", "B.Draw"}));
    log.clear();
    Step();
    // B is no popup, so from now on A is covered and no longer updated.
    EXPECT_EQ(Updates(), std::vector<std::string>{"B.Update"});
}

TEST_F(ScreenManagerTest, AScreenRemovedDuringThePassIsStillVisited)
{
    Push("A", 0);
    const auto b = Push("B", 1);
    const auto c = Push("C", 1);
    c->onUpdate = [&b] { b->ExitScreen(); };
    log.clear();
    Step();
    // B leaves the stack at once, hence its unload ahead of its own update, yet the running pass
    // still visits it and goes on through it to A.
    EXPECT_EQ(Updates(), (std::vector<std::string>{"C.Update", "B.Unload", "B.Update", "A.Update"}));
    EXPECT_EQ(stack().size(), 2u);
}

TEST_F(ScreenManagerTest, RemovingUnloadsOnceAndRemoveAllGoesBottomToTop)
{
    const auto a = Push("A", 0);
    const auto b = Push("B", 0);
    const auto c = Push("C", 0);
    EXPECT_EQ(log, (std::vector<std::string>{"A.Load", "B.Load", "C.Load"}));
    log.clear();
    b->ExitScreen();
    b->ExitScreen();  // no longer on the stack: nothing happens
    EXPECT_EQ(log, std::vector<std::string>{"B.Unload"});
    EXPECT_EQ(stack(), (std::vector<std::shared_ptr<TScreen>>{a, c}));
    log.clear();
    manager().RemoveAll();
    // B is not unloaded a second time, as it had already left the stack.
    EXPECT_EQ(log, (std::vector<std::string>{"A.Unload", "C.Unload"}));
    EXPECT_TRUE(stack().empty());
    // An empty stack updates and draws nothing.
    Step();
    app->Draw();
}

TEST_F(ScreenManagerTest, TheInputShiftsTheButtonsAndCountsTheHitsOfEachPoll)
{
    const std::shared_ptr<TInput>& buttons = manager().GetInput();
    input().PressMouse(platform::MouseButton::Left);
    // A click is down and up again between two polls: the button reads 0 afterwards, and only the
    // hit count tells that it happened.
    input().ClickMouse(platform::MouseButton::Right);
    Step();
    EXPECT_EQ(buttons->CurrentLeftMouse, 1);
    EXPECT_EQ(buttons->CurrentMouseLeftHit, 1);
    EXPECT_EQ(buttons->CurrentRightMouse, 0);
    EXPECT_EQ(buttons->CurrentMouseRightHit, 1);
    EXPECT_EQ(buttons->LastLeftMouse, 0);
    // Each poll moves the current values to the last ones first, so the right hit of 1 turns up as
    // LastMouseRightHit while the current count starts again at 0.
    Step();  // held: down, but no new hit
    EXPECT_EQ(buttons->LastLeftMouse, 1);
    EXPECT_EQ(buttons->CurrentLeftMouse, 1);
    EXPECT_EQ(buttons->LastMouseLeftHit, 1);
    EXPECT_EQ(buttons->CurrentMouseLeftHit, 0);
    EXPECT_EQ(buttons->LastMouseRightHit, 1);
    EXPECT_EQ(buttons->CurrentMouseRightHit, 0);
    input().ReleaseMouse(platform::MouseButton::Left);
    Step();
    // Last 1 with current 0 marks the one poll in which a release shows.
    EXPECT_EQ(buttons->LastLeftMouse, 1);
    EXPECT_EQ(buttons->CurrentLeftMouse, 0);
}

}  // namespace
}  // namespace velmoor::demo::test
