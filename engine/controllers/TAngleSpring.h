#pragma once

#include <memory>

#include "engine/controllers/TController.h"
#include "engine/dynamics/TBody.h"
#include "engine/math/MathHelper.h"

namespace velmoor {

/// A damped torsion spring that holds body 2's total rotation minus body 1's at a target. Each
/// body is damped by its own angular velocity and its torque is capped separately.
class TAngleSpring : public TController {
public:
    /// Adds the spring and damping torques to both bodies (static ones left out), each capped at the maximum torque; a broken spring does nothing.
    void Update(float dt) override;

    /// The first body.
    const std::shared_ptr<TBody>& GetBody1() const { return _body1; }
    /// Sets the first body.
    void SetBody1(std::shared_ptr<TBody> body) { _body1 = std::move(body); }
    /// The second body.
    const std::shared_ptr<TBody>& GetBody2() const { return _body2; }
    /// Sets the second body.
    void SetBody2(std::shared_ptr<TBody> body) { _body2 = std::move(body); }
    /// The stiffness: force per pixel (torque per radian for angle springs) of error.
    float GetSpringConstant() const { return _springConstant; }
    /// Sets the stiffness.
    void SetSpringConstant(float value) { _springConstant = value; }
    /// The damping: force (torque) per unit of velocity (the name is spelt as it always was).
    float GetDampningConstant() const { return _dampningConstant; }
    /// Sets the damping.
    void SetDampningConstant(float value) { _dampningConstant = value; }
    /// The relative rotation the spring holds, radians.
    float GetTargetAngle() const { return _targetAngle; }
    /// Stores the angle clamped into [-5.5, 5.5] radians.
    void SetTargetAngle(float value);
    /// The error beyond which the spring breaks for good (3.40282e38, never, by default).
    float GetBreakpoint() const { return _breakpoint; }
    /// Sets the break point.
    void SetBreakpoint(float value) { _breakpoint = value; }
    /// The largest torque the spring applies to a body (3.40282e38 by default).
    float GetMaxTorque() const { return _maxTorque; }
    /// Caps the torque per body.
    void SetMaxTorque(float value) { _maxTorque = value; }
    /// The error at the last update: the current value minus the target (pixels, or radians for angle springs).
    float GetSpringError() const { return _springError; }

    /// The target is the bodies' current relative rotation (not clamped).
    static std::shared_ptr<TAngleSpring> Create(std::shared_ptr<TBody> body1, std::shared_ptr<TBody> body2,
                                                float springConstant, float dampningConstant);

    std::string ToString() const override { return "TAngleSpring"; }

private:
    std::shared_ptr<TBody> _body1;
    std::shared_ptr<TBody> _body2;
    float _springConstant = 0.0f;
    float _dampningConstant = 0.0f;
    float _targetAngle = 0.0f;
    float _breakpoint = MathHelper::MaxValueF;
    float _maxTorque = MathHelper::MaxValueF;
    float _springError = 0.0f;
};

}  // namespace velmoor
