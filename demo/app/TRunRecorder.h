#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "demo/app/TWorldWatch.h"
#include "platform/Input.h"

namespace velmoor::demo {

class TDemo;

// Records the input of a run of the program as a script the headless runner plays
// (velmoor-shot --script FILE): one action a line, written as after velmoor-shot's --at.
//
// Every change of the window's input is numbered by the fixed step (TDemo::Update) that first
// sees it: the window takes its events once per pass of the main loop, before that pass's steps,
// so whatever changed since the previous step is seen by the next one. The runner applies the
// actions of a step at its start, so each replayed step sees the input its recorded step saw,
// however many steps the passes of the real loop took. Within a step only the last pointer
// position counts (nothing reads it in between). Recorded are the keys scripts name and the left
// button; the program reads no others.
class TRunRecorder {
public:
    // Listens to the input from now on, numbering changes by the application's steps.
    TRunRecorder(const TDemo& application, platform::Input& input);
    // Stops listening.
    ~TRunRecorder();
    TRunRecorder(const TRunRecorder&) = delete;
    TRunRecorder& operator=(const TRunRecorder&) = delete;

    // The script of the steps taken so far (up to the step that quit the program, when one
    // did), in step order: a key still held is held through the last step, changes after the
    // last step are left out, and a last "N:wait" line keeps the replay running for all N steps.
    // Ends with a comment describing the world shown, or the last one left (see TWorldWatch).
    std::string GetScript() const;

private:
    struct Line {
        int32_t step;
        std::string action;  // after "STEP:"
    };

    void OnChange(const platform::InputChange& change);
    int32_t NextStep() const;

    const TDemo& _application;
    platform::Input& _input;
    TWorldWatch _worlds;
    std::vector<Line> _lines;                          // finished actions, in the order they finished
    std::array<int32_t, platform::Input::KeyCount> _pressedAt{};  // step of a held key's press; 0 when up
    int32_t _moveStep = 0;                             // the step of the pending pointer move; 0 when none
    int32_t _moveX = 0;
    int32_t _moveY = 0;
};

}  // namespace velmoor::demo
