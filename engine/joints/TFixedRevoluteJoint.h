#pragma once

#include <memory>

#include "engine/dynamics/TBody.h"
#include "engine/joints/TJoint.h"
#include "engine/math/MathHelper.h"
#include "engine/math/TMatrix.h"
#include "engine/math/Vector2.h"

namespace velmoor {

// Keeps a point of one body on a fixed world point, so that the body can only turn about it
// (a lever on an axle). The impulse applied per application can be capped with SetMaxImpulse.
class TFixedRevoluteJoint : public TJoint {
public:
    TFixedRevoluteJoint();

    void PreStep(float inverseDt) override;
    void Update() override;

    const std::shared_ptr<TBody>& GetBody() const { return _body; }
    void SetBody(std::shared_ptr<TBody> body) { _body = std::move(body); }
    float GetSoftness() const { return _softness; }
    void SetSoftness(float value) { _softness = value; }
    float GetBreakPoint() const { return _breakpoint; }
    void SetBreakPoint(float value) { _breakpoint = value; }
    float GetMaxImpulse() const { return _maxImpulse; }
    void SetMaxImpulse(float value) { _maxImpulse = value; }
    float GetJointError() const { return _jointError; }
    // Moves the fixed world anchor and recomputes the local anchor from the body's current pose;
    // refused with a TEngineError (and nothing changed) while there is no body.
    void SetAnchor(const Vector2& anchor);
    Vector2 GetAnchor() const { return _anchor; }
    // The anchor in the body's frame, as SetAnchor computed it.
    Vector2 GetLocalAnchor() const { return _localAnchor; }
    // The solver's state as of the last PreStep or Update: the inverted effective-mass matrix
    // and the accumulated impulse (applied again first at the next step).
    TMatrix GetMassMatrix() const { return _matrix; }
    Vector2 GetAccumulatedImpulse() const { return _accumulatedImpulse; }
    void MatrixInvert2D(const TMatrix& K, TMatrix& out);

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
