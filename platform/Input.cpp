#include "platform/Input.h"

namespace velmoor::platform {

bool Input::IsKeyDown(int key) const { return ValidKey(key) && _keyDown[key]; }

int Input::GetKeyHits(int key)
{
    if (!ValidKey(key)) {
        return 0;
    }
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

void Input::PressKey(int key)
{
    if (!ValidKey(key)) {
        return;
    }
    if (!_keyDown[key]) {
        _keyDown[key] = true;
        ++_keyHits[key];
    }
}

void Input::ReleaseKey(int key)
{
    if (ValidKey(key)) {
        _keyDown[key] = false;
    }
}

void Input::HitKey(int key)
{
    PressKey(key);
    ReleaseKey(key);
}

void Input::MoveMouse(int x, int y)
{
    _mouseX = x;
    _mouseY = y;
}

void Input::PressMouse(int button)
{
    if (!ValidButton(button)) {
        return;
    }
    if (!_buttonDown[button]) {
        _buttonDown[button] = true;
        ++_buttonHits[button];
    }
}

void Input::ReleaseMouse(int button)
{
    if (ValidButton(button)) {
        _buttonDown[button] = false;
    }
}

void Input::ClickMouse(int button)
{
    PressMouse(button);
    ReleaseMouse(button);
}

void Input::ReleaseAll()
{
    _keyDown.fill(false);
    _buttonDown.fill(false);
}

}  // namespace velmoor::platform
