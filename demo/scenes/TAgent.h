#pragma once

#include <array>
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

// The keyboard-driven body of several demos: one body with the moment of inertia of an
// 80 x 80 rectangle of mass 5, carrying five discs of radius 16 (at the corners of an 80-pixel
// square and at the centre) and two crossed beams 16 x 130 along the diagonals. All seven
// geometries share one collision group, so they never collide with each other.
class TAgent : public TObject {
public:
    using Geoms = std::array<std::shared_ptr<TGeom>, 7>;  // 0..4 the discs, 5 and 6 the beams

    // The body's position and its rotation in degrees.
    Vector2 GetPosition() const;
    float GetDegrees() const;
    // The collision settings of the seven geometries; they take effect at Load.
    int32_t GetCollisionGroup() const { return _collisionGroup; }
    void SetCollisionGroup(int32_t group) { _collisionGroup = group; }
    void SetCollisionCategories(int32_t categories) { _collisionCategories = categories; }
    int32_t GetCollisionCategories() const { return _collisionCategories; }
    void SetCollidesWith(int32_t categories) { _collidesWith = categories; }
    int32_t GetCollidesWith() const { return _collidesWith; }
    // The restitution of the discs (0.4 unless set before Load).
    void SetDiscRestitution(float restitution) { _discRestitution = restitution; }

    // An agent that Load will place at the position.
    static std::shared_ptr<TAgent> Create(const Vector2& position);

    // The textures, the body at the position and its geometries: the first disc has the disc
    // restitution and friction 0.2, the other discs are its clones, and every geometry gets the
    // collision settings.
    void Load(TPhysicsSimulator& physics);
    // The beams, then the discs, each on its geometry; the origin and rotation are reset after.
    void Draw();

    std::string ToString() const override { return "TAgent"; }

    std::shared_ptr<platform::Image> agentTexture;
    std::shared_ptr<platform::Image> agentCrossBeamTexture;
    std::shared_ptr<TBody> agentBody;
    Geoms agentGeom;
    Vector2 position;
    int32_t _collisionCategories = CollisionCategories::All;
    int32_t _collidesWith = CollisionCategories::All;
    int32_t _collisionGroup = 1;
    float _discRestitution = 0.4f;
};

}  // namespace velmoor::demo
