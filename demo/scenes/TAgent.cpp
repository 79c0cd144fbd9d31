/*
 * Builds a movable cross of two diagonal beams and five discs, all attached to one rigid body.
 * Create only records the position; Load makes the textures, body and geometries from the settings
 * held at that moment, so collision settings go in between the two. The position and angle getters
 * and Draw read what Load created and need it to have run.
 */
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
    agentTexture = TSceneDrawing::CreateCircleTexture(16, TColor::Yellow, TColor::Black);
    agentCrossBeamTexture = TSceneDrawing::CreateRectangleTexture(16, 120, TColor::DarkGray, TColor::Black);

    // The 80 by 80 box only shapes the body's mass properties; collisions use the geometries
    // attached below.
    agentBody = TBodyFactory::CreateRectangleBody(&physics, 80.0f, 80.0f, 5.0f);
    agentBody->SetPosition(position);

    agentGeom[0] = TGeomFactory::CreateCircleGeom(&physics, agentBody, 16.0f, 10, Vector2(-40.0f, -40.0f), 0.0f, -1.0f);
    agentGeom[0]->SetRestitutionCoefficient(_discRestitution);
    agentGeom[0]->SetFrictionCoefficient(0.2f);
    SetCollisionSettings(*agentGeom[0], _collisionGroup, _collisionCategories, _collidesWith);
    // The other discs copy the first one's material and collision settings.
    const Vector2 offsets[] = {{-40.0f, 40.0f}, {40.0f, -40.0f}, {40.0f, 40.0f}, {0.0f, 0.0f}};
    // Fills slots 1 to 4, three corners and the hub. Slot 0 must be fully configured first, since
    // the clones take its settings.
    for (size_t i = 0; i < 4; ++i) {
        agentGeom[i + 1] = TGeomFactory::CloneGeom(&physics, agentBody, *agentGeom[0], offsets[i], 0.0f);
    }

    // A beam reaches 65 pixels from the centre and a corner disc's centre is about 56.6 away, so
    // with a radius of 16 the disc encloses the beam's end. The beams are not clones, so they get
    // the collision settings separately.
    agentGeom[5] =
        TGeomFactory::CreateRectangleGeom(&physics, agentBody, 16.0f, 130.0f, Vector2(0.0f, 0.0f), kBeamAngle, -1.0f);
    agentGeom[6] =
        TGeomFactory::CreateRectangleGeom(&physics, agentBody, 16.0f, 130.0f, Vector2(0.0f, 0.0f), -kBeamAngle, -1.0f);
    SetCollisionSettings(*agentGeom[5], _collisionGroup, _collisionCategories, _collidesWith);
    SetCollisionSettings(*agentGeom[6], _collisionGroup, _collisionCategories, _collidesWith);
}

void TAgent::Draw()
{
    // Beams go first so that the discs cover their ends and their crossing. Drawing by geometry
    // rather than by body gives each part its own offset and angle.
    TSceneDrawing::DrawTexture(*agentCrossBeamTexture, *agentGeom[5]);
    TSceneDrawing::DrawTexture(*agentCrossBeamTexture, *agentGeom[6]);
    for (size_t i = 0; i < 5; ++i) {
        TSceneDrawing::DrawTexture(*agentTexture, *agentGeom[i]);
    }
    TSceneDrawing::ResetTransform();
}

}  // namespace velmoor::demo
