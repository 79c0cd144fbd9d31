#pragma once

#include <memory>

#include "engine/dynamics/TBody.h"
#include "engine/joints/TAngleJoint.h"
#include "engine/joints/TCircularInterpolator.h"
#include "engine/joints/TRevoluteJoint.h"
#include "engine/math/TObject.h"
#include "engine/math/Vector2.h"

namespace velmoor {

class TPhysicsSimulator;

/// A revolute joint and an angle joint on the same two bodies; the angle joint's target follows
/// a two-dimensional input (a stick direction) through a circular interpolator.
class TInteractiveAngleJoint : public TObject {
public:
    /// The revolute joint that pins the bodies together.
    const std::shared_ptr<TRevoluteJoint>& GetRevoluteJoint() const { return _revoluteJoint; }
    /// Replaces the revolute joint (the name is spelt as it always was).
    void SetRevolutJoint(std::shared_ptr<TRevoluteJoint> joint) { _revoluteJoint = std::move(joint); }
    /// The angle joint whose target follows the input.
    const std::shared_ptr<TAngleJoint>& GetAngleJoint() const { return _angleJoint; }
    /// Replaces the angle joint.
    void SetAngleJoint(std::shared_ptr<TAngleJoint> joint) { _angleJoint = std::move(joint); }

    /// angle1 to angle4 are the targets for the input directions +X, +Y, -X, -Y. Registers nothing.
    static std::shared_ptr<TInteractiveAngleJoint> Create(float angle1, float angle2, float angle3, float angle4,
                                                          float angleMin, float angleMax, float softness,
                                                          const Vector2& anchor, std::shared_ptr<TBody> body1,
                                                          std::shared_ptr<TBody> body2);
    /// Adds the revolute joint, then the angle joint, to the simulator.
    void Load(TPhysicsSimulator* simulator);
    /// Removes both joints from the simulator (at its next step).
    void Unload(TPhysicsSimulator* simulator);
    /// Sets the angle joint's target from the input direction.
    void CalculateJoint(float x, float y);

    std::string ToString() const override { return "TInteractiveAngleJoint"; }

private:
    float _angle1 = 0.0f, _angle2 = 0.0f, _angle3 = 0.0f, _angle4 = 0.0f;
    float _angleMin = 0.0f, _angleMax = 0.0f;
    std::shared_ptr<TCircularInterpolator> _circularInterpolator;
    std::shared_ptr<TRevoluteJoint> _revoluteJoint;
    std::shared_ptr<TAngleJoint> _angleJoint;
    float _softness = 0.0f;
    std::shared_ptr<TBody> _body1;
    std::shared_ptr<TBody> _body2;
    Vector2 _anchor;
};

}  // namespace velmoor
