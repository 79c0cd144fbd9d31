#pragma once

#include <cstdint>
#include <memory>

#include "demo/scenes/TAgent.h"
#include "demo/scenes/TFloor.h"
#include "demo/scenes/TPyramid.h"
#include "demo/shell/TDemoScreen.h"
#include "platform/Image.h"

namespace velmoor::demo {

// Demo 4, "Stacked Bodies": a pyramid of 136 square blocks on a static floor, and the agent to
// knock it over.
class Demo4Screen : public TDemoScreen {
public:
    static constexpr float Force = 1000.0f;
    static constexpr float Torque = 14000.0f;

    Demo4Screen();

    void Load() override;

    std::string ToString() const override { return "Demo4Screen"; }

    std::shared_ptr<TAgent> agent;
    std::shared_ptr<TFloor> _floor;
    std::shared_ptr<TPyramid> pyramid;
    int32_t pyramidBaseBodyCount = 16;
    std::shared_ptr<platform::Image> rectangleTexture;

protected:
    void DrawScene(float dt) override;
};

}  // namespace velmoor::demo
