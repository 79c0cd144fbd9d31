#pragma once

#include <memory>

#include "demo/scenes/TAgent.h"
#include "demo/scenes/TWaterContainer.h"
#include "demo/shell/TBorder.h"
#include "demo/shell/TDemoScreen.h"
#include "platform/Image.h"

namespace velmoor {
class TBody;
class TGeom;
}  // namespace velmoor

namespace velmoor::demo {

// Demo 12, "Fluid Drag Controllers": a pool of translucent liquid fills the window below y = 400
// inside the walls; two planks, a box and the agent float in it, and every entry and exit makes a
// wave. A crest near the left wall is already running when the demo opens.
class Demo12Screen : public TDemoScreen {
public:
    static constexpr float Force = 3000.0f;
    static constexpr float Torque = 14000.0f;
    static constexpr float AgentMass = 15.0f;
    static constexpr float PoolTop = 400.0f;
    static constexpr int32_t SurfaceNodes = 200;

    Demo12Screen();

    void Load() override;

    std::string ToString() const override { return "Demo12Screen"; }

    std::shared_ptr<TBorder> border;
    std::shared_ptr<TAgent> agent;
    std::shared_ptr<TBody> body1, body2, body3;  // left plank, right plank, box
    std::shared_ptr<TGeom> geom1, geom2, geom3;
    std::shared_ptr<platform::Image> tex;  // the plank texture, for both planks
    std::shared_ptr<TWaterContainer> water;
    std::shared_ptr<platform::Image> boxTex;

protected:
    // The liquid is drawn last, over the bodies, so their submerged parts show through it.
    void DrawScene(float dt) override;
};

}  // namespace velmoor::demo
