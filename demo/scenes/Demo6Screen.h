#pragma once

#include <memory>

#include "demo/scenes/TAgent.h"
#include "demo/scenes/TAngularSpringLever.h"
#include "demo/scenes/TRectanglePlatform.h"
#include "demo/scenes/TSpringRectangleRope.h"
#include "demo/shell/TBorder.h"
#include "demo/shell/TDemoScreen.h"
#include "platform/Image.h"

namespace velmoor {
class TFixedLinearSpring;
class TLinearSpring;
}  // namespace velmoor

namespace velmoor::demo {

// Demo 6, "Linear and Angular Springs": four levers hinged to three pillars and held level by
// stiff angle springs, a rope of squares hanging from lever 3, another towed by the agent, and a
// ball hanging from the world on a soft spring.
class Demo6Screen : public TDemoScreen {
public:
    static constexpr float Force = 3000.0f;
    static constexpr float Torque = 14000.0f;
    // The pillars and levers share it, so that no lever collides with the pillar it is hinged to.
    static constexpr int32_t PlatformCollisionGroup = 100;

    Demo6Screen();

    void Load() override;
    // The pillars, levers, ropes, the ball and the floor, in that order of building.
    void LoadPlatforms();

    std::string ToString() const override { return "Demo6Screen"; }

    std::shared_ptr<TBorder> border;
    std::shared_ptr<TAgent> agent;
    std::shared_ptr<platform::Image> hangingTexture;
    std::shared_ptr<TBody> hangingBody;
    std::shared_ptr<TGeom> hangingGeom;
    std::shared_ptr<TFixedLinearSpring> fixedLinearSpring1;
    std::shared_ptr<TAngularSpringLever> angularSpringLever1;
    std::shared_ptr<TAngularSpringLever> angularSpringLever2;
    std::shared_ptr<TAngularSpringLever> angularSpringLever3;
    std::shared_ptr<TAngularSpringLever> angularSpringLever4;
    std::shared_ptr<TLinearSpring> linearSpring1;
    std::shared_ptr<TSpringRectangleRope> springRectangleRope1;
    std::shared_ptr<TLinearSpring> linearSpring2;
    std::shared_ptr<TSpringRectangleRope> springRectangleRope2;
    std::shared_ptr<TRectanglePlatform> platform1;
    float platform1WidthRatio = 0.1f;
    float platform1HeightRatio = 0.6f;
    std::shared_ptr<TRectanglePlatform> platform2;
    float platform2WidthRatio = 0.1f;
    float platform2HeightRatio = 0.7f;
    std::shared_ptr<TRectanglePlatform> platform3;
    float platform3WidthRatio = 0.1f;
    float platform3HeightRatio = 0.6f;
    std::shared_ptr<TRectanglePlatform> _floor;

protected:
    void DrawScene(float dt) override;
};

}  // namespace velmoor::demo
