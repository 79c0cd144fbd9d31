#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "demo/shell/TScreen.h"
#include "demo/shell/TStringBuilder.h"

namespace velmoor {
class TBody;
struct Vector2;
}

namespace velmoor::demo {

// The common pattern of the demo screens. A demo screen makes `physics` and `view` (with
// LoadPhysics) and its scene in Load, returns its title and description lines, draws its scene in DrawScene, and
// handles its keys in HandleKeyboardInput, usually as
//
//     void HandleKeyboardInput() override
//     {
//         DriveBodyWithKeys(*agentBody, 1000, 14000);  // A S D W push it, the arrows turn it
//         ToggleDiagnosticsOnF1();
//     }
//
// This base class does the rest:
// - Update: on the first call only, pushes the pause screen with the title and description
//   (every demo opens paused); then, on every call, StepScene: HandleKeyboardInput,
//   HandleMouseInput and one physics step of dt. Demos that step differently override StepScene.
// - Draw: DrawScene, then the mouse-drag line, then, while physics->EnableDiagnostics is set,
//   the debug view. Demos that order these differently override Draw.
// - Escape: pushes a pause screen.
// - Unload: nothing; a demo that clears its simulator on leaving overrides it with ClearPhysics().
class TDemoScreen : public TScreen {
public:
    void Update(float dt) override;
    void Draw(float dt) override;
    void OnEscapeKeyHit() override;
    void Unload() override {}

    // The keys of the demo; the default only toggles the debug view with F1.
    virtual void HandleKeyboardInput();
    virtual std::string GetTitle() = 0;
    // A new description each call.
    virtual std::shared_ptr<TStringBuilder> GetDetails() = 0;

    int32_t _firstRun = 1;

protected:
    // One update of the running demo: keyboard, mouse, one simulator step.
    virtual void StepScene(float dt);
    // The scene, drawn before the drag line and the debug view.
    virtual void DrawScene(float dt) = 0;
    // The debug view of `physics`, drawn while its EnableDiagnostics is set.
    virtual void DrawDebugView();

    // Makes the demo's simulator with the gravity and default settings, and its debug view.
    void LoadPhysics(const Vector2& gravity);
    // Pushes a new pause screen with the title and the description.
    void OpenPauseScreen();
    // Held keys push the body (A: -X, D: +X, W: -Y, S: +Y, by `force`) and turn it (left arrow
    // -torque, right arrow +torque); the force and the torque are applied even when zero.
    static void DriveBodyWithKeys(TBody& body, float force, float torque);
    // A hit of F1 since the last query toggles physics->EnableDiagnostics.
    void ToggleDiagnosticsOnF1();
    // Clears the simulator, for the demos that do so when they are left.
    void ClearPhysics();
};

}  // namespace velmoor::demo
