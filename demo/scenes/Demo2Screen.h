#pragma once

#include <memory>

#include "demo/shell/TDemoScreen.h"
#include "platform/Image.h"

namespace velmoor {
class TGeom;
}

namespace velmoor::demo {

// Demo 2, "Two Bodies with Geometry": a square and a disc, one geometry each, in a world without
// gravity; the square is pushed into the disc at the start. The debug view shows the distance
// grids too.
class Demo2Screen : public TDemoScreen {
public:
    static constexpr float Force = 500.0f;
    static constexpr float Torque = 10000.0f;

    Demo2Screen();

    void Load() override;
    // Clears the simulator.
    void Unload() override;

    std::string ToString() const override { return "Demo2Screen"; }

    std::shared_ptr<platform::Image> _rectTex;
    std::shared_ptr<platform::Image> _circleTex;
    std::shared_ptr<TBody> _rectBody;
    std::shared_ptr<TBody> _circleBody;
    std::shared_ptr<TGeom> _rectGeom;
    std::shared_ptr<TGeom> _circleGeom;

protected:
    void DrawScene(float dt) override;
};

}  // namespace velmoor::demo
