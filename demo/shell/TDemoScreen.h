#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "demo/shell/TDemoText.h"
#include "demo/shell/TKeyDrive.h"
#include "demo/shell/TScreen.h"
#include "demo/shell/TStringBuilder.h"

namespace velmoor {
class TBody;
struct Vector2;
}

namespace velmoor::demo {

// The common pattern of the demo screens. A demo screen passes its text (title and description
// lines, see TDemoText) to this class's constructor, makes `physics` and `view` (with
// LoadPhysics) and its scene in Load, names the body its keys drive (DriveWithKeys), and draws
// its scene in DrawScene. This base class does the rest:
// - Update: on the first call only, pushes the pause screen with the title and description
//   (every demo opens paused); then, on every call, StepScene: HandleKeyboardInput,
//   HandleMouseInput and one physics step of dt. Demos that step differently override StepScene.
// - HandleKeyboardInput: the keys drive the body named by DriveWithKeys (the force and the torque
//   are applied even when zero), then a hit of F1 toggles physics->EnableDiagnostics. Demos with
//   keys of their own override it and call this one.
// - Draw: DrawScene, then the mouse-drag line, then, while physics->EnableDiagnostics is set,
//   the debug view. Demos that order these differently override Draw.
// - Escape: pushes a pause screen.
// - Unload: nothing; a demo that clears its simulator on leaving overrides it with ClearPhysics().
class TDemoScreen : public TScreen {
public:
    explicit TDemoScreen(TDemoText text) : _text(text) {}

    void Update(float dt) override;
    void Draw(float dt) override;
    void OnEscapeKeyHit() override;
    void Unload() override {}

    virtual void HandleKeyboardInput();
    std::string GetTitle() const { return _text.title; }
    // A new description each call.
    std::shared_ptr<TStringBuilder> GetDetails() const;
    const TKeyDrive& GetKeyDrive() const { return _keyDrive; }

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
    // The body the keys drive from now on, and by how much.
    void DriveWithKeys(std::shared_ptr<TBody> body, float force, float torque);
    // Pushes a new pause screen with the title and the description.
    void OpenPauseScreen();
    // A hit of F1 since the last query toggles physics->EnableDiagnostics.
    void ToggleDiagnosticsOnF1();
    // Clears the simulator, for the demos that do so when they are left.
    void ClearPhysics();
    // Restarts the main loop's time measurement now, so that the time a long operation of this
    // step took (building a large texture, say) is not simulated afterwards.
    void ResetLoopTime();

private:
    TDemoText _text;
    TKeyDrive _keyDrive;
};

}  // namespace velmoor::demo
