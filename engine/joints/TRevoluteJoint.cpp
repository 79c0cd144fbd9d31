#include "engine/joints/TRevoluteJoint.h"

#include <cmath>
#include <limits>

#include "engine/joints/internal/TAnchorMotion.h"
#include "engine/joints/internal/TPointJointSupport.h"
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

// A missing body is skipped and its local anchor keeps the old value. SetBody1 and SetBody2 do not
// come through here, so a body assigned later needs a SetAnchor call to get its local anchor.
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

// Combines the body's position at the time of the call with the offset from the last PreStep.
// Without body 1 it returns the last anchor it worked out.
Vector2 TRevoluteJoint::GetCurrentAnchor() const
{
    if (_body1) {
        Vector2::AddVectorsRef(_body1->GetPosition(), _r1, _currentAnchor);
    }
    return _currentAnchor;
}

// The inverse is built in _B and only then copied, so out may be the same matrix as K.
void TRevoluteJoint::MatrixInvert2D(const TMatrix& K, TMatrix& out)
{
    joints_detail::Invert2D(K, _B);
    out = _B;
}

void TRevoluteJoint::PreStep(float inverseDt)
{
    _inactive = false;
    if (!(std::fabs(_jointError) <= _breakpoint)) {  // a NaN error breaks it too
        return;
    }
    // A body that has left the simulator is no longer moved, so pushing it would only pile up
    // velocity in it (and drag the other body along ever faster): such a joint does nothing.
    if (!_body1 || !_body2 || _body1->IsRemoved() || _body2->IsRemoved()) {
        _inactive = true;
        return;
    }
    TBody& body1 = *_body1;
    TBody& body2 = *_body2;

    _body1InverseMass = body1.GetInverseMass();
    _body1InverseMomentOfInertia = body1.GetInverseMomentOfInertia();
    _body2InverseMass = body2.GetInverseMass();
    _body2InverseMomentOfInertia = body2.GetInverseMomentOfInertia();
    joints_detail::RotateAnchor(body1, _localAnchor1, _body1MatrixTemp, _r1);
    joints_detail::RotateAnchor(body2, _localAnchor2, _body2MatrixTemp, _r2);

    joints_detail::FillMassBlock(_body1InverseMass + _body2InverseMass, _K1);
    joints_detail::FillAnchorBlock(_body1InverseMomentOfInertia, _r1, _K2);
    joints_detail::FillAnchorBlock(_body2InverseMomentOfInertia, _r2, _K3);
    TMatrix::AddRef(_K1, _K2, _K);
    TMatrix::AddRef(_K, _K3, _K);
    joints_detail::AddSoftness(_softness, _K);

    // Two immovable bodies without softness give a singular K: the joint measures its error but
    // does nothing this step rather than turning the bodies' velocities into NaN.
    const bool invertible = joints_detail::IsInvertible2D(_K);
    if (invertible) {
        MatrixInvert2D(_K, _matrix);
    }

    Vector2::AddVectorsRef(body1.GetPosition(), _r1, _vectorTemp1);
    Vector2::AddVectorsRef(body2.GetPosition(), _r2, _vectorTemp2);
    Vector2::SubtractVectorsRef(_vectorTemp2, _vectorTemp1, _vectorTemp3);
    _jointError = joints_detail::PositionBias(_vectorTemp3, _biasFactor, inverseDt, _velocityBias);

    if (!invertible) {
        _inactive = true;
        return;
    }

    // Warm start with the impulse accumulated over the previous step.
    Vector2::ScaleRef(_accumulatedImpulse, -1.0f, _vectorTemp4);
    if (!joints_detail::ApplyOpposedIfFinite(body1, _r1, body2, _r2, _accumulatedImpulse, _vectorTemp4)) {
        _Overflowed();
    }
}

void TRevoluteJoint::_Overflowed()
{
    // The joint's bodies have been driven apart (a network of joints that cannot all hold can
    // feed its errors back until they grow without bound) to where its numbers leave the range of
    // a float. It breaks for good, as beyond any break point, rather than turn the bodies'
    // velocities, and through them their neighbours', into infinities and NaN.
    _jointError = std::numeric_limits<float>::infinity();
    _inactive = true;
}

void TRevoluteJoint::Update()
{
    if (!(std::fabs(_jointError) <= _breakpoint) || _inactive) {
        return;
    }
    TBody& body1 = *_body1;
    TBody& body2 = *_body2;

    joints_detail::AnchorVelocity(body2, _r2, _vectorTemp1, _vectorTemp1);
    joints_detail::AnchorVelocity(body1, _r1, _vectorTemp2, _vectorTemp2);
    Vector2::SubtractVectorsRef(_vectorTemp1, _vectorTemp2, _dv);
    joints_detail::PointImpulse(_velocityBias, _dv, _accumulatedImpulse, _softness, _matrix, _vectorTemp3, _dvBias,
                                _impulse);

    // v - p * m is v + (-p) * m exactly, so the negated impulse gives body 1 the same bits.
    if (!joints_detail::ApplyOpposedIfFinite(body1, _r1, body2, _r2, _impulse, Vector2(-_impulse.X, -_impulse.Y))) {
        _Overflowed();
        return;
    }
    _accumulatedImpulse.Add(_impulse);
}

}  // namespace velmoor
