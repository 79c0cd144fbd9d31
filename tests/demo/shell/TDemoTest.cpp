// The application object: start, the fixed-step main loop, the frame counter, quitting.
#include <SDL.h>

#include <cstdio>

#include "demo/shell/MainMenuScreen.h"
#include "demo/drawing/TLineBrush.h"
#include "demo/drawing/TWindowContext.h"
#include "demo/shell/TPauseScreen.h"
#include "platform/Font.h"
#include "support/HeapCounter.h"
#include "support/ShellFixture.h"

namespace velmoor::demo::test {
namespace {

using TDemoTest = ShellTest;

TEST_F(TDemoTest, InitOpensOnTheMainMenuWithTheClearColourAndAlphaBlending)
{
    app->Init();
    EXPECT_EQ(TWindowContext::GetWindow().GetTitle(), "Velmoor Physics Demos");
    ASSERT_EQ(stack().size(), 1u);
    EXPECT_NE(Top<MainMenuScreen>(), nullptr);
    EXPECT_EQ(g().GetBlend(), platform::BlendMode::Alpha);
    // Only the clear colour and the frame counter are left once the menu is gone.
    manager().RemoveAll();
    app->Draw();
    EXPECT_EQ(g().ReadPixel(500, 400), platform::Argb(255, 64, 156, 233));
}

// The main loop's passes, counted by a screen alone on the stack.
class MainLoopTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        app->Init();
        manager().RemoveAll();
        probe = std::make_shared<ProbeScreen>("P", log);
        manager().AddScreen(probe);
        app->ResetCurrentTime();
    }

    // Runs one pass after `milliseconds` of real time; returns the fixed steps it took.
    int PassAfter(uint32_t milliseconds)
    {
        clock().Advance(milliseconds);
        const int before = probe->updates;
        app->RunPass();
        return probe->updates - before;
    }

    std::vector<std::string> log;
    std::shared_ptr<ProbeScreen> probe;
};

TEST_F(MainLoopTest, AStallTakesAtMostSixtyStepsWhateverTheAccumulatorHeld)
{
    struct Case {
        float accumulatorInDt;
        uint32_t stall;
        int steps;
    };
    const Case cases[] = {
        {0.0f, 999, 59}, {0.0f, 1000, 60}, {0.0f, 5000, 60}, {0.5f, 5000, 60},
        // A full accumulator plus a clamped second would pay for a 61st step.
        {1.0f, 5000, 60}, {1.0f, 60000, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "accumulator " << c.accumulatorInDt << " dt, stall " << c.stall << " ms");
        app->SetAccumulator(c.accumulatorInDt * app->GetDt());
        EXPECT_EQ(PassAfter(c.stall), c.steps);
        EXPECT_EQ(probe->draws, 1 + static_cast<int>(&c - cases));  // one frame per pass
    }
}

TEST_F(MainLoopTest, StepsOnlyWhenTheAccumulatorExceedsOneSixtiethOfASecond)
{
    EXPECT_FLOAT_EQ(app->GetDt(), 0.016666668f);
    app->SetAccumulator(app->GetDt());
    EXPECT_EQ(PassAfter(0), 0);
    EXPECT_EQ(app->GetAccumulator(), app->GetDt());
    EXPECT_EQ(PassAfter(1), 1);
    EXPECT_NEAR(app->GetAccumulator(), 0.001f, 1e-6f);
    // A clock that went backwards is no time at all.
    app->ResetCurrentTime();
    clock().Set(clock().GetMilliseconds() - 500);
    EXPECT_EQ(PassAfter(0), 0);
}

TEST_F(MainLoopTest, StepsHandTheScreensATenthOfTheRealTimeTheyConsume)
{
    float given = 0.0f;
    class StepLength : public ProbeScreen {
    public:
        using ProbeScreen::ProbeScreen;
        void Update(float dt) override
        {
            ProbeScreen::Update(dt);
            *out = dt;
        }
        float* out = nullptr;
    };
    auto screen = std::make_shared<StepLength>("S", log);
    screen->out = &given;
    manager().AddScreen(screen);
    app->ResetCurrentTime();
    clock().Advance(17);
    app->RunPass();
    EXPECT_EQ(given, 0.01f);
}

// Renders `text` at (50, 50) in white over the clear colour, in a frame of its own.
std::vector<uint32_t> ReferenceText(const char* text)
{
    auto window = platform::Window::OpenHeadless(TDemo::ScreenWidth, TDemo::ScreenHeight, 100);
    platform::Graphics& graphics = window->GetGraphics();
    graphics.SetClearColor(64, 156, 233);
    graphics.Clear();
    graphics.SetColor(255, 255, 255);
    graphics.DrawText(text, 50, 50);
    std::vector<uint32_t> pixels;
    for (int y = 50; y < 66; ++y) {
        for (int x = 50; x < 50 + 8 * 8; ++x) {
            pixels.push_back(graphics.ReadPixel(x, y));
        }
    }
    return pixels;
}

std::vector<uint32_t> FpsArea(platform::Graphics& graphics)
{
    std::vector<uint32_t> pixels;
    for (int y = 50; y < 66; ++y) {
        for (int x = 50; x < 50 + 8 * 8; ++x) {
            pixels.push_back(graphics.ReadPixel(x, y));
        }
    }
    return pixels;
}

TEST_F(MainLoopTest, TheFrameRateShowsZeroUntilTheFirstCountingWindowCloses)
{
    // Presenting paces the headless clock to 10 ms per frame.
    const std::vector<uint32_t> zero = ReferenceText("fps: 0");
    int framesBefore = probe->draws;
    app->RunPass();
    while (app->GetFrameRate() == 0) {
        ASSERT_LT(clock().GetMilliseconds(), 2000u) << "the counting window never closed";
        EXPECT_EQ(FpsArea(g()), zero) << "at " << clock().GetMilliseconds() << " ms";
        framesBefore = probe->draws;
        app->RunPass();
    }
    // The window closed in the first step after 1000 ms, counting the frames drawn until then.
    EXPECT_GT(clock().GetMilliseconds(), 1000u);
    EXPECT_EQ(app->GetFrameRate(), framesBefore);
    char text[32];
    std::snprintf(text, sizeof text, "fps: %d", framesBefore);
    EXPECT_EQ(FpsArea(g()), ReferenceText(text));
}

TEST_F(MainLoopTest, RunReturnsAfterThePassInWhichTheProgramQuit)
{
    probe->onUpdate = [this] {
        if (probe->updates == 3) {
            TDemo::Quit();
        }
    };
    app->Run();
    EXPECT_EQ(probe->updates, 3);
    EXPECT_EQ(TDemo::Running, 0);
    EXPECT_EQ(log.back(), "P.Draw");  // the pass ends with its frame
}

// Frames in steady state allocate nothing: the menu with the about band and a hovered entry, a
// demo beneath its pause screen, a running demo drawing lines.
TEST_F(TDemoTest, SteadyFramesAllocateNothing)
{
    app->Init();
    const auto frames = [this](const char* what) {
        for (int i = 0; i < 5; ++i) {  // warm-up: buffers reach their size
            Step();
            app->Draw();
        }
        const std::size_t before = static_cast<std::size_t>(velmoor::test::AllocationCount());
        for (int i = 0; i < 20; ++i) {
            Step();
            app->Draw();
        }
        EXPECT_EQ(static_cast<std::size_t>(velmoor::test::AllocationCount()) - before, 0u) << what;
    };
    ClickAt(110, 636);  // "About"
    Step();
    input().MoveMouse(150, 278);
    frames("menu and about band");

    class LineDemo : public FakeDemoScreen {
    protected:
        void DrawScene(float dt) override
        {
            FakeDemoScreen::DrawScene(dt);
            line->Draw(Vector2(10, 10), Vector2(300, 200));
        }

    public:
        std::shared_ptr<TLineBrush> line = TLineBrush::Create(2, TColor::Red);
    };
    manager().RemoveAll();
    const auto demo = std::make_shared<LineDemo>();
    manager().AddScreen(demo);
    Step();
    ASSERT_NE(Top<TPauseScreen>(), nullptr);
    input().MoveMouse(130, 184);  // over "Resume Demo"
    frames("paused demo");
    ClickAt(130, 184);
    Step();
    ASSERT_EQ(Top<LineDemo>(), demo);
    frames("running demo");
    EXPECT_GT(demo->steps, 20);
}

// The real window, on SDL's dummy video driver (no display): a close request from the window
// system ends the loop.
TEST(TDemoWindowTest, ClosingTheWindowEndsTheMainLoop)
{
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    StartApplication();
    std::unique_ptr<platform::Window> window;
    try {
        window = platform::Window::Open(TDemo::Title, TDemo::ScreenWidth, TDemo::ScreenHeight, TDemo::RefreshRate);
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no dummy video driver: " << e.what();
    }
    TDemo app(std::move(window));
    app.Init();
    std::vector<std::string> log;
    auto probe = std::make_shared<ProbeScreen>("P", log);
    probe->onUpdate = [&probe] {
        if (probe->updates == 2) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
        if (probe->updates > 500) {
            TDemo::Quit();  // never reached unless the close request was lost
        }
    };
    ScreenManager::Instance().AddScreen(probe);
    app.Run();
    EXPECT_GE(probe->updates, 2);
    EXPECT_LE(probe->updates, 500);
    EXPECT_EQ(TDemo::Running, 0);
    EXPECT_FALSE(TWindowContext::GetWindow().IsHeadless());
}

}  // namespace
}  // namespace velmoor::demo::test
