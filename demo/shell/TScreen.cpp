#include "demo/shell/TScreen.h"

#include "demo/drawing/TColor.h"
#include "demo/shell/ScreenManager.h"
#include "demo/shell/TDemo.h"
#include "demo/shell/TDemoError.h"

namespace velmoor::demo {

namespace {

const std::shared_ptr<TColor>& SharedBlack()
{
    if (!TColor::Black) {
        throw TDemoError("The shared colours must be created before the first screen");
    }
    return TColor::Black;
}

}  // namespace

TScreen::TScreen() : lineBrush(TLineBrush::Create(1.0f, SharedBlack())) {}

void TScreen::ExitScreen() { ScreenManager::Instance().RemoveScreen(*this); }

void TScreen::OnEscapeKeyHit() { ExitScreen(); }

void TScreen::DrawMouseSpring() {}

void TScreen::HandleMouseInput()
{
    // The button state is tracked already; grabbing and dragging a body come with the springs.
    currentMouseDown = ScreenManager::Instance().GetInput()->CurrentLeftMouse;
    lastMouseDown = currentMouseDown;
}

}  // namespace velmoor::demo
