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
    void Update(float dt) override;

    const std::shared_ptr<TBody>& GetBody1() const { return _body1; }
    void SetBody1(std::shared_ptr<TBody> body) { _body1 = std::move(body); }
    const std::shared_ptr<TBody>& GetBody2() const { return _body2; }
    void SetBody2(std::shared_ptr<TBody> body) { _body2 = std::move(body); }
    float GetSpringConstant() const { return _springConstant; }
    void SetSpringConstant(float value) { _springConstant = value; }
    float GetDampningConstant() const { return _dampningConstant; }
    void SetDampningConstant(float value) { _dampningConstant = value; }
    float GetTargetAngle() const { return _targetAngle; }
    /// Stores the angle clamped into [-5.5, 5.5] radians.
    void SetTargetAngle(float value);
    float GetBreakpoint() const { return _breakpoint; }
    void SetBreakpoint(float value) { _breakpoint = value; }
    float GetMaxTorque() const { return _maxTorque; }
    void SetMaxTorque(float value) { _maxTorque = value; }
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
