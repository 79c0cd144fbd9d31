// The main menu, its entries, the about band and the pause screen, driven through the screen
// stack with injected mouse and keys.
#include "demo/shell/AboutScreen.h"
#include "demo/drawing/TWindowContext.h"
#include "demo/shell/MainMenuScreen.h"
#include "demo/shell/MenuEntry.h"
#include "demo/shell/TPauseScreen.h"
#include "engine/simulator/TPhysicsSimulator.h"
#include "support/ShellFixture.h"

namespace velmoor::demo::test {
namespace {

// Screen positions inside the entries (the texts start at x = 100; rows are 30 pixels apart).
constexpr int kEntryX = 110;
int EntryY(int id) { return 240 + 30 * (id - 1) + 8; }
constexpr int kCloseX = 500;  // "Close" on the about band: x 492..532, y 175..191
constexpr int kCloseY = 180;
constexpr int kResumeX = 130;  // "Resume Demo" at (117.4, 176.8), "Quit Demo" at (117.4, 276.8)
constexpr int kResumeY = 184;
constexpr int kQuitDemoY = 284;

TEST(MenuEntryTest, HighlightsInsideTheTextBoxWidenedBySixPixels)
{
    // "Quit" at (100, 240): 32 x 16 pixels, so the mouse must lie strictly inside (94..138, 234..262).
    struct Case {
        int x, y;
        int highlighted;
    };
    const Case cases[] = {
        {95, 235, 1}, {137, 261, 1}, {120, 248, 1}, {94, 248, 0}, {138, 248, 0},
        {120, 234, 0}, {120, 262, 0}, {0, 0, 0},
    };
    StartApplication();
    TDemo app(platform::Window::OpenHeadless(64, 64, 100));
    const auto entry = MenuEntry::Create(15, "Quit", 100, 240);
    EXPECT_EQ(platform::Graphics::TextWidth("Quit"), 32);
    EXPECT_EQ(platform::Graphics::TextHeight("Quit"), 16);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mouse at " << c.x << ", " << c.y);
        TWindowContext::GetInput().MoveMouse(c.x, c.y);
        entry->Update(1);
        EXPECT_EQ(entry->IsHighlighted(), c.highlighted);
        EXPECT_EQ(entry->WasClicked(), c.highlighted);
        EXPECT_EQ(entry->WasClicked(), 0);  // each click is reported once
    }
    // Hovering without a click is not a click.
    TWindowContext::GetInput().MoveMouse(120, 248);
    entry->Update(0);
    EXPECT_EQ(entry->IsHighlighted(), 1);
    EXPECT_EQ(entry->WasClicked(), 0);
}

class MenuTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        app->Init();
        menu = Top<MainMenuScreen>();
        ASSERT_NE(menu, nullptr);
    }
    // Makes the menu open screens through `factory` instead of the real demo screens.
    void UseFactory(std::function<std::shared_ptr<TScreen>(int32_t)> factory) { menu->SetScreenFactory(std::move(factory)); }
    void ClickEntry(int id)
    {
        ClickAt(kEntryX, EntryY(id));
        Step();
    }

    std::shared_ptr<MainMenuScreen> menu;
};

TEST_F(MenuTest, ListsTheFifteenEntries)
{
    const auto& entries = menu->GetEntries();
    ASSERT_EQ(entries.size(), 15u);
    EXPECT_EQ(entries[0]->GetDisplayName(), "   1 - Basic Geometry");
    EXPECT_EQ(entries[7]->GetDisplayName(), "   8 - Broad Phase Collision Stress Test");
    EXPECT_EQ(entries[12]->GetDisplayName(), "   13 - Collision Event Handling");
    EXPECT_EQ(entries[13]->GetDisplayName(), "About");
    EXPECT_EQ(entries[14]->GetDisplayName(), "Quit");
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i]->GetId(), static_cast<int>(i) + 1);
        EXPECT_EQ(entries[i]->_x, 100.0f);
        EXPECT_EQ(entries[i]->_y, 240.0f + 30.0f * static_cast<float>(i));
    }
}

TEST_F(MenuTest, AClickFiresItsEntryOnceEvenWhileTheButtonIsHeld)
{
    std::vector<int32_t> requested;
    UseFactory([&requested](int32_t number) -> std::shared_ptr<TScreen> {
        requested.push_back(number);
        return nullptr;
    });
    input().MoveMouse(kEntryX, EntryY(5));
    input().PressMouse(platform::MouseButton::Left);
    Step(5);
    EXPECT_EQ(requested, std::vector<int32_t>{5});
    input().ReleaseMouse(platform::MouseButton::Left);
    ClickEntry(2);
    EXPECT_EQ(requested, (std::vector<int32_t>{5, 2}));
}

TEST_F(MenuTest, DemoEntriesWithoutADemoScreenAndF3DoNothing)
{
    UseFactory([](int32_t) { return std::shared_ptr<TScreen>(); });
    for (int id = 1; id <= 13; ++id) {
        ClickEntry(id);
        ASSERT_EQ(stack().size(), 1u) << "entry " << id;
        EXPECT_EQ(stack().back(), menu);
    }
    input().HitKey(platform::Key::F3);
    Step();
    EXPECT_EQ(stack(), std::vector<std::shared_ptr<TScreen>>{menu});
    EXPECT_EQ(TDemo::Running, 1);
    app->Draw();
}

TEST_F(MenuTest, AboutOpensOneBandAtATime)
{
    ClickEntry(14);
    const auto about = Top<AboutScreen>();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->IsPopUp(), 1);
    EXPECT_EQ(menu->about, about);
    Step();
    EXPECT_EQ(menu->GetCovered(), 1);  // the menu is still updated, beneath the popup
    ClickEntry(14);
    EXPECT_EQ(stack(), (std::vector<std::shared_ptr<TScreen>>{menu, about}));
    ClickAt(kCloseX, kCloseY);
    Step();
    EXPECT_EQ(stack(), std::vector<std::shared_ptr<TScreen>>{menu});
    Step();
    EXPECT_EQ(menu->GetCovered(), 0);
    ClickEntry(14);
    ASSERT_EQ(stack().size(), 2u);
    EXPECT_NE(Top<AboutScreen>(), about);
}

TEST_F(MenuTest, TheAboutBandOpensOverFiftyUpdatesThenShowsItsText)
{
    ClickEntry(14);
    const auto about = Top<AboutScreen>();
    ASSERT_NE(about, nullptr);
    float previous = about->GetHeight();
    for (int update = 1; update <= 50; ++update) {
        Step();
        EXPECT_GT(about->GetHeight(), previous) << "update " << update;
        previous = about->GetHeight();
        if (update == 25) {
            EXPECT_NEAR(about->GetHeight(), 50.0f, 1e-3f);
        }
        if (update < 50) {
            EXPECT_LT(about->GetTime(), 1.0f);
        }
    }
    EXPECT_EQ(about->GetTime(), 1.0f);
    EXPECT_EQ(about->GetHeight(), 100.0f);
    Step();
    EXPECT_EQ(about->GetHeight(), 100.0f);
}

TEST_F(MenuTest, CloseReactsBeforeTheBandIsOpen)
{
    ClickEntry(14);
    ClickAt(kCloseX, kCloseY);
    Step();
    EXPECT_EQ(stack(), std::vector<std::shared_ptr<TScreen>>{menu});
}

TEST_F(MenuTest, ADemoEntryOpensTheDemoClosesTheBandAndLeavesTheMenu)
{
    std::shared_ptr<FakeDemoScreen> demo;
    UseFactory([&demo](int32_t number) -> std::shared_ptr<TScreen> {
        if (number != 3) {
            return nullptr;
        }
        demo = std::make_shared<FakeDemoScreen>();
        return demo;
    });
    ClickEntry(14);
    ASSERT_NE(Top<AboutScreen>(), nullptr);
    ClickEntry(3);
    ASSERT_NE(demo, nullptr);
    EXPECT_EQ(demo->loads, 1);
    EXPECT_EQ(stack(), std::vector<std::shared_ptr<TScreen>>{demo});
}

TEST_F(MenuTest, QuitEndsTheProgramAndRemovesTheMenu)
{
    ClickEntry(14);
    ClickEntry(15);
    EXPECT_EQ(TDemo::Running, 0);
    EXPECT_TRUE(stack().empty());
    app->Draw();
    EXPECT_EQ(g().ReadPixel(500, 400), platform::Argb(255, 64, 156, 233));
}

TEST_F(MenuTest, EscapeQuits)
{
    input().HitKey(platform::Key::Escape);
    Step();
    EXPECT_EQ(TDemo::Running, 0);
}

// A demo opened from the menu, with its pause screen.
class PauseTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        OpenDemo();
    }
    // Opens a new fake demo from the menu on top, and runs its first update.
    void OpenDemo()
    {
        menu = Top<MainMenuScreen>();
        ASSERT_NE(menu, nullptr);
        UseFactory([this](int32_t) -> std::shared_ptr<TScreen> {
            demo = std::make_shared<FakeDemoScreen>();
            return demo;
        });
        ClickEntry(1);
        ASSERT_NE(demo, nullptr);
        Step();  // the demo's first update
        pause = Top<TPauseScreen>();
        ASSERT_NE(pause, nullptr);
    }

    std::shared_ptr<FakeDemoScreen> demo;
    std::shared_ptr<TPauseScreen> pause;
};

TEST_F(PauseTest, EveryDemoOpensPausedBehindItsTitleAndDescription)
{
    EXPECT_EQ(stack(), (std::vector<std::shared_ptr<TScreen>>{demo, pause}));
    EXPECT_EQ(demo->steps, 1);  // stepped once behind the pause screen
    EXPECT_EQ(pause->GetTitle(), "Fake Demo");
    EXPECT_EQ(pause->GetDetails()->GetLines(), (std::vector<std::string>{"A demo without bodies.", "", "Keyboard:"}));
    EXPECT_EQ(pause->IsPopUp(), 0);
    const auto& menu = pause->GetMenu();
    ASSERT_EQ(menu.size(), 2u);
    EXPECT_EQ(menu[0]->GetDisplayName(), "Resume Demo");
    EXPECT_EQ(menu[1]->GetDisplayName(), "Quit Demo");
    // In the left quarter of the panel (x 102.4 .. 307.2).
    EXPECT_FLOAT_EQ(menu[0]->_x, 117.4f);
    EXPECT_FLOAT_EQ(menu[0]->_y, 176.8f);
    EXPECT_FLOAT_EQ(menu[1]->_y, 276.8f);
}

TEST_F(PauseTest, TheDemoIsFrozenButDrawnBeneathThePauseScreen)
{
    Step(10);
    EXPECT_EQ(demo->steps, 1);
    const int drawn = demo->scenesDrawn;
    app->Draw();
    EXPECT_EQ(demo->scenesDrawn, drawn + 1);
    // The panel darkens the demo's white: 130/255 black on the left quarter, 160/255 more on the rest.
    EXPECT_EQ(g().ReadPixel(20, 20), platform::Argb(255, 255, 255, 255));
    EXPECT_EQ(platform::RedOf(g().ReadPixel(110, 600)), 125u);
    EXPECT_NEAR(static_cast<int>(platform::RedOf(g().ReadPixel(900, 600))), 47, 1);
}

TEST_F(PauseTest, ResumeDemoLetsTheDemoRunAgain)
{
    ClickAt(kResumeX, kResumeY);
    Step();
    EXPECT_EQ(stack(), std::vector<std::shared_ptr<TScreen>>{demo});
    EXPECT_EQ(demo->steps, 1);
    Step();
    EXPECT_EQ(demo->steps, 2);
    // Escape in the demo pauses it again.
    input().HitKey(platform::Key::Escape);
    Step();
    EXPECT_EQ(demo->steps, 3);
    ASSERT_EQ(stack().size(), 2u);
    EXPECT_NE(Top<TPauseScreen>(), nullptr);
    EXPECT_NE(Top<TPauseScreen>(), pause);
}

// After the step that leaves the pause screen: a fresh menu alone, the demo unloaded once.
void ExpectFreshMenu(PauseTest& test, const std::shared_ptr<MainMenuScreen>& oldMenu, const FakeDemoScreen& demo)
{
    EXPECT_EQ(demo.unloads, 1);
    ASSERT_EQ(ScreenManager::Instance().GetScreens().size(), 1u);
    const auto fresh = std::dynamic_pointer_cast<MainMenuScreen>(ScreenManager::Instance().GetScreens().back());
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, oldMenu);
    EXPECT_EQ(fresh->GetEntries().size(), 15u);
    EXPECT_EQ(TDemo::Running, 1);
    (void)test;
}

TEST_F(PauseTest, QuitDemoReturnsToAFreshMenuUnloadingTheDemoOnce)
{
    ClickAt(kResumeX, kQuitDemoY);
    Step();
    ExpectFreshMenu(*this, menu, *demo);
    Step();
    EXPECT_EQ(demo->unloads, 1);
}

TEST_F(PauseTest, EscapeReturnsToAFreshMenuUnloadingTheDemoOnce)
{
    input().HitKey(platform::Key::Escape);
    Step();
    ExpectFreshMenu(*this, menu, *demo);
    // Escape and a click on "Quit Demo" in the same update still unload the demo once.
    OpenDemo();
    ClickAt(kResumeX, kQuitDemoY);
    input().HitKey(platform::Key::Escape);
    Step();
    EXPECT_EQ(demo->unloads, 1);
    ASSERT_EQ(stack().size(), 1u);
    EXPECT_NE(Top<MainMenuScreen>(), nullptr);
}

TEST_F(PauseTest, F1TogglesTheDebugViewOnceAtTheDemosNextUpdate)
{
    ASSERT_NE(demo->physics, nullptr);
    EXPECT_EQ(demo->physics->EnableDiagnostics, 0);
    // Pressed twice while paused: counted, and seen once the demo runs again.
    input().HitKey(platform::Key::F1);
    input().HitKey(platform::Key::F1);
    Step();
    EXPECT_EQ(demo->physics->EnableDiagnostics, 0);
    ClickAt(kResumeX, kResumeY);
    Step();
    Step();
    EXPECT_EQ(demo->physics->EnableDiagnostics, 1);
    Step();
    EXPECT_EQ(demo->physics->EnableDiagnostics, 1);
    input().HitKey(platform::Key::F1);
    Step();
    EXPECT_EQ(demo->physics->EnableDiagnostics, 0);
}

// The click that opens a screen is spent: the pause overlay's "Quit Demo" lies under the menu
// entry of Demo 2, and does not light up or act while the pointer rests where that click was;
// the press that resumes a demo, held on, grabs nothing in it.
TEST_F(MenuTest, TheClickThatOpensAScreenDoesNotActOnIt)
{
    std::shared_ptr<FakeDemoScreen> demo;
    UseFactory([&demo](int32_t) -> std::shared_ptr<TScreen> {
        demo = std::make_shared<FakeDemoScreen>();
        return demo;
    });
    const std::shared_ptr<TInput>& buttons = ScreenManager::Instance().GetInput();
    ClickAt(150, 280);  // on entry 2, and on the spot of "Quit Demo"
    Step(3);            // the demo opens, pushes its pause screen, which then updates
    const auto pause = Top<TPauseScreen>();
    ASSERT_NE(pause, nullptr);
    const MenuEntry& quitDemo = *pause->GetMenu().at(1);
    EXPECT_EQ(quitDemo.IsHighlighted(), 0);
    input().MoveMouse(151, 280);
    Step();
    EXPECT_EQ(quitDemo.IsHighlighted(), 1);  // a move ends it
    ASSERT_EQ(Top<TPauseScreen>(), pause);

    // "Resume Demo" pressed and held: the demo runs, and sees the button up until it is pressed anew.
    input().MoveMouse(kResumeX, kResumeY);
    input().PressMouse(platform::MouseButton::Left);
    Step();
    ASSERT_EQ(Top<FakeDemoScreen>(), demo);
    input().MoveMouse(300, 400);
    Step(2);
    EXPECT_EQ(buttons->CurrentLeftMouse, 0);
    input().ReleaseMouse(platform::MouseButton::Left);
    Step();
    input().PressMouse(platform::MouseButton::Left);
    Step();
    EXPECT_EQ(buttons->CurrentLeftMouse, 1);
    EXPECT_EQ(buttons->CurrentMouseLeftHit, 1);

    // A new press on the spot of a spent one counts: back on the menu, the same entry again.
    input().ReleaseMouse(platform::MouseButton::Left);
    input().HitKey(platform::Key::Escape);
    Step();
    ClickAt(kResumeX, kQuitDemoY);
    Step();
    ASSERT_NE(Top<MainMenuScreen>(), nullptr);
    menu = Top<MainMenuScreen>();
    UseFactory([&demo](int32_t) -> std::shared_ptr<TScreen> {
        demo = std::make_shared<FakeDemoScreen>();
        return demo;
    });
    input().ClickMouse(platform::MouseButton::Left);
    Step();
    EXPECT_EQ(Top<FakeDemoScreen>(), demo);
}

// The screen that took a click is not the one it opened: the menu under the about band keeps
// "About" lit under the resting pointer.
TEST_F(MenuTest, TheScreenThatTookTheClickKeepsItsEntryLit)
{
    ClickEntry(14);
    Step();
    ASSERT_EQ(stack().size(), 2u);
    EXPECT_EQ(menu->GetEntries().at(13)->IsHighlighted(), 1);
}

}  // namespace
}  // namespace velmoor::demo::test
