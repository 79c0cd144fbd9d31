#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "demo/scenes/TPhysBall.h"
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

// A static box that fires a ball from its centre every two seconds of updates (0.016 s each,
// whatever the step length) and drops each ball when its life runs out. The box is in category 5
// and collides with everything but category 4, the balls' category, so balls leave it unhindered.
class TBallLauncher : public TObject {
public:
    static constexpr float UpdateTime = 0.016f;
    static constexpr int32_t Category = CollisionCategories::Cat5;
    static constexpr int32_t CollidesWith = CollisionCategories::All & ~CollisionCategories::Cat4;

    // A launcher at the position firing along the direction (normalised) at the speed, loaded
    // into the simulator.
    static std::shared_ptr<TBallLauncher> Create(const std::shared_ptr<TPhysicsSimulator>& simulator,
                                                 const Vector2& position, const Vector2& direction, float speed);

    // The box texture, the static box body at the position and its geometry.
    void Load(TPhysicsSimulator& simulator);
    // Every ball, then the box.
    void Draw();
    // One tick: fires a ball once more than the interval has passed since the last one, then
    // ticks every ball and drops those whose life ran out.
    void Update();

    const std::vector<std::shared_ptr<TPhysBall>>& GetBalls() const { return _balls; }
    const std::shared_ptr<TBody>& GetBody() const { return _body; }
    const std::shared_ptr<TGeom>& GetGeom() const { return _geom; }

    std::string ToString() const override { return "TBallLauncher"; }

    Vector2 _direction;
    float _speed = 0.0f;
    std::shared_ptr<platform::Image> _boxtexture;
    std::shared_ptr<platform::Image> _ballTexture;  // unused: the balls share TPhysBall's texture
    int32_t _ballRadius = 15;
    int32_t _boxWidth = 50;
    int32_t _boxHeight = 50;
    std::shared_ptr<TPhysicsSimulator> _physics;
    Vector2 _position;
    std::vector<std::shared_ptr<TPhysBall>> _balls;  // live balls, oldest first
    float _elapsedTime = 0.0f;
    float _createInterval = 2.0f;
    std::shared_ptr<TBody> _body;
    std::shared_ptr<TGeom> _geom;
};

}  // namespace velmoor::demo
