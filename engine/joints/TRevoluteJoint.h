#pragma once

#include <memory>

#include "engine/dynamics/TBody.h"
#include "engine/joints/TJoint.h"
#include "engine/math/MathHelper.h"
#include "engine/math/TMatrix.h"
#include "engine/math/Vector2.h"

namespace velmoor {

/// Pins a world point on two bodies together, so that they can only turn about it relative to
/// each other. A 2 x 2 effective-mass matrix is inverted once per step, the positional error is
/// fed back as a velocity bias and the impulse of the previous step is applied again first.
class TRevoluteJoint : public TJoint {
public:
    TRevoluteJoint();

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
    /// Moves the anchor (world) and recomputes both local anchors from the bodies' current poses;
    /// the accumulated impulse is kept.
    void SetAnchor(const Vector2& anchor);
    /// The anchor in world coordinates, pixels.
    Vector2 GetAnchor() const { return _anchor; }
    /// The anchor in each body's frame, as SetAnchor computed it.
    Vector2 GetLocalAnchor1() const { return _localAnchor1; }
    /// The anchor in body 2's frame.
    Vector2 GetLocalAnchor2() const { return _localAnchor2; }
    /// The solver's state as of the last PreStep or Update: body 1's anchor offset, the inverted
    /// effective-mass matrix and the accumulated impulse (applied again first at the next step).
    Vector2 GetR1() const { return _r1; }
    /// The inverted effective-mass matrix as of the last PreStep.
    TMatrix GetMassMatrix() const { return _matrix; }
    /// The impulse accumulated over the step so far (applied again first at the next step).
    Vector2 GetAccumulatedImpulse() const { return _accumulatedImpulse; }
    /// Sets the impulse the next PreStep applies again first (a restored world's warm start).
    void SetAccumulatedImpulse(const Vector2& impulse) { _accumulatedImpulse.Set(impulse); }
    /// Body 1's position plus the rotated local anchor as of the last PreStep.
    Vector2 GetCurrentAnchor() const;
    /// SetAnchor, refused with a TEngineError while body 1 is missing.
    void SetInitialAnchor(const Vector2& anchor);
    /// Inverse of the upper-left 2 x 2 block of K, written into out.
    void MatrixInvert2D(const TMatrix& K, TMatrix& out);

    /// A joint pinning the two bodies together at the world anchor (pixels).
    static std::shared_ptr<TRevoluteJoint> Create(std::shared_ptr<TBody> body1, std::shared_ptr<TBody> body2,
                                                  const Vector2& anchor);

    std::string ToString() const override { return "TRevoluteJoint"; }

private:
    std::shared_ptr<TBody> _body1;
    std::shared_ptr<TBody> _body2;
    float _biasFactor = 0.2f;
    float _softness = 0.0f;
    float _breakpoint = MathHelper::MaxValueF;
    float _jointError = 0.0f;
    TMatrix _matrix;
    Vector2 _anchor;
    Vector2 _localAnchor1;
    Vector2 _localAnchor2;
    Vector2 _r1;
    Vector2 _r2;
    Vector2 _velocityBias;
    Vector2 _accumulatedImpulse;
    mutable Vector2 _currentAnchor;  // the last anchor GetCurrentAnchor worked out

    // Working storage reused on every step.
    Vector2 _vectorTemp1, _vectorTemp2, _vectorTemp3, _vectorTemp4, _vectorTemp5;
    TMatrix _K, _K1, _K2, _K3;
    TMatrix _body1MatrixTemp;
    float _body1InverseMass = 0.0f;
    float _body1InverseMomentOfInertia = 0.0f;
    TMatrix _body2MatrixTemp;
    float _body2InverseMass = 0.0f;
    float _body2InverseMomentOfInertia = 0.0f;
    TMatrix _B;
    Vector2 _dv, _dvBias, _impulse;

    void _ComputeLocalAnchors();
    // Breaks the joint for good: applying its impulse would have left a velocity non-finite.
    void _Overflowed();

    // True until the first PreStep, then set by PreStep when this step's work is skipped: a missing
    // body, or a singular effective-mass matrix (both bodies immovable and no softness).
    bool _inactive = true;
};

}  // namespace velmoor
