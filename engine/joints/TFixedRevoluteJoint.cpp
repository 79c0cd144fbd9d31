#include "engine/joints/TFixedRevoluteJoint.h"

#include <cmath>

#include "engine/math/Calculator.h"
#include "engine/math/TEngineError.h"

namespace velmoor {

TFixedRevoluteJoint::TFixedRevoluteJoint()
{
    _matrix = TMatrix::Identity();
    _K = TMatrix::Identity();
    _K1 = TMatrix::Identity();
    _K2 = TMatrix::Identity();
    _bodyMatrixTemp = TMatrix::Identity();
    _B = TMatrix::Identity();
}

std::shared_ptr<TFixedRevoluteJoint> TFixedRevoluteJoint::Create(std::shared_ptr<TBody> body, const Vector2& anchor)
{
    auto joint = std::make_shared<TFixedRevoluteJoint>();
    joint->_body = std::move(body);
    joint->_anchor = anchor;
    if (joint->_body) {
        joint->_body->GetLocalPositionRef(anchor, joint->_localAnchor);
    }
    return joint;
}

void TFixedRevoluteJoint::SetAnchor(const Vector2& anchor) { _SetAnchor(anchor); }

void TFixedRevoluteJoint::_SetAnchor(const Vector2& anchor)
{
    // Refused before anything changes: the joint keeps its anchor when there is no body.
    if (!_body) {
        throw TEngineError("Body must be set prior to setting the anchor of the revolute joint");
    }
    _anchor.Set(anchor);
    _body->GetLocalPositionRef(_anchor, _localAnchor);
}

void TFixedRevoluteJoint::MatrixInvert2D(const TMatrix& K, TMatrix& out)
{
    const float det = K.M11 * K.M22 - K.M12 * K.M21;
    const float g = 1.0f / det;
    _B.M11 = K.M22 * g;
    _B.M12 = -K.M12 * g;
    _B.M21 = -K.M21 * g;
    _B.M22 = K.M11 * g;
    out = _B;
}

void TFixedRevoluteJoint::_ApplyNegated(const Vector2& impulse)
{
    Vector2::ScaleRef(impulse, -1.0f, _vectorTemp4);
    if (_maxImpulse < MathHelper::MaxValueF) {
        Calculator::TruncateRef(_vectorTemp4, _maxImpulse, _vectorTemp5);
    } else {
        _vectorTemp5 = _vectorTemp4;
    }
    _body->ApplyImmediateImpulse(_vectorTemp5);
    _floatTemp1 = Calculator::CrossVV(_r1, _vectorTemp5);
    _body->ApplyAngularImpulse(_floatTemp1);
}

void TFixedRevoluteJoint::PreStep(float inverseDt)
{
    _inactive = false;
    if (std::fabs(_jointError) > _breakpoint) {
        return;
    }
    if (!_body) {
        _inactive = true;
        return;
    }
    TBody& body = *_body;

    _bodyInverseMass = body.GetInverseMass();
    _bodyInverseMomentOfInertia = body.GetInverseMomentOfInertia();
    body.GetBodyMatrixRef(_bodyMatrixTemp);
    Vector2::TransformNormalRef(_localAnchor, _bodyMatrixTemp, _r1);

    const float m = _bodyInverseMass;
    _K1.M11 = m;
    _K1.M12 = 0.0f;
    _K1.M21 = 0.0f;
    _K1.M22 = m;

    const float i = _bodyInverseMomentOfInertia;
    _K2.M11 = i * _r1.Y * _r1.Y;
    _K2.M12 = -i * _r1.X * _r1.Y;
    _K2.M21 = -i * _r1.X * _r1.Y;
    _K2.M22 = i * _r1.X * _r1.X;

    TMatrix::AddRef(_K1, _K2, _K);
    _K.M11 += _softness;
    _K.M22 += _softness;

    // An immovable body without softness gives a singular K: measure, but do nothing this step.
    const float det = _K.M11 * _K.M22 - _K.M12 * _K.M21;
    const bool invertible = det != 0.0f && std::isfinite(1.0f / det);
    if (invertible) {
        MatrixInvert2D(_K, _matrix);
    }

    Vector2::AddVectorsRef(body.GetPosition(), _r1, _vectorTemp1);
    Vector2::SubtractVectorsRef(_anchor, _vectorTemp1, _vectorTemp2);
    Vector2::ScaleRef(_vectorTemp2, -_biasfactor * inverseDt, _velocityBias);
    _jointError = _vectorTemp2.Length();

    if (!invertible) {
        _inactive = true;
        return;
    }
    _ApplyNegated(_accumulatedImpulse);
}

void TFixedRevoluteJoint::Update()
{
    if (std::fabs(_jointError) > _breakpoint || _inactive) {
        return;
    }
    TBody& body = *_body;

    Calculator::CrossFVRef(body.GetAngularVelocity(), _r1, _vectorTemp1);
    Vector2::AddVectorsRef(body.GetLinearVelocity(), _vectorTemp1, _vectorTemp1);
    Vector2::ScaleRef(_vectorTemp1, -1.0f, _dv);

    Vector2::SubtractVectorsRef(_velocityBias, _dv, _dvBias);
    Vector2::ScaleRef(_accumulatedImpulse, _softness, _vectorTemp3);
    Vector2::SubtractVectorsRef(_dvBias, _vectorTemp3, _dvBias);
    Vector2::TransformNormalRef(_dvBias, _matrix, _impulse);

    _ApplyNegated(_impulse);
    _accumulatedImpulse.Add(_impulse);
}

}  // namespace velmoor
