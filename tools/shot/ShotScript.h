#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "demo/shell/TSimulatorSettings.h"

namespace velmoor::platform {
class Graphics;
class Input;
}

namespace velmoor::shot {

// A malformed command line; what() says which argument and why.
class ShotArgumentError : public std::runtime_error {
public:
    explicit ShotArgumentError(const std::string& message) : std::runtime_error(message) {}
};

// One scripted input event, applied at the start of its step, before the step's update.
struct ShotEvent {
    enum class Kind { Move, Down, Up, Click, KeyHit, KeyPress, KeyRelease, Wait };
    int32_t step = 0;
    Kind kind = Kind::Move;
    int32_t x = 0;    // Move, Click
    int32_t y = 0;
    int32_t key = 0;  // KeyHit, KeyPress, KeyRelease: the platform's key code
    // Wait changes nothing; it only makes the run last up to its step.

    bool operator==(const ShotEvent&) const = default;
};

// A screenshot of the frame drawn at a step.
struct ShotPicture {
    int32_t step = 0;
    std::string path;

    bool operator==(const ShotPicture&) const = default;
};

// What the command line asks for. Steps are numbered from 1; step n is the n-th
// TDemo::Update(0.01) followed by the n-th TDemo::Draw().
struct ShotScript {
    int32_t steps = -1;               // --steps; -1 when not given
    std::vector<ShotEvent> events;    // by step; events of one step in command-line order
    std::vector<ShotPicture> shots;   // in command-line order
    std::string framesDirectory;      // --frames; empty when not given
    int32_t framesEvery = 1;          // --every
    // --draw-shots-only: every step runs its update and the program's drawing code, but only the
    // frames written (screenshots, --frames) are rasterised (see Graphics::SetDiscarding).
    bool drawShotsOnly = false;
    // --solver NAME, --workers N: what every screen's simulator is given during the run.
    demo::TSimulatorSettings settings;

    // The number of steps to run: --steps, or else up to the last event or shot.
    int32_t LastStep() const;
};

// The usage text.
std::string ShotUsage();

// Parses the arguments (without the program name). Throws ShotArgumentError on a malformed or
// contradictory argument.
ShotScript ParseShotArguments(const std::vector<std::string>& arguments);

// Called after each step's frame is drawn, before it is presented (with drawShotsOnly, the frames
// of steps without a screenshot are not rasterised).
using ShotFrameHook = std::function<void(int32_t step, platform::Graphics& graphics)>;

// Called at the start of each step, after the script's actions of the step and before its update:
// a program that drives the application from what it sees (the random-input soak) acts here.
using ShotInputHook = std::function<void(int32_t step, platform::Input& input)>;

// A scripted run taken one step at a time, for a caller that does its own work between the steps
// (the browser page shows each frame and reads some back). RunShotScript is Start, Step until it
// returns false, then Finish.
class ShotRunner {
public:
    ShotRunner(ShotScript script, std::ostream& out, std::ostream& err, ShotFrameHook afterFrame = {},
               ShotInputHook beforeUpdate = {});
    ~ShotRunner();
    ShotRunner(const ShotRunner&) = delete;
    ShotRunner& operator=(const ShotRunner&) = delete;

    // Starts the application on a headless window. False (with a message on `err`) when the
    // frames directory cannot be made; the run is then over.
    bool Start();
    // Runs the next step: its actions, its update, its frame. False when there is none left to
    // run (the last step is done, or the program quit at the step just run).
    bool Step();
    // The step last run (0 before the first).
    int32_t GetStep() const { return _step; }
    // Reports the world shown and what was not written; returns RunShotScript's exit status.
    int Finish();

private:
    struct State;
    std::unique_ptr<State> _state;
    int32_t _step = 0;
};

// Runs the application headless from its start-up: a 1024 x 768 frame in memory, a virtual clock
// advanced by 1/60 s per step, the script's input, the screenshots. Stops early when the
// application quits (after that step's frame). Reports written files to `out` and problems to
// `err`. Returns 0 when every screenshot was written, 1 otherwise.
int RunShotScript(const ShotScript& script, std::ostream& out, std::ostream& err,
                  const ShotFrameHook& afterFrame = {}, const ShotInputHook& beforeUpdate = {});

}  // namespace velmoor::shot
