/*
 * Turns mouse strokes into polygon bodies and steps and draws the scene they fall in. On each step
 * the mouse handler runs first, then the drawing logic grows or finishes the current stroke, then
 * the physics advances. The stroke sits in the polygon list from its first vertex, so it is drawn
 * with the finished bodies until its release either completes it or removes it.
 */
#include "demo/scenes/Demo9Screen.h"

#include <algorithm>

#include "demo/drawing/TWindowContext.h"
#include "demo/shell/ScreenManager.h"
#include "engine/simulator/TPhysicsSimulator.h"

namespace velmoor::demo {

namespace {

constexpr const char* kDetails[] = {
    "This demo demonstrates concave geometry collisions",
    "which allows more freedom in the design of physical objects.",
    "",
    "Mouse",
    " -Draw : hold left click and draw a shape.",
    " - Hold down left button on a physical body and drag",
};

}  // namespace

Demo9Screen::Demo9Screen() : TDemoScreen({"Concave Polygon Collision", kDetails}) {}

void Demo9Screen::Load()
{
    LoadPhysics(Vector2(0.0f, 150.0f));
    border = TBorder::CreateAroundWindow();
    border->Load(*physics);
}

void Demo9Screen::Unload()
{
    // The palette position is static in the polygon class and outlives this screen, so an
    // unfinished stroke has to hand its colour back here.
    if (curPoly) {
        curPoly->Discard();
    }
}

void Demo9Screen::StepScene(float dt)
{
    HandleMouseInput();
    HandleKeyboardInput();
    physics->Update(dt);
}

Vector2 Demo9Screen::_StrokePoint() const
{
    const platform::Input& input = TWindowContext::GetInput();
    const int32_t wall = border->_borderWidth;
    const int x = std::clamp(input.GetMouseX(), wall, TWindowContext::ScreenWidth - wall);
    const int y = std::clamp(input.GetMouseY(), wall, TWindowContext::ScreenHeight - wall);
    return Vector2(static_cast<float>(x), static_cast<float>(y));
}

void Demo9Screen::HandleKeyboardInput()
{
    // While a drag spring exists, no stroke can begin, grow or finish.
    if (!mousePickSpring) {
        if (ScreenManager::Instance().GetInput()->CurrentLeftMouse != 0) {
            const Vector2 point = _StrokePoint();
            // The first vertex is added at once, so a stroke is never empty and back() below is
            // valid.
            if (!curPoly) {
                curPoly = TPolyBody::Create();
                polyList.push_back(curPoly);
                curPoly->AddVertex(point);
            }
            // The comparison is strict: from (100, 100), a pointer at (106, 108) is exactly 10
            // away and adds nothing.
            if (Vector2::Distance(curPoly->GetVertices().back(), point) > MinimumVertexDistance) {
                curPoly->AddVertex(point);
            }
        } else if (curPoly) {
            _FinishStroke();
        }
    }
    ToggleDiagnosticsOnF1();
}

void Demo9Screen::_FinishStroke()
{
    if (curPoly->CanComplete()) {
        curPoly->Complete(*physics);
        // Building the texture of a large outline takes a while; that time is not simulated.
        ResetLoopTime();
    } else {
        curPoly->Discard();
        polyList.erase(std::find(polyList.begin(), polyList.end(), curPoly));
    }
    // Cleared on both paths, so the next press starts a new polygon.
    curPoly = nullptr;
}

void Demo9Screen::DrawScene(float)
{
    border->Draw();
    for (const std::shared_ptr<TPolyBody>& polygon : polyList) {
        polygon->Draw();
    }
    if (curPoly) {
        // To where the next vertex would be recorded, not into the walls.
        const Vector2& last = curPoly->GetVertices().back();
        const Vector2 point = _StrokePoint();
        TWindowContext::GetGraphics().DrawLine(last.X, last.Y, point.X, point.Y);
    }
}

}  // namespace velmoor::demo
