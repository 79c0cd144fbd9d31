#include "engine/joints/TFixedRevoluteJoint.h"

#include <cmath>
#include <limits>

#include "engine/joints/internal/TAnchorMotion.h"
#include "engine/joints/internal/TPointJointSupport.h"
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

// Without a body the world anchor is stored but the local one is not computed, so after a later
// SetBody the anchor has to be set again through SetAnchor.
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
    // The result goes through _B first, so K and out may be the same matrix.
    joints_detail::Invert2D(K, _B);
    out = _B;
}

bool TFixedRevoluteJoint::_ApplyNegated(const Vector2& impulse)
{
    Vector2::ScaleRef(impulse, -1.0f, _vectorTemp4);
    if (_maxImpulse < MathHelper::MaxValueF) {
        Calculator::TruncateRef(_vectorTemp4, _maxImpulse, _vectorTemp5);
    } else {
        _vectorTemp5 = _vectorTemp4;
    }
    TBody& body = *_body;
    const Vector2 velocity = body.GetLinearVelocity();
    const float angularVelocity = body.GetAngularVelocity();
    body.ApplyImmediateImpulse(_vectorTemp5);
    _floatTemp1 = Calculator::CrossVV(_r1, _vectorTemp5);
    body.ApplyAngularImpulse(_floatTemp1);
    if (joints_detail::VelocitiesAreFinite(body)) {
        return true;
    }
    // The body has been driven to where the joint's numbers leave the range of a float: the
    // joint breaks for good, as beyond any break point, and the body keeps its velocities.
    body.SetLinearVelocity(velocity);
    body.SetAngularVelocity(angularVelocity);
    _jointError = std::numeric_limits<float>::infinity();
    _inactive = true;
    return false;
}

void TFixedRevoluteJoint::PreStep(float inverseDt)
{
    _inactive = false;
    if (!(std::fabs(_jointError) <= _breakpoint)) {  // a NaN error breaks it too
        return;
    }
    if (!_body || _body->IsRemoved()) {  // a body that has left the simulator: see TRevoluteJoint
        _inactive = true;
        return;
    }
    TBody& body = *_body;

    _bodyInverseMass = body.GetInverseMass();
    _bodyInverseMomentOfInertia = body.GetInverseMomentOfInertia();
    joints_detail::RotateAnchor(body, _localAnchor, _bodyMatrixTemp, _r1);

    // The world side neither moves nor turns: K has the body's blocks only.
    joints_detail::FillMassBlock(_bodyInverseMass, _K1);
    joints_detail::FillAnchorBlock(_bodyInverseMomentOfInertia, _r1, _K2);
    TMatrix::AddRef(_K1, _K2, _K);
    joints_detail::AddSoftness(_softness, _K);

    // An immovable body without softness gives a singular K: measure, but do nothing this step.
    const bool invertible = joints_detail::IsInvertible2D(_K);
    if (invertible) {
        MatrixInvert2D(_K, _matrix);
    }

    Vector2::AddVectorsRef(body.GetPosition(), _r1, _vectorTemp1);
    Vector2::SubtractVectorsRef(_anchor, _vectorTemp1, _vectorTemp2);
    _jointError = joints_detail::PositionBias(_vectorTemp2, _biasfactor, inverseDt, _velocityBias);

    if (!invertible) {
        _inactive = true;
        return;
    }
    _ApplyNegated(_accumulatedImpulse);
}

void TFixedRevoluteJoint::Update()
{
    if (!(std::fabs(_jointError) <= _breakpoint) || _inactive) {
        return;
    }
    TBody& body = *_body;

    // dv = -(body's anchor velocity): the world side does not move.
    joints_detail::AnchorVelocity(body, _r1, _vectorTemp1, _vectorTemp1);
    Vector2::ScaleRef(_vectorTemp1, -1.0f, _dv);
    joints_detail::PointImpulse(_velocityBias, _dv, _accumulatedImpulse, _softness, _matrix, _vectorTemp3, _dvBias,
                                _impulse);

    if (_ApplyNegated(_impulse)) {
        _accumulatedImpulse.Add(_impulse);
    }
}

}  // namespace velmoor
