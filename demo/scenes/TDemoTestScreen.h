#pragma once

#include <memory>
#include <vector>

#include "demo/scenes/TAgent.h"
#include "demo/shell/TBorder.h"
#include "demo/shell/TDemoScreen.h"
#include "platform/Image.h"

namespace velmoor {
class TBody;
class TGeom;
class TInteractiveAngleJoint;
}  // namespace velmoor

namespace velmoor::demo {

// The hidden test screen, "Angle Limit" (F3 on the main menu; no menu entry): twelve bars
// joined in pairs or to the world by every kind of joint, and a pair held by an angle spring,
// with the agent, under gravity inside the walls. Its debug view shows no vertex dots, and it is
// drawn before the drag line.
class TDemoTestScreen : public TDemoScreen {
public:
    static constexpr float Force = 3000.0f;
    static constexpr float Torque = 14000.0f;

    TDemoTestScreen();

    void Load() override;
    // The bars, their geometries, the joints and the angle spring.
    void LoadObjects();

    std::string ToString() const override { return "TDemoTestScreen"; }

    std::shared_ptr<TAgent> agent;
    std::shared_ptr<TBorder> border;
    std::shared_ptr<platform::Image> boxTexture;     // every bar's
    std::vector<std::shared_ptr<TBody>> bodyList;   // the pin pair, then the slider pair
    std::vector<std::shared_ptr<TGeom>> geomList;   // their geometries, in the same order
    std::shared_ptr<TBody> body1, body2, body3, body4, body5, body6, body7, body8;
    std::shared_ptr<TGeom> geom1, geom2, geom3, geom4, geom5, geom6, geom7, geom8;
    std::shared_ptr<TInteractiveAngleJoint> interactiveJoint;

protected:
    // The mouse before the keys, then one step.
    void StepScene(float dt) override;
    // The scene, then the debug view while it is on, then the drag line.
    void Draw(float dt) override;
    void DrawScene(float dt) override;
};

}  // namespace velmoor::demo
