#pragma once

#include <memory>

#include "engine/controllers/TController.h"
#include "engine/dynamics/TBody.h"
#include "engine/math/MathHelper.h"

namespace velmoor {

/// A damped torsion spring that holds one body at an absolute total rotation.
class TFixedAngleSpring : public TController {
public:
    /// Adds the spring and damping torque to the body, capped at the maximum torque; a broken spring does nothing.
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
    /// The total rotation the spring holds the body at, radians.
    float GetTargetAngle() const { return _targetAngle; }
    /// Sets the target rotation, radians (not clamped).
    void SetTargetAngle(float value) { _targetAngle = value; }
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

    /// The target is the body's total rotation now.
    static std::shared_ptr<TFixedAngleSpring> Create(std::shared_ptr<TBody> body, float springConstant,
                                                     float dampningConstant);

    std::string ToString() const override { return "TFixedAngleSpring"; }

private:
    std::shared_ptr<TBody> _body;
    float _springConstant = 0.0f;
    float _dampningConstant = 0.0f;
    float _targetAngle = 0.0f;
    float _breakpoint = MathHelper::MaxValueF;
    float _maxTorque = MathHelper::MaxValueF;
    float _springError = 0.0f;
};

}  // namespace velmoor
