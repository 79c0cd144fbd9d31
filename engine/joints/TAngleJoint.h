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
    /// The relative angle the joint drives toward, radians.
    float GetTargetAngle() const { return _targetAngle; }
    /// Sets the target angle, radians (a new target every step makes a servo).
    void SetTargetAngle(float value) { _targetAngle = value; }
    /// The most impulse one application may apply (3.40282e38, no cap, by default).
    float GetMaxImpulse() const { return _maxImpulse; }
    /// Caps the impulse of one application.
    void SetMaxImpulse(float value) { _maxImpulse = value; }

    /// A joint driving body 2's total rotation minus body 1's toward targetAngle (radians).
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
