#pragma once

#include <memory>

#include "engine/controllers/TController.h"
#include "engine/dynamics/TBody.h"
#include "engine/math/MathHelper.h"

namespace velmoor {

/// A damped torsion spring that holds one body at an absolute total rotation.
class TFixedAngleSpring : public TController {
public:
    void Update(float dt) override;

    const std::shared_ptr<TBody>& GetBody() const { return _body; }
    void SetBody(std::shared_ptr<TBody> body) { _body = std::move(body); }
    float GetSpringConstant() const { return _springConstant; }
    void SetSpringConstant(float value) { _springConstant = value; }
    float GetDampningConstant() const { return _dampningConstant; }
    void SetDampningConstant(float value) { _dampningConstant = value; }
    float GetTargetAngle() const { return _targetAngle; }
    void SetTargetAngle(float value) { _targetAngle = value; }
    float GetBreakpoint() const { return _breakpoint; }
    void SetBreakpoint(float value) { _breakpoint = value; }
    float GetMaxTorque() const { return _maxTorque; }
    void SetMaxTorque(float value) { _maxTorque = value; }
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
