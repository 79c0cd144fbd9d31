#pragma once

#include <cstdint>
#include <memory>

#include "engine/dynamics/CollisionCategories.h"
#include "engine/math/TObject.h"
#include "engine/math/Vector2.h"
#include "platform/Image.h"

namespace velmoor {
class TAngleJoint;
class TBody;
class TGeom;
class TPhysicsSimulator;
class TRevoluteJoint;
}  // namespace velmoor

namespace velmoor::demo {

// A disc with a two-segment leg on each side. Each hip and knee is a revolute joint paired with
// an angle joint; the spider switches the angle joints' targets between a stretched and a flexed
// pose every four seconds of the time its Update is given. All five geometries share the
// spider's collision group, so its own parts never collide with each other.
class TSpider : public TObject {
public:
    // The seconds a pose is held before the spider switches to the other one.
    static constexpr float PoseSeconds = 4.0f;

    const std::shared_ptr<TBody>& GetBody() const { return _body; }
    // Kept and returned only; the geometries keep the default categories.
    int32_t GetCollisionCategory() const { return _collisioncategory; }
    void SetCollisionCategory(int32_t categories) { _collisioncategory = categories; }
    int32_t GetCollidesWith() const { return _collidesWith; }
    void SetCollidesWith(int32_t categories) { _collidesWith = categories; }
    int32_t GetCollisionGroup() const { return _collisionGroup; }
    void SetCollisionGroup(int32_t group) { _collisionGroup = group; }

    // A spider whose body Load will centre on the position.
    static std::shared_ptr<TSpider> Create(const Vector2& position);

    void ApplyForce(const Vector2& force);
    void ApplyTorque(float torque);
    // The textures, the five bodies with both legs stretched out level, their geometries, and the
    // hip and knee joints (each angle joint's impulse capped at 300).
    void Load(TPhysicsSimulator& physics);
    // Advances the pose timer by dt; past four seconds it switches the pose and starts again from
    // 0. Every call sets the four angle joints' targets to the current pose (the left side
    // mirrored).
    void Update(float dt);
    // The legs, then the body; the origin and rotation are reset after.
    void Draw();

    std::string ToString() const override { return "TSpider"; }

    std::shared_ptr<platform::Image> _spiderTexture;
    std::shared_ptr<platform::Image> _upperLegTexture;
    std::shared_ptr<platform::Image> _lowerLegTexture;
    std::shared_ptr<TBody> _body;
    std::shared_ptr<TBody> _leftUpperLegBody;
    std::shared_ptr<TBody> _leftLowerLegBody;
    std::shared_ptr<TBody> _rightUpperLegBody;
    std::shared_ptr<TBody> _rightLowerLegBody;
    std::shared_ptr<TGeom> _geom;
    std::shared_ptr<TGeom> _leftUpperLegGeom;
    std::shared_ptr<TGeom> _leftLowerLegGeom;
    std::shared_ptr<TGeom> _rightUpperLegGeom;
    std::shared_ptr<TGeom> _rightLowerLegGeom;
    std::shared_ptr<TRevoluteJoint> _leftShoulderRevoluteJoint;
    std::shared_ptr<TAngleJoint> _leftShoulderAngleJoint;
    std::shared_ptr<TRevoluteJoint> _rightShoulderRevoluteJoint;
    std::shared_ptr<TAngleJoint> _rightShoulderAngleJoint;
    std::shared_ptr<TRevoluteJoint> _leftKneeRevoluteJoint;
    std::shared_ptr<TAngleJoint> _leftKneeAngleJoint;
    std::shared_ptr<TRevoluteJoint> _rightKneeRevoluteJoint;
    std::shared_ptr<TAngleJoint> _rightKneeAngleJoint;
    int32_t _spiderBodyRadius = 20;
    Vector2 _upperLegSize = Vector2(40.0f, 12.0f);
    Vector2 _lowerLegSize = Vector2(30.0f, 12.0f);
    int32_t _collisioncategory = CollisionCategories::All;
    int32_t _collidesWith = CollisionCategories::All;
    int32_t _collisionGroup = 0;
    Vector2 _position;
    int32_t _kneeFlexed = 0;
    float _kneeTargetAngle = 0.4f;
    float _shoulderTargetAngle = 0.2f;
    float _s = 0.0f;

private:
    static void _DrawGeom(const TGeom& geom, const platform::Image& image);
};

}  // namespace velmoor::demo
