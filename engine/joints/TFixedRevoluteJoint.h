#pragma once

#include <memory>

#include "engine/dynamics/TBody.h"
#include "engine/joints/TJoint.h"
#include "engine/math/MathHelper.h"
#include "engine/math/TMatrix.h"
#include "engine/math/Vector2.h"

namespace velmoor {

/// Keeps a point of one body on a fixed world point, so that the body can only turn about it
/// (a lever on an axle). The impulse applied per application can be capped with SetMaxImpulse.
class TFixedRevoluteJoint : public TJoint {
public:
    TFixedRevoluteJoint();

    /// Prepares the joint for this step's iterations (inverseDt is 1 / the step in seconds): measures the error, the bias and the effective mass, and applies last step's impulse again where the joint keeps one.
    void PreStep(float inverseDt) override;
    /// One solver iteration: applies the impulse that corrects the relative velocity.
    void Update() override;

    /// The body the joint ties to the world.
    const std::shared_ptr<TBody>& GetBody() const { return _body; }
    /// Sets the body the joint ties to the world.
    void SetBody(std::shared_ptr<TBody> body) { _body = std::move(body); }
    /// The softness, which lets the constraint give (0, rigid, by default).
    float GetSoftness() const { return _softness; }
    /// Sets the softness.
    void SetSoftness(float value) { _softness = value; }
    /// The error beyond which the joint breaks and stops acting (3.40282e38, never, by default).
    float GetBreakPoint() const { return _breakpoint; }
    /// Sets the break point (radians for angle joints, pixels otherwise).
    void SetBreakPoint(float value) { _breakpoint = value; }
    /// The most impulse one application may apply (3.40282e38, no cap, by default).
    float GetMaxImpulse() const { return _maxImpulse; }
    /// Caps the impulse of one application.
    void SetMaxImpulse(float value) { _maxImpulse = value; }
    /// The error measured at the last PreStep (radians for angle joints, pixels otherwise).
    float GetJointError() const { return _jointError; }
    /// Moves the fixed world anchor and recomputes the local anchor from the body's current pose;
    /// refused with a TEngineError (and nothing changed) while there is no body.
    void SetAnchor(const Vector2& anchor);
    /// The anchor in world coordinates, pixels.
    Vector2 GetAnchor() const { return _anchor; }
    /// The anchor in the body's frame, as SetAnchor computed it.
    Vector2 GetLocalAnchor() const { return _localAnchor; }
    /// The solver's state as of the last PreStep or Update: the inverted effective-mass matrix
    /// and the accumulated impulse (applied again first at the next step).
    TMatrix GetMassMatrix() const { return _matrix; }
    /// The impulse accumulated over the step so far (applied again first at the next step).
    Vector2 GetAccumulatedImpulse() const { return _accumulatedImpulse; }
    /// Inverse of the upper-left 2 x 2 block of K, written into out.
    void MatrixInvert2D(const TMatrix& K, TMatrix& out);

    /// A joint holding the body's point at the world anchor (pixels) fixed.
    static std::shared_ptr<TFixedRevoluteJoint> Create(std::shared_ptr<TBody> body, const Vector2& anchor);

    std::string ToString() const override { return "TFixedRevoluteJoint"; }

private:
    void _SetAnchor(const Vector2& anchor);

    std::shared_ptr<TBody> _body;
    float _biasfactor = 0.8f;
    float _softness = 0.0f;
    float _breakpoint = MathHelper::MaxValueF;
    float _maxImpulse = MathHelper::MaxValueF;
    float _jointError = 0.0f;
    Vector2 _localAnchor;
    Vector2 _anchor;
    Vector2 _r1;
    TMatrix _matrix;
    Vector2 _velocityBias;
    // Sum of the computed impulses, before the per-application limit.
    Vector2 _accumulatedImpulse;

    // Working storage reused on every step.
    float _floatTemp1 = 0.0f;
    Vector2 _vectorTemp1, _vectorTemp2, _vectorTemp3, _vectorTemp4, _vectorTemp5;
    TMatrix _K, _K1, _K2;
    TMatrix _bodyMatrixTemp;
    float _bodyInverseMass = 0.0f;
    float _bodyInverseMomentOfInertia = 0.0f;
    TMatrix _B;
    Vector2 _dv, _dvBias, _impulse;

    // Applies -impulse to the body at _r1, capped at _maxImpulse when a cap is set.
    // Gives the body the negated (and limited) impulse; false, with nothing applied and the joint
    // broken, when a velocity would leave the range of a float.
    bool _ApplyNegated(const Vector2& impulse);

    // True until the first PreStep, then set by PreStep when this step's work is skipped: no body,
    // or a singular effective-mass matrix (an immovable body and no softness).
    bool _inactive = true;
};

}  // namespace velmoor
