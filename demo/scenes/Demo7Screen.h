#pragma once

#include <memory>
#include <vector>

#include "demo/scenes/TAgent.h"
#include "demo/scenes/TSpider.h"
#include "demo/shell/TBorder.h"
#include "demo/shell/TDemoScreen.h"

namespace velmoor::demo {

// Demo 7, "Dynamic Angle Joints": sixteen spiders, stacked in one column at the start, flex and
// stretch their legs together, changing pose every four seconds of simulated time; the agent
// pushes them about.
class Demo7Screen : public TDemoScreen {
public:
    static constexpr float Force = 5000.0f;
    static constexpr float Torque = 14000.0f;
    static constexpr int SpiderCount = 16;
    // Spider i gets the group FirstSpiderGroup + i: its own parts never collide, other spiders do.
    static constexpr int32_t FirstSpiderGroup = 1001;

    Demo7Screen();

    void Load() override;
    void LoadSpiders();

    std::string ToString() const override { return "Demo7Screen"; }

    std::shared_ptr<TAgent> agent;
    std::shared_ptr<TBorder> border;
    std::vector<std::shared_ptr<TSpider>> spiders;

protected:
    // Keyboard and mouse, then every spider's pose, then the step.
    void StepScene(float dt) override;
    void DrawScene(float dt) override;
};

}  // namespace velmoor::demo
