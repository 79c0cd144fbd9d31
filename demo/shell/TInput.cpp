#include "demo/shell/TInput.h"

#include "demo/drawing/TWindowContext.h"

namespace velmoor::demo {

void TInput::Update()
{
    platform::Input& input = TWindowContext::GetInput();
    LastLeftMouse = CurrentLeftMouse;
    CurrentLeftMouse = input.IsMouseDown(platform::MouseButton::Left) ? 1 : 0;
    LastRightMouse = CurrentRightMouse;
    CurrentRightMouse = input.IsMouseDown(platform::MouseButton::Right) ? 1 : 0;
    LastMouseLeftHit = CurrentMouseLeftHit;
    CurrentMouseLeftHit = input.GetMouseHits(platform::MouseButton::Left);
    LastMouseRightHit = CurrentMouseRightHit;
    CurrentMouseRightHit = input.GetMouseHits(platform::MouseButton::Right);
}

}  // namespace velmoor::demo
