#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "demo/scenes/TAgent.h"
#include "demo/shell/TBorder.h"
#include "demo/shell/TDemoScreen.h"
#include "platform/Image.h"

namespace velmoor {
class TBody;
class TGeom;
}  // namespace velmoor

namespace velmoor::demo {

// Demo 11, "Pin and Slider Joints": two agents on a slider joint that keeps their centres 200 to
// 400 pixels apart (the keys drive the first), and a wheel on a fixed pivot at the window's
// centre, turned by a constant torque while the spinner is on (the space bar switches it), with
// four blocks hanging on it by pin joints. A caption on the pivot says whether the spinner is on.
class Demo11Screen : public TDemoScreen {
public:
    static constexpr float Force = 3000.0f;
    static constexpr float Torque = 14000.0f;
    static constexpr float SpinnerTorque = 50000.0f;

    Demo11Screen();

    void Load() override;
    // The scene, the drag line and the debug view, then the caption on top of them.
    void Draw(float dt) override;
    // The agent's keys and F1, then a hit of the space bar switches the spinner.
    void HandleKeyboardInput() override;

    // The text centred on (512, 384) in the colour, with a one-pixel black outline.
    void DrawOutlineText(std::string_view text, int r, int g, int b);

    std::string ToString() const override { return "Demo11Screen"; }

    std::shared_ptr<TBorder> border;
    std::shared_ptr<TAgent> agent;
    std::shared_ptr<TAgent> agent2;  // moved only by the slider, collisions and the mouse
    std::shared_ptr<platform::Image> circleTex;
    std::shared_ptr<TBody> circleBody;
    std::shared_ptr<TGeom> circleGeom;
    std::vector<std::shared_ptr<TGeom>> rectGeomList;  // above, left of, below, right of the wheel
    std::shared_ptr<platform::Image> rectTex;
    int32_t spinnerOn = 1;

protected:
    // The spinner's torque (while it is on), then the keys, the mouse and the physics step.
    void StepScene(float dt) override;
    void DrawScene(float dt) override;
};

}  // namespace velmoor::demo
