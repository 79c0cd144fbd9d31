#pragma once

#include <cstdint>
#include <memory>

#include "demo/drawing/TWindowContext.h"
#include "demo/shell/MainMenuScreen.h"
#include "engine/math/TObject.h"
#include "platform/Window.h"

namespace velmoor::demo {

// The application object (exactly one exists while the program runs): the window, the
// fixed-step main loop and the frame counter.
//
// The loop consumes real time in fixed steps of 1/60 s but hands a step length of 0.01 s to the
// screens, so the simulations run at 0.6 times real speed. Real time is clamped to one second per
// pass, and a pass takes at most 60 steps, so a stall is dropped rather than caught up.
//
// The platform layer keeps no global object: the window lives here, and the rest of the demo
// layer reaches it through TWindowContext, which this object sets while its window is open.
//
// The screens the menu opens come from a catalogue the program hands over (SetScreenFactory);
// every main menu this application makes (at Init, and when a demo is quit) gets it.
class TDemo : public TObject {
public:
    static constexpr const char* Title = "Velmoor Physics Demos";
    static constexpr int RefreshRate = 100;
    // The most fixed steps one pass of the loop takes: one second of real time.
    static constexpr int MaxStepsPerPass = 60;

    // Opens a real window in Init.
    TDemo();
    // Uses the given window (a headless one, for example) instead of opening one in Init.
    explicit TDemo(std::unique_ptr<platform::Window> window);
    // Releases the screens, then the window; CurrentDemo becomes null.
    ~TDemo() override;
    TDemo(const TDemo&) = delete;
    TDemo& operator=(const TDemo&) = delete;

    // Sets the title, opens the window, sets the icon, creates the shared vectors anew, pushes
    // the main menu, sets the clear colour and alpha blending.
    void Init();
    // One fixed step for the screens, then the frame counter's bookkeeping.
    void Update(float dt);
    // Clears, draws all screens and the frame rate, presents (paced to 100 frames per second).
    void Draw();
    // Ends the main loop after the current pass.
    static void Quit();
    // The main loop; returns when Running is 0.
    void Run();
    // One pass of the main loop: window events (a close request quits), the fixed steps the
    // elapsed real time pays for, one frame.
    void RunPass();
    // Restarts the loop's time measurement at the clock's current reading, so that time spent
    // in a long blocking operation is not simulated afterwards.
    void ResetCurrentTime();

    int32_t GetFrameRate() const { return _frameRate; }
    int32_t GetFpsCount() const { return _fpsCount; }
    float GetAccumulator() const { return _accumulator; }
    void SetAccumulator(float seconds) { _accumulator = seconds; }
    float GetDt() const { return _dt; }
    // The fixed steps (Update calls) taken so far; a recorder of the run numbers its input by them.
    int32_t GetStepCount() const { return _stepCount; }
    // The step in which a screen quit the program (0 while it runs, or when the window was
    // closed instead). The pass of the loop that quits may take further steps; a run replayed
    // headless stops at this one.
    int32_t GetQuitStep() const { return _quitStep; }

    // The screens the menus of this application open (by menu number; 0 is the test screen).
    void SetScreenFactory(MainMenuScreen::ScreenFactory factory) { _screenFactory = std::move(factory); }
    // A new main menu of the current application object, with its screen factory.
    static std::shared_ptr<MainMenuScreen> CreateMainMenu();

    std::string ToString() const override { return "TDemo"; }

    // Class-wide values.
    static int32_t Running;  // the loop goes on while non-zero; a new TDemo sets it to 1
    static constexpr int32_t ScreenWidth = TWindowContext::ScreenWidth;
    static constexpr int32_t ScreenHeight = TWindowContext::ScreenHeight;
    static TDemo* CurrentDemo;  // the application object, set by its construction

private:
    int32_t Now() const;

    int32_t _fpsCount = 0;
    int32_t _frameRate = 0;
    int32_t _msElapse = 0;
    float _accumulator = 0.0f;
    int32_t _currentTime = 0;
    float _dt = 1.0f / 60.0f;
    int32_t _stepCount = 0;
    int32_t _quitStep = 0;

    std::unique_ptr<platform::Window> _window;
    MainMenuScreen::ScreenFactory _screenFactory;
    char _fpsText[32] = {};
};

}  // namespace velmoor::demo
