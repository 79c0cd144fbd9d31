/*
 * Keeps one short-lived ball: it enters the simulator moving, counts its life down in ticks and is
 * taken out at the end. Create stores the start values before Load, which reads them, and keeps
 * the simulator that Update needs for the removal.
 */
#include "demo/scenes/TPhysBall.h"

#include "demo/drawing/TColor.h"
#include "demo/drawing/TDrawingHelper.h"
#include "demo/scenes/TSceneDrawing.h"
#include "engine/dynamics/TBody.h"
#include "engine/dynamics/TBodyFactory.h"
#include "engine/dynamics/TGeom.h"
#include "engine/dynamics/TGeomFactory.h"
#include "engine/simulator/TPhysicsSimulator.h"

namespace velmoor::demo {

std::shared_ptr<platform::Image> TPhysBall::s_ballTexture;

std::shared_ptr<TPhysBall> TPhysBall::Create(const std::shared_ptr<TPhysicsSimulator>& simulator, int32_t radius,
                                             const Vector2& position, const Vector2& velocity)
{
    auto ball = std::make_shared<TPhysBall>();
    ball->_initialVel = velocity;
    ball->_intialPos = position;
    ball->_radius = radius;
    ball->Load(*simulator);
    ball->_physics = simulator;
    return ball;
}

void TPhysBall::Load(TPhysicsSimulator& simulator)
{
    // The first ball's radius settles the texture; a later ball of another radius does not get a
    // new one.
    if (!s_ballTexture) {
        s_ballTexture = TSceneDrawing::CreateCircleTexture(_radius, TColor::Black, TColor::White, 1, 1, 1);
    }
    const float radius = static_cast<float>(_radius);
    _body = TBodyFactory::CreateCircleBody(&simulator, radius, 1.0f);
    _geom = TGeomFactory::CreateCircleGeom(&simulator, _body, radius, 10, std::nullopt, 0.0f, -1.0f);
    _geom->SetCollidesWith(CollidesWith);
    _geom->SetCollisionCategory(Category);
    _body->SetPosition(_intialPos);
    _body->SetLinearVelocity(_initialVel);
}

void TPhysBall::Update()
{
    // Ten seconds last about 625 ticks, so a launcher firing every 125 ticks has about five balls
    // alive.
    _timeLeft -= UpdateTime;
    if (_timeLeft > 0.0f) {
        return;
    }
    // Nothing records the removal, so a further Update would ask for it again; the launcher drops
    // the ball in the same tick.
    _physics->RemoveBody(_body);
    _physics->RemoveGeom(_geom);
}

void TPhysBall::Draw() { TDrawingHelper::DrawGeom(*_geom, *s_ballTexture); }

}  // namespace velmoor::demo
