#pragma once

#include <cstdint>
#include <memory>

#include "demo/drawing/TLineBrush.h"
#include "engine/math/TObject.h"

namespace velmoor {
class TFixedLinearSpring;
class TPhysicsSimulator;
}  // namespace velmoor

namespace velmoor::demo {

class TPhysicsSimulatorView;

// The base of every screen on the ScreenManager stack: the menu, the pause and about overlays
// and the demo screens. Concrete screens override Load, Unload, Update and Draw.
//
// A screen is always held by a shared_ptr (the stack shares it), so that it can remove itself.
class TScreen : public TObject, public std::enable_shared_from_this<TScreen> {
public:
    // Creates lineBrush, the brush of the mouse-drag line: thickness 1, the shared Black.
    TScreen();

    virtual int IsPopUp() const { return _isPopup; }
    virtual void SetPopUp(int flag) { _isPopup = flag; }
    virtual void SetCovered(int flag) { covered = flag; }
    virtual int GetCovered() const { return covered; }
    // Takes this screen off the stack (unloading it).
    virtual void ExitScreen();
    // The default leaves the screen (ExitScreen).
    virtual void OnEscapeKeyHit();
    // The mouse-drag spring: draws its line while a body is being dragged.
    virtual void DrawMouseSpring();
    // The mouse-drag spring: grabs a body on a press of the left button, drags it while the
    // button is held, lets go on release. Called once per update by screens with a simulator.
    // The spring (constant 20, damping 10) joins `physics` at its next step and pulls the
    // grabbed point towards the pointer; a release removes it.
    // A body that left the simulator is let go at the next update.
    virtual void HandleMouseInput();
    // Lets go of the dragged body, if any: the spring leaves the simulator at its next step. The
    // stack calls it when the screen leaves, so a spring never outlives its screen's world.
    void ReleaseMouseSpring();
    virtual void Load() = 0;
    virtual void Unload() = 0;
    virtual void Update(float dt) = 0;
    virtual void Draw(float dt) = 0;

    std::string ToString() const override { return "TScreen"; }

    static constexpr float MouseSpringConstant = 20.0f;
    static constexpr float MouseDampingConstant = 10.0f;

    std::shared_ptr<TLineBrush> lineBrush;
    int32_t lastMouseDown = 0;
    int32_t currentMouseDown = 0;
    std::shared_ptr<TFixedLinearSpring> mousePickSpring;
    std::shared_ptr<TPhysicsSimulator> physics;  // a demo screen's simulator, made in its Load
    std::shared_ptr<TPhysicsSimulatorView> view; // its debug view, made in Load
    int32_t covered = 0;  // 1 when a popup above this screen was updated in the same pass
    int32_t _isPopup = 0; // 1 lets the updates go on to the screen below
};

}  // namespace velmoor::demo
