/*
 * Gives screens their way off the stack and the dragging of bodies with the mouse.
 * HandleMouseInput makes a spring on a press, moves its free end while the button is held and
 * removes it on release; DrawMouseSpring draws the same spring. mousePickSpring is null whenever
 * nothing is dragged, and both methods go by that.
 */
#include "demo/shell/TScreen.h"

#include "demo/drawing/TColor.h"
#include "demo/shell/ScreenManager.h"
#include "demo/drawing/TWindowContext.h"
#include "demo/drawing/TDemoError.h"
#include "engine/controllers/TControllerFactory.h"
#include "engine/simulator/TPhysicsSimulator.h"

namespace velmoor::demo {

namespace {

// The constructor calls this while making lineBrush, so a screen built too early fails with a
// clear error instead of passing a null colour on.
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

void TScreen::DrawMouseSpring()
{
    if (!mousePickSpring) {
        return;
    }
    // The grabbed point is stored relative to the body, so it is converted for each frame as the
    // body moves and turns.
    const Vector2 grabbed = mousePickSpring->GetBody()->GetWorldPosition(mousePickSpring->GetBodyAttachPoint());
    lineBrush->Draw(grabbed, mousePickSpring->GetWorldAttachPoint());
}

void TScreen::HandleMouseInput()
{
    const platform::Input& input = TWindowContext::GetInput();
    const Vector2 mouse(static_cast<float>(input.GetMouseX()), static_cast<float>(input.GetMouseY()));
    // The button state comes from the manager's TInput, not from the platform, so a spent press
    // reads as 0 here and grabs nothing.
    currentMouseDown = ScreenManager::Instance().GetInput()->CurrentLeftMouse;
    if (lastMouseDown == 0 && currentMouseDown == 1) {
        // Only the press picks: the first geometry under the pointer, grabbed where it was hit.
        const std::shared_ptr<TGeom> geom = physics ? physics->Collide(mouse) : nullptr;
        if (geom) {
            const std::shared_ptr<TBody>& body = geom->GetBody();
            // For an unrotated body at (100, 100) and the mouse at (110, 95) this is (10, -5).
            const Vector2 local = body->GetLocalPosition(mouse);
            mousePickSpring = TControllerFactory::CreateFixedLinearSpring(physics.get(), body, local, mouse,
                                                                          MouseSpringConstant, MouseDampingConstant);
        }
    } else if (lastMouseDown == 1 && currentMouseDown == 0 && mousePickSpring) {
        ReleaseMouseSpring();
    }
    // This check comes before the attach point is moved, so a spring whose body is gone is not
    // used again.
    if (mousePickSpring && (!physics || physics->GetBodyList().Contains(mousePickSpring->GetBody()) == 0)) {
        ReleaseMouseSpring();  // the body left the simulator while it was dragged
    }
    if (currentMouseDown == 1 && mousePickSpring) {
        mousePickSpring->SetWorldAttachPoint(mouse);
    }
    // Stored last, because the comparisons above need the previous update's value to tell a press
    // or a release from a held button.
    lastMouseDown = currentMouseDown;
}

void TScreen::ReleaseMouseSpring()
{
    if (!mousePickSpring) {
        return;
    }
    // The spring is taken out of the simulator before the pointer is cleared, as the pointer is
    // what identifies it there.
    if (physics) {
        physics->RemoveController(mousePickSpring);
    }
    mousePickSpring = nullptr;
}

}  // namespace velmoor::demo
