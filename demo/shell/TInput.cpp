#include "demo/shell/TInput.h"

#include "demo/shell/TDemo.h"

namespace velmoor::demo {

void TInput::Update()
{
    platform::Input& input = TDemo::GetInput();
    const int leftHits = input.GetMouseHits(platform::MouseButton::Left);
    const bool leftDown = input.IsMouseDown(platform::MouseButton::Left);
    // A new press, or a move, ends the spent press; so does letting go, for the held button.
    if (leftHits != 0 || input.GetMouseX() != _spentX || input.GetMouseY() != _spentY) {
        _pointerSpent = false;
    }
    if (leftHits != 0 || !leftDown) {
        _buttonSpent = false;
    }
    LastLeftMouse = CurrentLeftMouse;
    CurrentLeftMouse = leftDown && !_buttonSpent ? 1 : 0;
    LastRightMouse = CurrentRightMouse;
    CurrentRightMouse = input.IsMouseDown(platform::MouseButton::Right) ? 1 : 0;
    LastMouseLeftHit = CurrentMouseLeftHit;
    CurrentMouseLeftHit = leftHits;
    LastMouseRightHit = CurrentMouseRightHit;
    CurrentMouseRightHit = input.GetMouseHits(platform::MouseButton::Right);
}

void TInput::SpendPress()
{
    const platform::Input& input = TDemo::GetInput();
    _pointerSpent = true;
    _spentX = input.GetMouseX();
    _spentY = input.GetMouseY();
    _buttonSpent = input.IsMouseDown(platform::MouseButton::Left);
}

}  // namespace velmoor::demo
