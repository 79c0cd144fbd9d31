#pragma once

#include <memory>

#include "engine/dynamics/TBody.h"
#include "engine/joints/TJoint.h"
#include "engine/math/MathHelper.h"

namespace velmoor {

/// Drives one body's absolute total rotation toward a target angle. No warm start.
class TFixedAngleJoint : public TJoint {
public:
    void PreStep(float inverseDt) override;
    void Update() override;

    const std::shared_ptr<TBody>& GetBody() const { return _body; }
    void SetBody(std::shared_ptr<TBody> body) { _body = std::move(body); }
    float GetBiasFactor() const { return _biasFactor; }
    void SetBiasFactor(float value) { _biasFactor = value; }
    float GetSoftness() const { return _softness; }
    void SetSoftness(float value) { _softness = value; }
    float GetBreakPoint() const { return _breakpoint; }
    void SetBreakPoint(float value) { _breakpoint = value; }
    float GetJointError() const { return _jointError; }
    /// The effective angular mass as of the last PreStep.
    float GetMassFactor() const { return _massFactor; }
    float GetTargetAngle() const { return _targetAngle; }
    void SetTargetAngle(float value) { _targetAngle = value; }
    float GetMaxImpulse() const { return _maxImpulse; }
    void SetMaxImpulse(float value) { _maxImpulse = value; }

    static std::shared_ptr<TFixedAngleJoint> Create(std::shared_ptr<TBody> body, float targetAngle);

    std::string ToString() const override { return "TFixedAngleJoint"; }

private:
    std::shared_ptr<TBody> _body;
    float _biasFactor = 0.2f;
    float _targetAngle = 0.0f;
    float _softness = 0.0f;
    float _maxImpulse = MathHelper::MaxValueF;
    float _breakpoint = MathHelper::MaxValueF;
    float _massFactor = 0.0f;
    float _jointError = 0.0f;
    float _velocityBias = 0.0f;

    // True until the first PreStep, then set by PreStep when the joint is broken, the body is
    // missing or cannot turn.
    bool _inactive = true;
};

}  // namespace velmoor
