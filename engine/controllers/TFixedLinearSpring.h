#pragma once

#include <memory>

#include "engine/controllers/TController.h"
#include "engine/dynamics/TBody.h"
#include "engine/math/MathHelper.h"
#include "engine/math/Vector2.h"

namespace velmoor {

/// A damped linear spring between a point on a body (body-local) and a fixed world point.
class TFixedLinearSpring : public TController {
public:
    /// Adds the spring and damping force at the body's attach point; a broken spring or coincident ends do nothing.
    void Update(float dt) override;

    /// The body the spring acts on.
    const std::shared_ptr<TBody>& GetBody() const { return _body; }
    /// Sets the body the spring acts on.
    void SetBody(std::shared_ptr<TBody> body) { _body = std::move(body); }
    /// The stiffness: force per pixel (torque per radian for angle springs) of error.
    float GetSpringConstant() const { return _springConstant; }
    /// Sets the stiffness.
    void SetSpringConstant(float value) { _springConstant = value; }
    /// The damping: force (torque) per unit of velocity (the name is spelt as it always was).
    float GetDampningConstant() const { return _dampningConstant; }
    /// Sets the damping.
    void SetDampningConstant(float value) { _dampningConstant = value; }
    /// The error beyond which the spring breaks for good (3.40282e38, never, by default).
    float GetBreakPoint() const { return _breakPoint; }
    /// Sets the break point.
    void SetBreakPoint(float value) { _breakPoint = value; }
    /// The error at the last update: the current value minus the target (pixels, or radians for angle springs).
    float GetSpringError() const { return _springError; }
    /// The attach point on the body, in its own frame, pixels.
    Vector2 GetBodyAttachPoint() const { return _bodyAttachPoint; }
    /// Sets the attach point on the body (body-local).
    void SetBodyAttachPoint(const Vector2& point) { _bodyAttachPoint.Set(point); }
    /// The fixed world point, pixels.
    Vector2 GetWorldAttachPoint() const { return _worldAttachPoint; }
    /// Moves the fixed world point (the mouse drag does this every step).
    void SetWorldAttachPoint(const Vector2& point) { _worldAttachPoint.Set(point); }
    /// The length at which the spring pulls with no force, pixels.
    float GetRestLength() const { return _restLength; }
    /// Sets the rest length, pixels.
    void SetRestLength(float value) { _restLength = value; }

    /// The rest length is the current distance between the two attach points.
    static std::shared_ptr<TFixedLinearSpring> Create(std::shared_ptr<TBody> body, const Vector2& bodyAttachPoint,
                                                      const Vector2& worldAttachPoint, float springConstant,
                                                      float dampningConstant);

    std::string ToString() const override { return "TFixedLinearSpring"; }

private:
    std::shared_ptr<TBody> _body;
    Vector2 _bodyAttachPoint;
    Vector2 _worldAttachPoint;
    float _springConstant = 0.0f;
    float _dampningConstant = 0.0f;
    float _restLength = 0.0f;
    float _breakPoint = MathHelper::MaxValueF;
    float _springError = 0.0f;
    Vector2 _difference;
    Vector2 _bodyWorldPoint;
    Vector2 _bodyVelocity;
    Vector2 _force;
    Vector2 _differenceNormalized;
    float _dampningForce = 0.0f;
    float _springForce = 0.0f;
    // Shortest length that Update still takes a direction from, since it divides by the length.
    float _epsilon = 1e-5f;
    float _temp = 0.0f;
};

}  // namespace velmoor
