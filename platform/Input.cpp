/*
 * Keeps the keyboard and mouse state between the feeding calls and the queries. Each feeding call
 * compares the new state with the stored one, and only a real change updates the arrays, counts a
 * hit if it is a press, and goes on to the listener through Report. Codes outside the valid range
 * are ignored, and queries answer them with false or 0.
 */
#include "platform/Input.h"

namespace velmoor::platform {

// The range check must come first, as it guards the array index.
bool Input::IsKeyDown(int key) const { return ValidKey(key) && _keyDown[key]; }

int Input::GetKeyHits(int key)
{
    if (!ValidKey(key)) {
        return 0;
    }
    // Reading takes the hits away, so two callers asking for the same key share one count. A tap
    // that began and ended between two queries still shows up here.
    const int hits = _keyHits[key];
    _keyHits[key] = 0;
    return hits;
}

bool Input::IsMouseDown(int button) const { return ValidButton(button) && _buttonDown[button]; }

int Input::GetMouseHits(int button)
{
    if (!ValidButton(button)) {
        return 0;
    }
    const int hits = _buttonHits[button];
    _buttonHits[button] = 0;
    return hits;
}

void Input::Report(InputChange::Kind kind, int code, int x, int y)
{
    if (_listener) {
        _listener(InputChange{kind, code, x, y});
    }
}

void Input::PressKey(int key)
{
    if (!ValidKey(key)) {
        return;
    }
    if (!_keyDown[key]) {
        _keyDown[key] = true;
        ++_keyHits[key];
        // Reported last, so a listener that queries this object already sees the key down and the
        // hit counted.
        Report(InputChange::Kind::KeyPress, key);
    }
}

void Input::ReleaseKey(int key)
{
    if (ValidKey(key) && _keyDown[key]) {
        _keyDown[key] = false;
        Report(InputChange::Kind::KeyRelease, key);
    }
}

void Input::HitKey(int key)
{
    // If the key is already down, the press adds no hit, but the release still lets it go.
    PressKey(key);
    ReleaseKey(key);
}

void Input::MoveMouse(int x, int y)
{
    if (x != _mouseX || y != _mouseY) {
        _mouseX = x;
        _mouseY = y;
        Report(InputChange::Kind::MouseMove, 0, x, y);
    }
}

void Input::PressMouse(int button)
{
    if (!ValidButton(button)) {
        return;
    }
    if (!_buttonDown[button]) {
        _buttonDown[button] = true;
        ++_buttonHits[button];
        Report(InputChange::Kind::ButtonPress, button);
    }
}

void Input::ReleaseMouse(int button)
{
    if (ValidButton(button) && _buttonDown[button]) {
        _buttonDown[button] = false;
        Report(InputChange::Kind::ButtonRelease, button);
    }
}

void Input::ClickMouse(int button)
{
    PressMouse(button);
    ReleaseMouse(button);
}

void Input::ReleaseAll()
{
    // Goes through ReleaseKey so that the listener hears of each key that was down. Index 0 is no
    // valid code.
    for (int key = 1; key < KeyCount; ++key) {
        ReleaseKey(key);
    }
    for (int button = 1; button < ButtonCount; ++button) {
        ReleaseMouse(button);
    }
}

}  // namespace velmoor::platform
