#pragma once

#include <memory>

#include "demo/scenes/TAgent.h"
#include "demo/scenes/TCircles.h"
#include "demo/shell/TBorder.h"
#include "demo/shell/TDemoScreen.h"

namespace velmoor::demo {

// Demo 5, "Collision Categories": twelve rows of circles in four colours framed around the agent,
// without gravity. Red, green and blue circles collide with their own colour and with black;
// black collides with everything but the agent; the agent with everything but black.
class Demo5Screen : public TDemoScreen {
public:
    static constexpr float Force = 800.0f;
    static constexpr float Torque = 10000.0f;

    Demo5Screen();

    void Load() override;
    // The twelve rows, red, green, blue, then black, each given its collision settings and loaded.
    void LoadCircles();

    std::string ToString() const override { return "Demo5Screen"; }

    std::shared_ptr<TBorder> border;
    std::shared_ptr<TAgent> agent;
    std::shared_ptr<TCircles> redCircles1;
    std::shared_ptr<TCircles> redCircles2;
    std::shared_ptr<TCircles> redCircles3;
    std::shared_ptr<TCircles> blueCircles1;
    std::shared_ptr<TCircles> blueCircles2;
    std::shared_ptr<TCircles> blueCircles3;
    std::shared_ptr<TCircles> greenCircles1;
    std::shared_ptr<TCircles> greenCircles2;
    std::shared_ptr<TCircles> greenCircles3;
    std::shared_ptr<TCircles> blackCircles1;
    std::shared_ptr<TCircles> blackCircles2;
    std::shared_ptr<TCircles> blackCircles3;

protected:
    void DrawScene(float dt) override;
};

}  // namespace velmoor::demo
