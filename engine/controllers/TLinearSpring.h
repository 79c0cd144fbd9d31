#pragma once

#include <memory>

#include "engine/controllers/TController.h"
#include "engine/dynamics/TBody.h"
#include "engine/math/MathHelper.h"
#include "engine/math/Vector2.h"

namespace velmoor {

/// A damped linear spring between a point on each of two bodies (both body-local). A static body
/// is not pushed; the other one still is.
class TLinearSpring : public TController {
public:
    /// Adds the spring and damping forces at both attach points (static bodies left out); a broken spring or coincident ends do nothing.
    void Update(float dt) override;

    /// The first body.
    const std::shared_ptr<TBody>& GetBody1() const { return _body1; }
    /// Sets the first body.
    void SetBody1(std::shared_ptr<TBody> body) { _body1 = std::move(body); }
    /// The second body.
    const std::shared_ptr<TBody>& GetBody2() const { return _body2; }
    /// Sets the second body.
    void SetBody2(std::shared_ptr<TBody> body) { _body2 = std::move(body); }
    /// The attach point on body 1, in its frame, pixels.
    Vector2 GetAttachPoint1() const { return _attachPoint1; }
    /// Sets the attach point on body 1 (body-local).
    void SetAttachPoint1(const Vector2& point) { _attachPoint1.Set(point); }
    /// The attach point on body 2, in its frame, pixels.
    Vector2 GetAttachPoint2() const { return _attachPoint2; }
    /// Sets the attach point on body 2 (body-local).
    void SetAttachPoint2(const Vector2& point) { _attachPoint2.Set(point); }
    /// The stiffness: force per pixel (torque per radian for angle springs) of error.
    float GetSpringConstant() const { return _springConstant; }
    /// Sets the stiffness.
    void SetSpringConstant(float value) { _springConstant = value; }
    /// The damping: force (torque) per unit of velocity (the name is spelt as it always was).
    float GetDampningConstant() const { return _dampningConstant; }
    /// Sets the damping.
    void SetDampningConstant(float value) { _dampningConstant = value; }
    /// The error beyond which the spring breaks for good (3.40282e38, never, by default).
    float GetBreakPoint() const { return _breakpoint; }
    /// Sets the break point.
    void SetBreakPoint(float value) { _breakpoint = value; }
    /// The error at the last update: the current value minus the target (pixels, or radians for angle springs).
    float GetSpringError() const { return _springError; }
    /// The length at which the spring pulls with no force, pixels.
    float GetRestLength() const { return _restLength; }
    /// Sets the rest length, pixels.
    void SetRestLength(float value) { _restLength = value; }

    /// The rest length is the current distance between the two attach points.
    static std::shared_ptr<TLinearSpring> Create(std::shared_ptr<TBody> body1, const Vector2& attachPoint1,
                                                 std::shared_ptr<TBody> body2, const Vector2& attachPoint2,
                                                 float springConstant, float dampningConstant);

    std::string ToString() const override { return "TLinearSpring"; }

private:
    std::shared_ptr<TBody> _body1;
    std::shared_ptr<TBody> _body2;
    Vector2 _attachPoint1;
    Vector2 _attachPoint2;
    float _springConstant = 0.0f;
    float _dampningConstant = 0.0f;
    float _restLength = 0.0f;
    float _breakpoint = MathHelper::MaxValueF;
    float _springError = 0.0f;
    Vector2 _difference;
    Vector2 _force;
    Vector2 _worldPoint1;
    Vector2 _worldPoint2;
    Vector2 _velocityAtPoint1;
    Vector2 _velocityAtPoint2;
    Vector2 _relativeVelocity;
    Vector2 _differenceNormalized;
    float _dampningForce = 0.0f;
    float _springForce = 0.0f;
    float _epsilon = 1e-5f;
    float _temp = 0.0f;
};

}  // namespace velmoor
