/*
 * Turns the raw mouse state into values for one update and holds back a press that was already
 * acted on. SpendPress records where the pointer was and whether the button was held; later Update
 * calls decide when that ends. Pointer and button have separate flags because moving the mouse
 * frees only the pointer.
 */
#include "demo/shell/TInput.h"

#include "demo/drawing/TWindowContext.h"
#include "demo/shell/TScreen.h"

namespace velmoor::demo {

void TInput::Update()
{
    platform::Input& input = TWindowContext::GetInput();
    // The hits are read once and kept, because the query reports presses since the previous poll
    // and a second one would miss them.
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

void TInput::SpendPress(const std::shared_ptr<TScreen>& taker)
{
    const platform::Input& input = TWindowContext::GetInput();
    _taker = taker;
    _pointerSpent = true;
    _spentX = input.GetMouseX();
    _spentY = input.GetMouseY();
    _buttonSpent = input.IsMouseDown(platform::MouseButton::Left);
}

bool TInput::IsPointerSpent() const
{
    // If the taker no longer exists, lock() gives null, which matches no screen being updated, so
    // the pointer counts as spent for it.
    return _pointerSpent && (_updating == nullptr || _taker.lock().get() != _updating);
}

}  // namespace velmoor::demo
