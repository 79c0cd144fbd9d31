#pragma once

#include <memory>

#include "engine/dynamics/TBody.h"
#include "engine/joints/TJoint.h"
#include "engine/math/MathHelper.h"

namespace velmoor {

/// Lets one body's absolute total rotation move freely between a lower and an upper limit and
/// pushes back only beyond them.
class TFixedAngleLimitJoint : public TJoint {
public:
    void PreStep(float inverseDt) override;
    void Update() override;

    const std::shared_ptr<TBody>& GetBody() const { return _body; }
    void SetBody(std::shared_ptr<TBody> body) { _body = std::move(body); }
    float GetBiasFactor() const { return _biasFactor; }
    void SetBiasFactor(float value) { _biasFactor = value; }
    float GetSlop() const { return _slop; }
    void SetSlop(float value) { _slop = value; }
    float GetSoftness() const { return _softness; }
    void SetSoftness(float value) { _softness = value; }
    float GetUpperLimit() const { return _upperLimit; }
    void SetUpperLimit(float value) { _upperLimit = value; }
    float GetLowerLimit() const { return _lowerLimit; }
    void SetLowerLimit(float value) { _lowerLimit = value; }
    float GetBreakPoint() const { return _breakpoint; }
    void SetBreakPoint(float value) { _breakpoint = value; }
    float GetJointError() const { return _jointError; }
    /// The solver's state as of the last PreStep or Update.
    float GetAccumulatedAngularImpulse() const { return _accumulatedAngularImpulse; }
    int IsUpperLimitViolated() const { return _upperLimitViolated; }
    int IsLowerLimitViolated() const { return _lowerLimitViolated; }
    float GetMassFactor() const { return _massFactor; }

    /// Note the order: lower limit first.
    static std::shared_ptr<TFixedAngleLimitJoint> Create(std::shared_ptr<TBody> body, float lowerLimit,
                                                         float upperLimit);

    std::string ToString() const override { return "TFixedAngleLimitJoint"; }

private:
    std::shared_ptr<TBody> _body;
    float _biasFactor = 0.2f;
    float _slop = 0.01f;
    float _softness = 0.0f;
    float _upperLimit = 0.0f;
    float _lowerLimit = 0.0f;
    float _breakpoint = MathHelper::MaxValueF;
    float _velocityBias = 0.0f;
    float _accumulatedAngularImpulse = 0.0f;
    float _massFactor = 0.0f;
    float _jointError = 0.0f;
    int _upperLimitViolated = 0;
    int _lowerLimitViolated = 0;
    float _difference = 0.0f;
    float _accumulatedAngularImpulseOld = 0.0f;
    float _angularImpulse = 0.0f;

    // True until the first PreStep, then set by PreStep when the joint is broken, the body is
    // missing or cannot turn.
    bool _inactive = true;
};

}  // namespace velmoor
