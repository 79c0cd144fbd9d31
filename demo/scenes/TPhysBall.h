#pragma once

#include <cstdint>
#include <memory>

#include "engine/dynamics/CollisionCategories.h"
#include "engine/math/TObject.h"
#include "engine/math/Vector2.h"
#include "platform/Image.h"

namespace velmoor {
class TBody;
class TGeom;
class TPhysicsSimulator;
}  // namespace velmoor

namespace velmoor::demo {

// A ball fired by the ball launcher: a circle body with a ten-edged geometry in category 4 that
// collides with everything but category 5 (the launcher box). It lives ten seconds of updates
// (0.016 s each) and then takes its body and geometry out of the simulator.
//
// All balls draw one class-wide texture, made by the first ball that loads and kept for the rest
// of the run.
class TPhysBall : public TObject {
public:
    static constexpr float LifeTime = 10.0f;
    static constexpr float UpdateTime = 0.016f;
    static constexpr int32_t Category = CollisionCategories::Cat4;
    static constexpr int32_t CollidesWith = CollisionCategories::All & ~CollisionCategories::Cat5;

    // A ball of the radius at the position with the velocity, loaded into the simulator.
    static std::shared_ptr<TPhysBall> Create(const std::shared_ptr<TPhysicsSimulator>& simulator, int32_t radius,
                                             const Vector2& position, const Vector2& velocity);

    // The shared texture (on first use), the body at the start position with the start velocity
    // and its geometry.
    void Load(TPhysicsSimulator& simulator);
    // One tick of its life; when the life runs out, the body and geometry leave the simulator at
    // its next step.
    void Update();
    void Draw();

    float GetTimeLeft() const { return _timeLeft; }
    const std::shared_ptr<TBody>& GetBody() const { return _body; }
    const std::shared_ptr<TGeom>& GetGeom() const { return _geom; }
    // The class-wide texture, null until the first ball loads.
    static const std::shared_ptr<platform::Image>& GetBallTexture() { return s_ballTexture; }

    std::string ToString() const override { return "TPhysBall"; }

    int32_t _radius = 0;
    std::shared_ptr<TBody> _body;
    std::shared_ptr<TGeom> _geom;
    Vector2 _initialVel;
    Vector2 _intialPos;
    float _timeLeft = LifeTime;
    std::shared_ptr<TPhysicsSimulator> _physics;

private:
    static std::shared_ptr<platform::Image> s_ballTexture;
};

}  // namespace velmoor::demo
