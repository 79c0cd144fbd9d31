#pragma once

#include <memory>

#include "engine/dynamics/TBody.h"
#include "engine/joints/TJoint.h"
#include "engine/math/MathHelper.h"

namespace velmoor {

/// Lets the relative rotation of two bodies (body 2's total rotation minus body 1's) move freely
/// between a lower and an upper limit and pushes back only beyond them. The accumulated impulse
/// is clamped so that it can only push the angle back inside.
class TAngleLimitJoint : public TJoint {
public:
    /// Prepares the joint for this step's iterations (inverseDt is 1 / the step in seconds): measures the error, the bias and the effective mass, and applies last step's impulse again where the joint keeps one.
    void PreStep(float inverseDt) override;
    /// One solver iteration: applies the impulse that corrects the relative velocity.
    void Update() override;

    /// The first body.
    const std::shared_ptr<TBody>& GetBody1() const { return _body1; }
    /// Sets the first body.
    void SetBody1(std::shared_ptr<TBody> body) { _body1 = std::move(body); }
    /// The second body.
    const std::shared_ptr<TBody>& GetBody2() const { return _body2; }
    /// Sets the second body.
    void SetBody2(std::shared_ptr<TBody> body) { _body2 = std::move(body); }
    /// The share of the error fed back per step as a velocity bias (0.2 by default).
    float GetBiasFactor() const { return _biasFactor; }
    /// Sets the bias factor.
    void SetBiasFactor(float value) { _biasFactor = value; }
    /// The tolerance beyond a limit before the joint pushes back (0.01 by default; radians, or pixels for the slider).
    float GetSlop() const { return _slop; }
    /// Sets the slop.
    void SetSlop(float value) { _slop = value; }
    /// The softness, which lets the constraint give (0, rigid, by default).
    float GetSoftness() const { return _softness; }
    /// Sets the softness.
    void SetSoftness(float value) { _softness = value; }
    /// The upper limit of the angle, radians.
    float GetUpperLimit() const { return _upperLimit; }
    /// Sets the upper limit, radians.
    void SetUpperLimit(float value) { _upperLimit = value; }
    /// The lower limit of the angle, radians.
    float GetLowerLimit() const { return _lowerLimit; }
    /// Sets the lower limit, radians.
    void SetLowerLimit(float value) { _lowerLimit = value; }
    /// The error beyond which the joint breaks and stops acting (3.40282e38, never, by default).
    float GetBreakPoint() const { return _breakPoint; }
    /// Sets the break point (radians for angle joints, pixels otherwise).
    void SetBreakPoint(float value) { _breakPoint = value; }
    /// The error measured at the last PreStep (radians for angle joints, pixels otherwise).
    float GetJointError() const { return _jointError; }
    /// The solver's state as of the last PreStep or Update.
    float GetAccumulatedAngularImpulse() const { return _accumulatedAngularImpulse; }
    /// 1 when the last PreStep found the value above the upper limit (beyond the slop), else 0.
    int IsUpperLimitViolated() const { return _upperLimitViolated; }
    /// 1 when the last PreStep found the value below the lower limit (beyond the slop), else 0.
    int IsLowerLimitViolated() const { return _lowerLimitViolated; }
    /// The effective angular mass as of the last PreStep.
    float GetMassFactor() const { return _massFactor; }

    /// Note the order: lower limit first.
    static std::shared_ptr<TAngleLimitJoint> Create(std::shared_ptr<TBody> body1, std::shared_ptr<TBody> body2,
                                                    float lowerLimit, float upperLimit);

    std::string ToString() const override { return "TAngleLimitJoint"; }

private:
    std::shared_ptr<TBody> _body1;
    std::shared_ptr<TBody> _body2;
    float _biasFactor = 0.2f;
    float _slop = 0.01f;
    float _softness = 0.0f;
    float _upperLimit = 0.0f;
    float _lowerLimit = 0.0f;
    float _breakPoint = MathHelper::MaxValueF;
    float _velocityBias = 0.0f;
    float _accumulatedAngularImpulse = 0.0f;
    float _massFactor = 0.0f;
    float _jointError = 0.0f;
    int _upperLimitViolated = 0;
    int _lowerLimitViolated = 0;
    float _difference = 0.0f;
    float _accumulatedAngularImpulseOld = 0.0f;
    float _angularImpulse = 0.0f;

    // True until the first PreStep, then set by PreStep when the joint is broken, a body is
    // missing, or the angular mass is undefined (both bodies immovable and no softness).
    bool _inactive = true;
};

}  // namespace velmoor
