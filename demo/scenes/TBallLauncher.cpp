/*
 * Runs a static box that shoots balls at a steady rate and holds those in flight. Create keeps the
 * simulator for later shots and loads the box; from then on Update advances a timer of its own,
 * adds a ball when the interval has passed, ticks the balls and forgets the expired ones.
 */
#include "demo/scenes/TBallLauncher.h"

#include <algorithm>

#include "demo/drawing/TColor.h"
#include "demo/drawing/TDrawingHelper.h"
#include "demo/scenes/TSceneDrawing.h"
#include "engine/dynamics/TBody.h"
#include "engine/dynamics/TBodyFactory.h"
#include "engine/dynamics/TGeom.h"
#include "engine/dynamics/TGeomFactory.h"
#include "engine/simulator/TPhysicsSimulator.h"

namespace velmoor::demo {

std::shared_ptr<TBallLauncher> TBallLauncher::Create(const std::shared_ptr<TPhysicsSimulator>& simulator,
                                                     const Vector2& position, const Vector2& direction, float speed)
{
    auto launcher = std::make_shared<TBallLauncher>();
    launcher->_position = position;
    launcher->_direction = direction;
    // Unit length makes _speed the ball's real speed: direction (3, 4) becomes (0.6, 0.8), and a
    // speed of 100 then gives the velocity (60, 80).
    launcher->_direction.Normalize();
    launcher->_speed = speed;
    launcher->_physics = simulator;
    launcher->Load(*simulator);
    return launcher;
}

void TBallLauncher::Load(TPhysicsSimulator& simulator)
{
    _boxtexture = TSceneDrawing::CreateRectangleTexture(_boxWidth, _boxHeight, TColor::White, TColor::Black, 1, 1, 1);
    const float width = static_cast<float>(_boxWidth);
    const float height = static_cast<float>(_boxHeight);
    _body = TBodyFactory::CreateRectangleBody(&simulator, width, height, 1.0f);
    _geom = TGeomFactory::CreateRectangleGeom(&simulator, _body, width, height, std::nullopt, 0.0f, -1.0f);
    _body->SetStatic(1);
    _body->SetPosition(_position);
    _geom->SetCollisionCategory(Category);
    _geom->SetCollidesWith(CollidesWith);
}

void TBallLauncher::Draw()
{
    // The box is drawn after the balls, so it covers a new ball that is still at its centre.
    for (const std::shared_ptr<TPhysBall>& ball : _balls) {
        ball->Draw();
    }
    TDrawingHelper::DrawGeom(*_geom, *_boxtexture);
}

void TBallLauncher::Update()
{
    // Summed in single precision: the sum first passes 2.0 at the 125th tick.
    _elapsedTime += UpdateTime;
    if (_elapsedTime > _createInterval) {
        // Starting again from zero, not from the remainder, keeps the same number of ticks between
        // shots.
        _elapsedTime = 0.0f;
        Vector2 velocity = _direction;
        velocity.Scale(_speed);
        _balls.push_back(TPhysBall::Create(_physics, _ballRadius, _position, velocity));
    }
    // A ball fired in this tick is already in the list and loses its first 0.016 s here.
    for (const std::shared_ptr<TPhysBall>& ball : _balls) {
        ball->Update();
    }
    // Must follow the ticking: a ball leaves the simulator in its own Update at this same limit.
    std::erase_if(_balls, [](const std::shared_ptr<TPhysBall>& ball) { return ball->GetTimeLeft() <= 0.0f; });
}

}  // namespace velmoor::demo
