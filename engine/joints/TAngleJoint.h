#pragma once

#include <memory>

#include "engine/dynamics/TBody.h"
#include "engine/joints/TJoint.h"
#include "engine/math/MathHelper.h"

namespace velmoor {

/// Drives the relative rotation of two bodies (body 2's total rotation minus body 1's) toward a
/// target angle; changing the target every step makes it a servo. No warm start.
class TAngleJoint : public TJoint {
public:
    void PreStep(float inverseDt) override;
    void Update() override;

    const std::shared_ptr<TBody>& GetBody1() const { return _body1; }
    void SetBody1(std::shared_ptr<TBody> body) { _body1 = std::move(body); }
    const std::shared_ptr<TBody>& GetBody2() const { return _body2; }
    void SetBody2(std::shared_ptr<TBody> body) { _body2 = std::move(body); }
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

    static std::shared_ptr<TAngleJoint> Create(std::shared_ptr<TBody> body1, std::shared_ptr<TBody> body2,
                                               float targetAngle);

    std::string ToString() const override { return "TAngleJoint"; }

private:
    std::shared_ptr<TBody> _body1;
    std::shared_ptr<TBody> _body2;
    float _biasFactor = 0.2f;
    float _targetAngle = 0.0f;
    float _softness = 0.0f;
    float _maxImpulse = MathHelper::MaxValueF;
    float _breakpoint = MathHelper::MaxValueF;
    float _massFactor = 0.0f;
    float _jointError = 0.0f;
    float _velocityBias = 0.0f;

    // True until the first PreStep, then set by PreStep when the joint is broken, a body is
    // missing, or both bodies are immovable (no effective angular mass); Update then does nothing.
    bool _inactive = true;
};

}  // namespace velmoor
