// A run of the real window recorded through its event path, replayed by the headless runner:
// the replay reaches the same world at every step the recorded run was looked at.
#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>

#include "demo/app/DemoApplication.h"
#include "demo/app/TRunRecorder.h"
#include "demo/app/WorldFingerprint.h"
#include "demo/drawing/TWindowContext.h"
#include "demo/shell/TDemo.h"
#include "engine/dynamics/TBody.h"
#include "engine/simulator/TPhysicsSimulator.h"
#include "engine/simulator/WorldFingerprint.h"
#include "platform/Input.h"
#include "platform/Window.h"
#include "tools/shot/ShotScript.h"

namespace velmoor::shot {
namespace {

void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

void PushKey(SDL_Keycode key, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    Push(event);
}

void PushMove(int x, int y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    Push(event);
}

void PushButton(int x, int y, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    Push(event);
}

// The first body that moves: where the drag grabs the world.
Vector2 FirstMovingBody()
{
    for (const std::shared_ptr<TBody>& body : demo::FindShownWorld()->GetBodyList()) {
        if (body->IsStatic() == 0) {
            return body->GetPosition();
        }
    }
    return Vector2(512, 384);
}

TEST(RecordReplayTest, ARecordedWindowRunReplaysHeadlessToTheSameWorldStepForStep)
{
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    demo::StartApplication();
    std::unique_ptr<platform::Window> window;
    try {
        window = platform::Window::Open(demo::TDemo::Title, demo::TDemo::ScreenWidth, demo::TDemo::ScreenHeight,
                                        demo::TDemo::RefreshRate);
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no dummy video driver: " << e.what();
    }
    const std::string path = testing::TempDir() + "velmoor-record-" + std::to_string(::getpid()) + ".txt";

    // The user's session, pass by pass of the main loop: Demo 2 from the menu, resumed, the
    // agent driven with held and hit keys, F1, a body dragged across the screen, a pause.
    std::map<int32_t, uint64_t> recordedWorlds;  // step -> world, after the passes
    std::string recordedScript;
    {
        const std::unique_ptr<demo::TDemo> app = demo::CreateApplication(std::move(window));
        app->Init();
        const demo::TRunRecorder recorder(*app, demo::TWindowContext::GetInput());
        Vector2 grab;
        const std::map<int, std::function<void()>> session = {
            {2, [] { PushMove(60, 40); PushMove(110, 278); PushButton(110, 278, true); PushButton(110, 278, false); }},
            {8, [] { PushMove(130, 184); PushButton(130, 184, true); PushButton(130, 184, false); }},
            {12, [] { PushKey(SDLK_d, true); PushKey(SDLK_LEFT, true); }},
            {13, [] { PushKey(SDLK_q, true); PushKey(SDLK_q, false); }},  // a key the program does not read
            {16, [] { PushKey(SDLK_LEFT, false); PushKey(SDLK_w, true); PushKey(SDLK_w, false); }},
            {30, [] { PushKey(SDLK_d, false); PushKey(SDLK_F1, true); }},
            {31, [] { PushKey(SDLK_F1, false); }},
            {34, [&grab] { grab = FirstMovingBody(); PushMove(int(grab.X), int(grab.Y)); }},
            {35, [&grab] { PushButton(int(grab.X), int(grab.Y), true); }},
            {36, [&grab] { PushMove(int(grab.X) + 30, int(grab.Y) - 20); }},
            {40, [&grab] { PushMove(int(grab.X) + 90, int(grab.Y) - 60); PushMove(int(grab.X) + 120, int(grab.Y) - 80); }},
            {52, [&grab] { PushButton(int(grab.X) + 120, int(grab.Y) - 80, false); PushKey(SDLK_a, true); }},
            {70, [] { PushKey(SDLK_ESCAPE, true); PushKey(SDLK_ESCAPE, false); }},
        };
        app->ResetCurrentTime();
        for (int pass = 1; pass <= 76; ++pass) {
            if (const auto events = session.find(pass); events != session.end()) {
                events->second();
            }
            // Passes of none, one and several fixed steps, as fast frames and stalls give them
            // (the events of a pass without a step are first seen by the next pass's step).
            constexpr int kStepsOfPass[] = {0, 1, 3, 1};
            app->SetAccumulator(static_cast<float>(kStepsOfPass[pass % 4]) * app->GetDt() - 0.001f);
            app->RunPass();
            ASSERT_EQ(demo::TDemo::Running, 1) << "pass " << pass;
            if (const TPhysicsSimulator* world = demo::FindShownWorld()) {
                recordedWorlds[app->GetStepCount()] = velmoor::WorldFingerprint(*world);
            }
        }
        ASSERT_NE(demo::FindShownWorld(), nullptr);
        recordedScript = recorder.GetScript();
        std::ofstream(path) << recordedScript;
    }
    ASSERT_GT(recordedWorlds.size(), 30u) << recordedScript;
    for (const char* action : {":move:", ":down\n", ":up\n", ":hold:D:", ":hold:LEFT:", ":key:W\n", ":F1",
                               ":hold:A:", ":key:ESCAPE\n", ":wait\n", "# the world after step"}) {
        EXPECT_NE(recordedScript.find(action), std::string::npos) << action << " in\n" << recordedScript;
    }
    EXPECT_EQ(recordedScript.find(":Q"), std::string::npos);

    std::map<int32_t, uint64_t> replayedWorlds;
    std::ostringstream out;
    std::ostringstream err;
    const int code = RunShotScript(ParseShotArguments({"--script", path}), out, err,
                                   [&](int32_t step, platform::Graphics&) {
                                       if (const TPhysicsSimulator* world = demo::FindShownWorld()) {
                                           replayedWorlds[step] = velmoor::WorldFingerprint(*world);
                                       }
                                   });
    EXPECT_EQ(code, 0) << err.str();
    const int32_t lastStep = recordedWorlds.rbegin()->first;
    EXPECT_EQ(replayedWorlds.rbegin()->first, lastStep);
    for (const auto& [step, hash] : recordedWorlds) {
        ASSERT_TRUE(replayedWorlds.count(step)) << "step " << step;
        ASSERT_EQ(replayedWorlds[step], hash) << "the replay parts from the run at step " << step;
    }
    // The replay ends on the fingerprint the recording ends with.
    const std::string recordedEnd = recordedScript.substr(recordedScript.rfind("# ") + 2);
    EXPECT_NE(out.str().find("velmoor-shot: " + recordedEnd), std::string::npos) << out.str() << recordedEnd;

    // The keys and the drag made the difference: without them the same steps end elsewhere.
    std::istringstream lines(recordedScript);
    std::ostringstream undriven;
    int clicks = 0;
    for (std::string line; std::getline(lines, line);) {
        const bool drag = (line.ends_with(":down") && ++clicks > 2) || (line.ends_with(":up") && clicks > 2);
        if (!drag && line.find(":hold:") == std::string::npos && line.find(":key:") == std::string::npos) {
            undriven << line << "\n";
        }
    }
    std::ofstream(path) << undriven.str();
    std::ostringstream undrivenOut;
    EXPECT_EQ(RunShotScript(ParseShotArguments({"--script", path}), undrivenOut, err), 0);
    std::remove(path.c_str());
    EXPECT_NE(undrivenOut.str().find("the world after step " + std::to_string(lastStep)), std::string::npos);
    EXPECT_EQ(undrivenOut.str().find(recordedEnd), std::string::npos) << undrivenOut.str();
}

// A run ended the ordinary way, on the menu (Escape or "Quit" there), names the world it left
// last, as that world was when its demo was left: the recording ends with it, and so does the
// replay's report, also when the pass that quit took further steps.
TEST(RecordReplayTest, ARunEndedOnTheMenuNamesTheLastWorldItLeftAndTheReplayAgrees)
{
    namespace Key = platform::Key;
    struct Action {
        int x = -1, y = -1;  // a click there, unless -1
        int key = -1;        // a key hit, unless -1
        int holdD = 0;       // passes D is held down through
        bool leavesDemo = false;
    };
    const Action demo2{110, 278}, demo4{110, 338}, resume{130, 184}, quitDemo{130, 284, -1, 0, true};
    const Action escape{-1, -1, Key::Escape}, leaveByEscape{-1, -1, Key::Escape, 0, true}, drive{-1, -1, -1, 12};
    const Action quitEntry{110, 668};
    const struct {
        const char* name;
        std::vector<Action> session;
    } cases[] = {
        {"Escape on the menu", {demo2, resume, drive, escape, leaveByEscape, escape}},
        {"Quit on the menu", {demo2, resume, drive, escape, quitDemo, quitEntry}},
        {"the second of two demos", {demo2, resume, drive, escape, quitDemo, demo4, resume, drive, escape, quitDemo, quitEntry}},
    };
    const std::string path = testing::TempDir() + "velmoor-record-menu-" + std::to_string(::getpid()) + ".txt";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        demo::StartApplication();
        std::string script;
        uint64_t leftWorld = 0;
        int32_t leftAt = 0;
        {
            const std::unique_ptr<demo::TDemo> app = demo::CreateApplication(platform::Window::OpenHeadless(
                demo::TDemo::ScreenWidth, demo::TDemo::ScreenHeight, demo::TDemo::RefreshRate));
            app->Init();
            platform::Input& input = demo::TWindowContext::GetInput();
            const demo::TRunRecorder recorder(*app, input);
            // Three steps a pass, as after a stall: the pass that quits takes two steps more.
            const auto pass = [&] {
                app->SetAccumulator(3.0f * app->GetDt() + 0.001f);
                app->RunPass();
            };
            for (const Action& action : c.session) {
                if (action.leavesDemo) {
                    const TPhysicsSimulator* world = demo::FindShownWorld();
                    ASSERT_NE(world, nullptr);
                    leftWorld = velmoor::WorldFingerprint(*world);
                    leftAt = app->GetStepCount() + 1;
                }
                if (action.x >= 0) {
                    input.MoveMouse(action.x, action.y);
                    input.ClickMouse(platform::MouseButton::Left);
                }
                if (action.key >= 0) {
                    input.HitKey(action.key);
                }
                if (action.holdD > 0) {
                    input.PressKey(Key::D);
                    for (int i = 0; i < action.holdD; ++i) {
                        pass();
                    }
                    input.ReleaseKey(Key::D);
                }
                pass();
            }
            ASSERT_EQ(demo::TDemo::Running, 0);
            EXPECT_EQ(app->GetQuitStep() + 2, app->GetStepCount());
            script = recorder.GetScript();
            std::ofstream(path) << script;
        }
        char expected[160];
        std::snprintf(expected, sizeof expected, "the last one, left at step %d: fingerprint %016llx (", leftAt,
                      static_cast<unsigned long long>(leftWorld));
        const std::string recordedEnd = script.substr(script.rfind("# ") + 2);
        EXPECT_TRUE(recordedEnd.starts_with("no world after step ")) << recordedEnd;
        EXPECT_NE(recordedEnd.find(expected), std::string::npos) << recordedEnd << "expected " << expected;

        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(RunShotScript(ParseShotArguments({"--script", path}), out, err), 0) << err.str();
        EXPECT_NE(out.str().find("velmoor-shot: " + recordedEnd), std::string::npos) << out.str() << script;
    }
    std::remove(path.c_str());
}

}  // namespace
}  // namespace velmoor::shot
