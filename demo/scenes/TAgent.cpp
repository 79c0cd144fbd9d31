#include "demo/scenes/TAgent.h"

#include "demo/drawing/TColor.h"
#include "demo/scenes/TSceneDrawing.h"
#include "engine/dynamics/TBody.h"
#include "engine/dynamics/TBodyFactory.h"
#include "engine/dynamics/TGeom.h"
#include "engine/dynamics/TGeomFactory.h"
#include "engine/math/MathHelper.h"

namespace velmoor::demo {

namespace {

// The beams lie along the diagonals: a quarter turn, in single precision.
constexpr float kBeamAngle = 0.785398f;

void SetCollisionSettings(TGeom& geom, int32_t group, int32_t categories, int32_t collidesWith)
{
    geom.SetCollisionGroup(group);
    geom.SetCollisionCategory(categories);
    geom.SetCollidesWith(collidesWith);
}

}  // namespace

Vector2 TAgent::GetPosition() const { return agentBody->GetPosition(); }

float TAgent::GetDegrees() const { return MathHelper::ToDegrees(agentBody->GetRotation()); }

std::shared_ptr<TAgent> TAgent::Create(const Vector2& position)
{
    auto agent = std::make_shared<TAgent>();
    agent->position = position;
    return agent;
}

void TAgent::Load(TPhysicsSimulator& physics)
{
    LoadTextures(agentTexture, agentCrossBeamTexture);
    LoadBody(physics, position, 0.4f, _collisionGroup, _collisionCategories, _collidesWith, agentBody, agentGeom);
}

void TAgent::Draw() { DrawAgent(*agentTexture, *agentCrossBeamTexture, agentGeom); }

void TAgent::LoadTextures(std::shared_ptr<platform::Image>& discTexture, std::shared_ptr<platform::Image>& beamTexture)
{
    discTexture = TSceneDrawing::CreateCircleTexture(16, TColor::Yellow, TColor::Black);
    beamTexture = TSceneDrawing::CreateRectangleTexture(16, 120, TColor::DarkGray, TColor::Black);
}

void TAgent::LoadBody(TPhysicsSimulator& physics, const Vector2& position, float discRestitution, int32_t group,
                      int32_t categories, int32_t collidesWith, std::shared_ptr<TBody>& body, Geoms& geoms)
{
    body = TBodyFactory::CreateRectangleBody(&physics, 80.0f, 80.0f, 5.0f);
    body->SetPosition(position);

    geoms[0] = TGeomFactory::CreateCircleGeom(&physics, body, 16.0f, 10, Vector2(-40.0f, -40.0f), 0.0f, -1.0f);
    geoms[0]->SetRestitutionCoefficient(discRestitution);
    geoms[0]->SetFrictionCoefficient(0.2f);
    SetCollisionSettings(*geoms[0], group, categories, collidesWith);
    // The other discs copy the first one's material and collision settings.
    const Vector2 offsets[] = {{-40.0f, 40.0f}, {40.0f, -40.0f}, {40.0f, 40.0f}, {0.0f, 0.0f}};
    for (size_t i = 0; i < 4; ++i) {
        geoms[i + 1] = TGeomFactory::CloneGeom(&physics, body, *geoms[0], offsets[i], 0.0f);
    }

    geoms[5] = TGeomFactory::CreateRectangleGeom(&physics, body, 16.0f, 130.0f, Vector2(0.0f, 0.0f), kBeamAngle, -1.0f);
    geoms[6] = TGeomFactory::CreateRectangleGeom(&physics, body, 16.0f, 130.0f, Vector2(0.0f, 0.0f), -kBeamAngle, -1.0f);
    SetCollisionSettings(*geoms[5], group, categories, collidesWith);
    SetCollisionSettings(*geoms[6], group, categories, collidesWith);
}

void TAgent::DrawAgent(const platform::Image& discTexture, const platform::Image& beamTexture, const Geoms& geoms)
{
    TSceneDrawing::DrawTexture(beamTexture, *geoms[5]);
    TSceneDrawing::DrawTexture(beamTexture, *geoms[6]);
    for (size_t i = 0; i < 5; ++i) {
        TSceneDrawing::DrawTexture(discTexture, *geoms[i]);
    }
    TSceneDrawing::ResetTransform();
}

}  // namespace velmoor::demo
