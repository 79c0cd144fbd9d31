#pragma once

#include <memory>
#include <vector>

#include "demo/scenes/TAgent.h"
#include "demo/scenes/TBallLauncher.h"
#include "demo/shell/TBorder.h"
#include "demo/shell/TDemoScreen.h"
#include "platform/Image.h"

namespace velmoor {
class TGeom;
}

namespace velmoor::demo {

// Demo 10, "Angle limit Joints": two static platforms, each with a flap hinged on a revolute
// joint and held by an angle limit joint that lets it swing up a quarter turn but not down, so
// the flaps rest level as one-way trap doors with a gap between them. A launcher below fires a
// ball upwards every 125 running updates; balls knock the flaps open from below, land on them
// from above and vanish after 626 updates. The launcher ticks with the demo, so it stops while
// the demo is paused.
class Demo10Screen : public TDemoScreen {
public:
    static constexpr float Force = 3000.0f;
    static constexpr float Torque = 14000.0f;
    static constexpr int32_t LeftHingeGroup = 100;
    static constexpr int32_t RightHingeGroup = 200;

    Demo10Screen();

    void Load() override;

    std::string ToString() const override { return "Demo10Screen"; }

    std::shared_ptr<TBorder> border;
    std::shared_ptr<TAgent> agent;
    std::vector<std::shared_ptr<TGeom>> staticList;  // the platforms, left then right
    std::vector<std::shared_ptr<TGeom>> flapList;    // the flaps, left then right
    std::shared_ptr<platform::Image> flapTexture;
    std::shared_ptr<platform::Image> platformTexture;
    std::shared_ptr<TBallLauncher> shooter;

protected:
    // The launcher's tick, then the keys, the mouse and the physics step.
    void StepScene(float dt) override;
    void DrawScene(float dt) override;
};

}  // namespace velmoor::demo
