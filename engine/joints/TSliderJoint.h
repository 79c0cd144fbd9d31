#pragma once

#include <memory>

#include "engine/dynamics/TBody.h"
#include "engine/joints/TJoint.h"
#include "engine/math/MathHelper.h"
#include "engine/math/TMatrix.h"
#include "engine/math/Vector2.h"

namespace velmoor {

/// Keeps the distance between a point on each of two bodies between a minimum and a maximum: a
/// telescopic rod with end stops. It acts only while the distance is outside the range, and then
/// only to bring it back (pulling beyond the maximum, pushing below the minimum).
class TSliderJoint : public TJoint {
public:
    TSliderJoint();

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
    /// The tolerance beyond a limit before the joint pushes back (0.01 by default; radians, or pixels for the slider).
    float GetSlop() const { return _slop; }
    /// Sets the slop.
    void SetSlop(float value) { _slop = value; }
    /// The error beyond which the joint breaks and stops acting (3.40282e38, never, by default).
    float GetBreakPoint() const { return _breakpoint; }
    /// Sets the break point (radians for angle joints, pixels otherwise).
    void SetBreakPoint(float value) { _breakpoint = value; }
    /// The error measured at the last PreStep (radians for angle joints, pixels otherwise).
    float GetJointError() const { return _jointError; }
    /// The smallest distance allowed between the anchors, pixels.
    float GetMin() const { return _min; }
    /// Sets the smallest distance, pixels.
    void SetMin(float value) { _min = value; }
    /// The largest distance allowed between the anchors, pixels.
    float GetMax() const { return _max; }
    /// Sets the largest distance, pixels.
    void SetMax(float value) { _max = value; }
    /// The anchor on body 1, an offset from its position in its own frame, pixels.
    Vector2 GetAnchor1() const { return _anchor1; }
    /// Sets the anchor on body 1 (body-local, pixels) and places it in the world.
    void SetAnchor1(const Vector2& anchor);
    /// The anchor on body 2, an offset from its position in its own frame, pixels.
    Vector2 GetAnchor2() const { return _anchor2; }
    /// Sets the anchor on body 2 (body-local, pixels) and places it in the world.
    void SetAnchor2(const Vector2& anchor);
    /// The anchor on body 1 in world coordinates as last placed.
    Vector2 GetWorldAnchor1() const { return _worldAnchor1; }
    /// The anchor on body 2 in world coordinates as last placed.
    Vector2 GetWorldAnchor2() const { return _worldAnchor2; }
    /// 1 when the last PreStep found the distance above the maximum (beyond the slop), else 0.
    int IsUpperLimitViolated() const { return _upperLimitViolated; }
    /// 1 when the last PreStep found the distance below the minimum (beyond the slop), else 0.
    int IsLowerLimitViolated() const { return _lowerLimitViolated; }
    /// The solver's state as of the last PreStep or Update: the impulse accumulated along the
    /// anchors' direction (applied again first at the next step), that direction and the bias.
    float GetAccumulatedImpulse() const { return _accumulatedImpulse; }
    /// The unit direction from anchor 1 to anchor 2 as of the last PreStep.
    Vector2 GetWorldAnchorDifferenceNormalized() const { return _worldAnchorDifferenceNormalized; }
    /// The velocity bias as of the last PreStep.
    float GetVelocityBias() const { return _velocityBias; }
    /// Body 1's position plus its rotated anchor as of the last PreStep or anchor setter.
    Vector2 GetCurrentAnchorPosition() const;

    /// A joint keeping the distance between the body-local anchors between min and max (pixels).
    static std::shared_ptr<TSliderJoint> Create(std::shared_ptr<TBody> body1, const Vector2& anchor1,
                                                std::shared_ptr<TBody> body2, const Vector2& anchor2, float min,
                                                float max);

    std::string ToString() const override { return "TSliderJoint"; }

private:
    std::shared_ptr<TBody> _body1;
    std::shared_ptr<TBody> _body2;
    float _biasFactor = 0.2f;
    float _slop = 0.01f;
    float _softness = 0.0f;
    float _min = 0.0f;
    float _max = 0.0f;
    float _breakpoint = MathHelper::MaxValueF;
    float _jointError = 0.0f;
    Vector2 _anchor1, _anchor2;
    Vector2 _worldAnchor1, _worldAnchor2;
    int _upperLimitViolated = 0;
    int _lowerLimitViolated = 0;
    Vector2 _r1, _r2;
    float _velocityBias = 0.0f;
    float _accumulatedImpulse = 0.0f;
    Vector2 _worldAnchorDifferenceNormalized;
    float _effectiveMass = 0.0f;
    mutable Vector2 _anchor;  // the last anchor GetCurrentAnchorPosition worked out
    float _distance = 0.0f;
    float _angularImpulse = 0.0f;

    // Working storage reused on every step.
    TMatrix _body1MatrixTemp;
    float _body1InverseMass = 0.0f;
    float _body1InverseMomentOfInertia = 0.0f;
    TMatrix _body2MatrixTemp;
    float _body2InverseMass = 0.0f;
    float _body2InverseMomentOfInertia = 0.0f;
    float _r1cn = 0.0f, _r2cn = 0.0f, _knormal = 0.0f;
    Vector2 _accumulatedImpulseVector, _worldAnchorDifference, _dv, _impulse;
    float _impulseMagnitude = 0.0f, _dvNormal = 0.0f;
    Vector2 _angularVelocityComponent1, _angularVelocityComponent2, _velocity1, _velocity2;

    // True until the first PreStep, then set by PreStep when this step's work is skipped: a missing
    // body, coincident anchors (no direction) or an undefined effective mass (both bodies immovable
    // and no softness).
    bool _inactive = true;
};

}  // namespace velmoor
