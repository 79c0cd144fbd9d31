#pragma once

#include <memory>

#include "engine/dynamics/TBody.h"
#include "engine/joints/TJoint.h"
#include "engine/math/MathHelper.h"

namespace velmoor {

/// Drives one body's absolute total rotation toward a target angle. No warm start.
class TFixedAngleJoint : public TJoint {
public:
    /// Prepares the joint for this step's iterations (inverseDt is 1 / the step in seconds): measures the error, the bias and the effective mass, and applies last step's impulse again where the joint keeps one.
    void PreStep(float inverseDt) override;
    /// One solver iteration: applies the impulse that corrects the relative velocity.
    void Update() override;

    /// The body the joint ties to the world.
    const std::shared_ptr<TBody>& GetBody() const { return _body; }
    /// Sets the body the joint ties to the world.
    void SetBody(std::shared_ptr<TBody> body) { _body = std::move(body); }
    /// The share of the error fed back per step as a velocity bias (0.2 by default).
    float GetBiasFactor() const { return _biasFactor; }
    /// Sets the bias factor.
    void SetBiasFactor(float value) { _biasFactor = value; }
    /// The softness, which lets the constraint give (0, rigid, by default).
    float GetSoftness() const { return _softness; }
    /// Sets the softness.
    void SetSoftness(float value) { _softness = value; }
    /// The error beyond which the joint breaks and stops acting (3.40282e38, never, by default).
    float GetBreakPoint() const { return _breakpoint; }
    /// Sets the break point (radians for angle joints, pixels otherwise).
    void SetBreakPoint(float value) { _breakpoint = value; }
    /// The error measured at the last PreStep (radians for angle joints, pixels otherwise).
    float GetJointError() const { return _jointError; }
    /// The effective angular mass as of the last PreStep.
    float GetMassFactor() const { return _massFactor; }
    /// The total rotation the joint drives the body toward, radians.
    float GetTargetAngle() const { return _targetAngle; }
    /// Sets the target angle, radians (a new target every step makes a servo).
    void SetTargetAngle(float value) { _targetAngle = value; }
    /// The most impulse one application may apply (3.40282e38, no cap, by default).
    float GetMaxImpulse() const { return _maxImpulse; }
    /// Caps the impulse of one application.
    void SetMaxImpulse(float value) { _maxImpulse = value; }

    /// A joint driving the body's total rotation toward targetAngle (radians).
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
