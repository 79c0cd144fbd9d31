/*
 * Turns input changes into script lines during the run and puts the script together on request.
 * OnChange stamps each change with the next step and either finishes an action in _lines or keeps
 * it pending: a held key in _pressedAt, the pointer in _moveStep, _moveX and _moveY. GetScript
 * closes the pending ones on a copy, sorts by step and appends the world description.
 */
#include "demo/app/TRunRecorder.h"

#include <algorithm>

#include "demo/app/ScriptKeyNames.h"
#include "demo/shell/TDemo.h"

namespace velmoor::demo {

TRunRecorder::TRunRecorder(const TDemo& application, platform::Input& input)
    : _application(application), _input(input), _worlds(application)
{
    // The listener holds this, so the destructor has to take it off before the object goes.
    _input.SetChangeListener([this](const platform::InputChange& change) { OnChange(change); });
}

TRunRecorder::~TRunRecorder() { _input.SetChangeListener(nullptr); }

int32_t TRunRecorder::NextStep() const { return _application.GetStepCount() + 1; }

void TRunRecorder::OnChange(const platform::InputChange& change)
{
    using Kind = platform::InputChange::Kind;
    const int32_t step = NextStep();
    switch (change.kind) {
    case Kind::MouseMove:
        // A move in a later step finishes the pending one, while one in the same step replaces it:
        // after moves in steps 5, 5 and 7, step 5 has one line with its second position and step 7
        // is pending.
        if (_moveStep != 0 && _moveStep != step) {
            _lines.push_back({_moveStep, "move:" + std::to_string(_moveX) + "," + std::to_string(_moveY)});
        }
        _moveStep = step;
        _moveX = change.x;
        _moveY = change.y;
        break;
    case Kind::ButtonPress:
    case Kind::ButtonRelease:
        if (change.code == platform::MouseButton::Left) {
            _lines.push_back({step, change.kind == Kind::ButtonPress ? "down" : "up"});
        }
        break;
    case Kind::KeyPress:
        if (FindScriptKeyName(change.code) != nullptr) {
            _pressedAt[change.code] = step;
        }
        break;
    case Kind::KeyRelease: {
        const char* name = FindScriptKeyName(change.code);
        // Unnamed keys and releases whose press was not recorded both give 0 and add no line.
        const int32_t pressedAt = name != nullptr ? _pressedAt[change.code] : 0;
        if (pressedAt == 0) {
            break;
        }
        // Pressed and released before one step: a hit; otherwise held up to the release's step.
        _lines.push_back({pressedAt, pressedAt == step ? std::string("key:") + name
                                                       : std::string("hold:") + name + ":" +
                                                             std::to_string(step - pressedAt)});
        _pressedAt[change.code] = 0;
        break;
    }
    }
}

std::string TRunRecorder::GetScript() const
{
    const int32_t quit = _application.GetQuitStep();
    const int32_t last = quit != 0 ? quit : _application.GetStepCount();
    std::vector<Line> lines = _lines;
    if (_moveStep != 0) {
        lines.push_back({_moveStep, "move:" + std::to_string(_moveX) + "," + std::to_string(_moveY)});
    }
    for (int key = 0; key < platform::Input::KeyCount; ++key) {
        // The hold includes the last step: pressed at 4 with the last step 10 gives 10 + 1 - 4 = 7
        // steps. A press after the last step is dropped by the filter below.
        if (_pressedAt[key] != 0) {
            lines.push_back({_pressedAt[key], std::string("hold:") + FindScriptKeyName(key) + ":" +
                                                  std::to_string(last + 1 - _pressedAt[key])});
        }
    }
    // The order of finishing keeps the order of one key's (and the button's) actions within a
    // step; actions on different keys of one step do not depend on each other's order.
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.step < b.step; });

    std::string script =
        "# A run of velmoor-demos, recorded with --record. Replay it headless with\n"
        "#   velmoor-shot --script FILE\n"
        "# One action a line, as after velmoor-shot's --at: STEP:ACTION.\n";
    for (const Line& line : lines) {
        if (line.step <= last) {
            script += std::to_string(line.step) + ":" + line.action + "\n";
        }
    }
    if (last > 0) {
        script += std::to_string(last) + ":wait\n";
    }
    script += "# " + _worlds.Describe(last) + "\n";
    return script;
}

}  // namespace velmoor::demo
