// The demo program in a browser page. The page's script (web/page.js) starts the application on
// the page's canvas and calls one pass of the desktop's main loop (TDemo::RunPass: the same
// accumulator of real time, the same one-second clamp, the same fixed steps) per animation frame;
// its event handlers feed the input here. It can also play a script in velmoor-shot's syntax
// step by step (ShotRunner: a virtual clock, 1/60 s a step), for tests that compare the frames
// with velmoor-shot's.
#include <emscripten.h>

#include <cstdio>
#include <exception>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "demo/app/DemoApplication.h"
#include "demo/app/WorldFingerprint.h"
#include "demo/drawing/TWindowContext.h"
#include "demo/shell/ScreenManager.h"
#include "demo/shell/TDemo.h"
#include "platform/Input.h"
#include "platform/web/DomKeyMap.h"
#include "tools/shot/ShotScript.h"

namespace {

using velmoor::demo::TDemo;
using velmoor::demo::TWindowContext;

// What the page runs: the program on the real clock, or a scripted run; at most one at a time.
struct Page {
    std::unique_ptr<TDemo> application;
    std::unique_ptr<velmoor::shot::ShotRunner> runner;
    std::ostringstream runnerOut;
    std::string text;  // the last text handed to the page (kept alive for its pointer)
};

Page& ThePage()
{
    static Page page;
    return page;
}

void StopAll()
{
    Page& page = ThePage();
    page.runner.reset();
    page.application.reset();
}

const char* Hand(std::string text)
{
    ThePage().text = std::move(text);
    return ThePage().text.c_str();
}

void Report(const std::exception& error)
{
    std::fprintf(stderr, "velmoor: %s\n", error.what());
}

bool HasWindow() { return ThePage().application != nullptr || ThePage().runner != nullptr; }

}  // namespace

extern "C" {

// Starts the program on the real clock, on the main menu. 1 when it runs.
EMSCRIPTEN_KEEPALIVE int velmoor_start()
{
    try {
        StopAll();
        velmoor::demo::StartApplication();
        Page& page = ThePage();
        page.application = velmoor::demo::CreateApplication();
        page.application->Init();
        page.application->ResetCurrentTime();
        return 1;
    } catch (const std::exception& error) {
        Report(error);
        StopAll();
        return 0;
    }
}

// One pass of the main loop. 1 while the program runs, 0 once it has quit (the application is
// then gone), -1 after an error.
EMSCRIPTEN_KEEPALIVE int velmoor_pass()
{
    Page& page = ThePage();
    if (!page.application) {
        return 0;
    }
    try {
        page.application->RunPass();
    } catch (const std::exception& error) {
        Report(error);
        StopAll();
        return -1;
    }
    if (TDemo::Running == 0) {
        StopAll();
        return 0;
    }
    return 1;
}

// Input, from the page's handlers: a key by its KeyboardEvent.code, the pointer in frame pixels,
// a button by its MouseEvent.button.
EMSCRIPTEN_KEEPALIVE void velmoor_key(int down, const char* code)
{
    if (!HasWindow()) {
        return;
    }
    const int key = velmoor::platform::KeyFromDomCode(code);
    if (down != 0) {
        TWindowContext::GetInput().PressKey(key);
    } else {
        TWindowContext::GetInput().ReleaseKey(key);
    }
}

EMSCRIPTEN_KEEPALIVE void velmoor_mouse_move(int x, int y)
{
    if (HasWindow()) {
        TWindowContext::GetInput().MoveMouse(x, y);
    }
}

EMSCRIPTEN_KEEPALIVE void velmoor_mouse_button(int down, int domButton, int x, int y)
{
    if (!HasWindow()) {
        return;
    }
    velmoor::platform::Input& input = TWindowContext::GetInput();
    input.MoveMouse(x, y);
    const int button = velmoor::platform::MouseButtonFromDom(domButton);
    if (down != 0) {
        input.PressMouse(button);
    } else {
        input.ReleaseMouse(button);
    }
}

// The page lost the focus: keys and buttons are up (as when the desktop window loses it).
EMSCRIPTEN_KEEPALIVE void velmoor_release_all()
{
    if (HasWindow()) {
        TWindowContext::GetInput().ReleaseAll();
    }
}

// The screens on the stack from the bottom, and the world shown, for the page's tests:
// "TScreen,TPauseScreen | the world after step 12: fingerprint ... (138 bodies)".
EMSCRIPTEN_KEEPALIVE const char* velmoor_describe()
{
    if (!HasWindow()) {
        return Hand("stopped");
    }
    std::string text;
    for (const auto& screen : velmoor::demo::ScreenManager::Instance().GetScreens()) {
        text += (text.empty() ? "" : ",") + screen->ToString();
    }
    const int32_t steps = ThePage().application ? ThePage().application->GetStepCount() : ThePage().runner->GetStep();
    return Hand(text + " | " + velmoor::demo::DescribeShownWorld(steps));
}

// Starts a scripted run (the program as velmoor-shot runs it) of the script's lines, as in a
// velmoor-shot --script file, with `options` (velmoor-shot's other arguments, one a line, for
// example "--steps\n600"). Returns "" when it started, or the message for a malformed script.
EMSCRIPTEN_KEEPALIVE const char* velmoor_script_start(const char* script, const char* options)
{
    StopAll();
    try {
        const std::string path = "/script";
        {
            std::ofstream file(path, std::ios::binary | std::ios::trunc);
            file << script;
        }
        std::vector<std::string> arguments;
        std::istringstream lines(options);
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty()) {
                arguments.push_back(line);
            }
        }
        arguments.push_back("--script");
        arguments.push_back(path);
        velmoor::shot::ShotScript parsed = velmoor::shot::ParseShotArguments(arguments);
        if (!parsed.shots.empty() || !parsed.framesDirectory.empty()) {
            return Hand("the page writes no files: read the frames from the page instead of --shot or --frames");
        }
        Page& page = ThePage();
        page.runnerOut.str("");
        page.runner = std::make_unique<velmoor::shot::ShotRunner>(std::move(parsed), page.runnerOut, page.runnerOut);
        page.runner->Start();
        return Hand("");
    } catch (const std::exception& error) {
        StopAll();
        return Hand(error.what());
    }
}

// Runs the next step of the scripted run; its frame is on the canvas when this returns. Returns
// the step run, or 0 when the run was already over.
EMSCRIPTEN_KEEPALIVE int velmoor_script_step()
{
    Page& page = ThePage();
    if (!page.runner) {
        return 0;
    }
    const int32_t before = page.runner->GetStep();
    try {
        page.runner->Step();
    } catch (const std::exception& error) {
        Report(error);
        page.runner.reset();
        return 0;
    }
    return page.runner->GetStep() == before ? 0 : page.runner->GetStep();
}

// Ends the scripted run; returns what velmoor-shot would have printed (the world shown).
EMSCRIPTEN_KEEPALIVE const char* velmoor_script_finish()
{
    Page& page = ThePage();
    if (!page.runner) {
        return Hand("");
    }
    page.runner->Finish();
    std::string out = page.runnerOut.str();
    StopAll();
    return Hand(out);
}

}  // extern "C"

int main() { return 0; }
