#include "engine/joints/TRevoluteJoint.h"

#include <cmath>

#include "engine/math/Calculator.h"
#include "engine/math/TEngineError.h"

namespace velmoor {

TRevoluteJoint::TRevoluteJoint()
{
    _matrix = TMatrix::Identity();
    _K = TMatrix::Identity();
    _K1 = TMatrix::Identity();
    _K2 = TMatrix::Identity();
    _K3 = TMatrix::Identity();
    _body1MatrixTemp = TMatrix::Identity();
    _body2MatrixTemp = TMatrix::Identity();
    _B = TMatrix::Identity();
}

std::shared_ptr<TRevoluteJoint> TRevoluteJoint::Create(std::shared_ptr<TBody> body1, std::shared_ptr<TBody> body2,
                                                       const Vector2& anchor)
{
    auto joint = std::make_shared<TRevoluteJoint>();
    joint->_body1 = std::move(body1);
    joint->_body2 = std::move(body2);
    joint->_anchor = anchor;
    joint->_ComputeLocalAnchors();
    joint->_accumulatedImpulse = Vector2();
    return joint;
}

void TRevoluteJoint::_ComputeLocalAnchors()
{
    if (_body1) {
        _body1->GetLocalPositionRef(_anchor, _localAnchor1);
    }
    if (_body2) {
        _body2->GetLocalPositionRef(_anchor, _localAnchor2);
    }
}

void TRevoluteJoint::SetAnchor(const Vector2& anchor)
{
    _anchor.Set(anchor);
    _ComputeLocalAnchors();
}

void TRevoluteJoint::SetInitialAnchor(const Vector2& anchor)
{
    if (!_body1) {
        throw TEngineError("Body must be set prior to setting the anchor of the Revolute Joint");
    }
    SetAnchor(anchor);
}

Vector2 TRevoluteJoint::GetCurrentAnchor() const
{
    if (_body1) {
        Vector2::AddVectorsRef(_body1->GetPosition(), _r1, _currentAnchor);
    }
    return _currentAnchor;
}

void TRevoluteJoint::MatrixInvert2D(const TMatrix& K, TMatrix& out)
{
    const float det = K.M11 * K.M22 - K.M12 * K.M21;
    const float g = 1.0f / det;
    _B.M11 = K.M22 * g;
    _B.M12 = -K.M12 * g;
    _B.M21 = -K.M21 * g;
    _B.M22 = K.M11 * g;
    out = _B;
}

void TRevoluteJoint::PreStep(float inverseDt)
{
    _inactive = false;
    if (std::fabs(_jointError) > _breakpoint) {
        return;
    }
    if (!_body1 || !_body2) {
        _inactive = true;
        return;
    }
    TBody& body1 = *_body1;
    TBody& body2 = *_body2;

    _body1InverseMass = body1.GetInverseMass();
    _body1InverseMomentOfInertia = body1.GetInverseMomentOfInertia();
    _body2InverseMass = body2.GetInverseMass();
    _body2InverseMomentOfInertia = body2.GetInverseMomentOfInertia();
    body1.GetBodyMatrixRef(_body1MatrixTemp);
    body2.GetBodyMatrixRef(_body2MatrixTemp);

    Vector2::TransformNormalRef(_localAnchor1, _body1MatrixTemp, _r1);
    Vector2::TransformNormalRef(_localAnchor2, _body2MatrixTemp, _r2);

    const float m = _body1InverseMass + _body2InverseMass;
    _K1.M11 = m;
    _K1.M12 = 0.0f;
    _K1.M21 = 0.0f;
    _K1.M22 = m;

    const float i1 = _body1InverseMomentOfInertia;
    _K2.M11 = i1 * _r1.Y * _r1.Y;
    _K2.M12 = -i1 * _r1.X * _r1.Y;
    _K2.M21 = -i1 * _r1.X * _r1.Y;
    _K2.M22 = i1 * _r1.X * _r1.X;

    const float i2 = _body2InverseMomentOfInertia;
    _K3.M11 = i2 * _r2.Y * _r2.Y;
    _K3.M12 = -i2 * _r2.X * _r2.Y;
    _K3.M21 = -i2 * _r2.X * _r2.Y;
    _K3.M22 = i2 * _r2.X * _r2.X;

    TMatrix::AddRef(_K1, _K2, _K);
    TMatrix::AddRef(_K, _K3, _K);
    _K.M11 += _softness;
    _K.M22 += _softness;

    // Two immovable bodies without softness give a singular K: the joint measures its error but
    // does nothing this step rather than turning the bodies' velocities into NaN.
    const float det = _K.M11 * _K.M22 - _K.M12 * _K.M21;
    const bool invertible = det != 0.0f && std::isfinite(1.0f / det);
    if (invertible) {
        MatrixInvert2D(_K, _matrix);
    }

    Vector2::AddVectorsRef(body1.GetPosition(), _r1, _vectorTemp1);
    Vector2::AddVectorsRef(body2.GetPosition(), _r2, _vectorTemp2);
    Vector2::SubtractVectorsRef(_vectorTemp2, _vectorTemp1, _vectorTemp3);
    Vector2::ScaleRef(_vectorTemp3, -_biasFactor * inverseDt, _velocityBias);
    _jointError = _vectorTemp3.Length();

    if (!invertible) {
        _inactive = true;
        return;
    }

    // Warm start with the impulse accumulated over the previous step.
    body2.ApplyImmediateImpulse(_accumulatedImpulse);
    _floatTemp1 = Calculator::CrossVV(_r2, _accumulatedImpulse);
    body2.ApplyAngularImpulse(_floatTemp1);

    Vector2::ScaleRef(_accumulatedImpulse, -1.0f, _vectorTemp4);
    body1.ApplyImmediateImpulse(_vectorTemp4);
    _floatTemp1 = -Calculator::CrossVV(_r1, _accumulatedImpulse);
    body1.ApplyAngularImpulse(_floatTemp1);
}

void TRevoluteJoint::Update()
{
    if (std::fabs(_jointError) > _breakpoint || _inactive) {
        return;
    }
    TBody& body1 = *_body1;
    TBody& body2 = *_body2;

    Calculator::CrossFVRef(body2.GetAngularVelocity(), _r2, _vectorTemp1);
    Calculator::CrossFVRef(body1.GetAngularVelocity(), _r1, _vectorTemp2);
    Vector2::AddVectorsRef(body2.GetLinearVelocity(), _vectorTemp1, _vectorTemp1);
    Vector2::AddVectorsRef(body1.GetLinearVelocity(), _vectorTemp2, _vectorTemp2);
    Vector2::SubtractVectorsRef(_vectorTemp1, _vectorTemp2, _dv);

    Vector2::SubtractVectorsRef(_velocityBias, _dv, _dvBias);
    Vector2::ScaleRef(_accumulatedImpulse, _softness, _vectorTemp3);
    Vector2::SubtractVectorsRef(_dvBias, _vectorTemp3, _dvBias);

    Vector2::TransformNormalRef(_dvBias, _matrix, _impulse);

    body2.ApplyImmediateImpulse(_impulse);
    body2.ApplyAngularImpulse(Calculator::CrossVV(_r2, _impulse));

    // v - p * m is v + (-p) * m exactly, so the negated impulse gives body 1 the same bits.
    body1.ApplyImmediateImpulse(Vector2(-_impulse.X, -_impulse.Y));
    body1.ApplyAngularImpulse(-Calculator::CrossVV(_r1, _impulse));

    _accumulatedImpulse.Add(_impulse);
}

}  // namespace velmoor
