#pragma once

#include <memory>
#include <vector>

#include "demo/scenes/TAgent.h"
#include "demo/scenes/TCircles.h"
#include "demo/shell/TBorder.h"
#include "demo/shell/TDemoScreen.h"

namespace velmoor::demo {

// Demo 8, "Broad Phase Collision Stress Test": 1,600 small balls in forty rows of forty and the
// agent, without gravity, framed by the walls. The balls' masks admit only Cat5, which no ball
// has, so the broad phase weighs every pair but only ball-wall and ball-agent pairs collide. The
// debug view shows just its performance panel.
class Demo8Screen : public TDemoScreen {
public:
    static constexpr float Force = 1000.0f;
    static constexpr float Torque = 14000.0f;
    static constexpr int32_t RowsPerGroup = 10;
    static constexpr int32_t BallsPerRow = 40;

    Demo8Screen();

    void Load() override;
    // Ten rows of each group, red, blue, green, then black, from the top of the window down.
    void LoadCircles();

    std::string ToString() const override { return "Demo8Screen"; }

    std::shared_ptr<TBorder> border;
    std::shared_ptr<TAgent> agent;
    std::vector<std::shared_ptr<TCircles>> redCircles;
    std::vector<std::shared_ptr<TCircles>> blueCircles;
    std::vector<std::shared_ptr<TCircles>> greenCircles;
    std::vector<std::shared_ptr<TCircles>> blackCircles;

protected:
    void DrawScene(float dt) override;
};

}  // namespace velmoor::demo
