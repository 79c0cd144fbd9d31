#include "engine/joints/TSliderJoint.h"

#include <cmath>

#include "engine/joints/internal/TDistanceJointSupport.h"

namespace velmoor {

TSliderJoint::TSliderJoint()
{
    _body1MatrixTemp = TMatrix::Identity();
    _body2MatrixTemp = TMatrix::Identity();
}

std::shared_ptr<TSliderJoint> TSliderJoint::Create(std::shared_ptr<TBody> body1, const Vector2& anchor1,
                                                   std::shared_ptr<TBody> body2, const Vector2& anchor2, float min,
                                                   float max)
{
    auto joint = std::make_shared<TSliderJoint>();
    joint->_body1 = std::move(body1);
    joint->_body2 = std::move(body2);
    joint->_anchor1 = anchor1;
    joint->_anchor2 = anchor2;
    joint->_min = min;
    joint->_max = max;
    joint->SetAnchor1(anchor1);
    joint->SetAnchor2(anchor2);
    return joint;
}

void TSliderJoint::SetAnchor1(const Vector2& anchor)
{
    _anchor1.Set(anchor);
    if (_body1) {
        joints_detail::PlaceAnchor(*_body1, _anchor1, _body1MatrixTemp, _r1, _worldAnchor1);
    }
}

void TSliderJoint::SetAnchor2(const Vector2& anchor)
{
    _anchor2.Set(anchor);
    if (_body2) {
        joints_detail::PlaceAnchor(*_body2, _anchor2, _body2MatrixTemp, _r2, _worldAnchor2);
    }
}

Vector2 TSliderJoint::GetCurrentAnchorPosition() const
{
    if (_body1) {
        Vector2::AddVectorsRef(_body1->GetPosition(), _r1, _anchor);
    }
    return _anchor;
}

void TSliderJoint::PreStep(float inverseDt)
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
    joints_detail::PlaceAnchor(body1, _anchor1, _body1MatrixTemp, _r1, _worldAnchor1);
    joints_detail::PlaceAnchor(body2, _anchor2, _body2MatrixTemp, _r2, _worldAnchor2);

    Vector2::SubtractVectorsRef(_worldAnchor2, _worldAnchor1, _worldAnchorDifference);
    _distance = _worldAnchorDifference.Length();
    _jointError = 0.0f;

    if (_distance > _max) {
        if (_lowerLimitViolated) {
            _lowerLimitViolated = 0;
            _accumulatedImpulse = 0.0f;
        }
        _upperLimitViolated = 1;
        _jointError = _distance >= _max + _slop ? _distance - _max : 0.0f;
    } else if (_distance >= _min) {
        _lowerLimitViolated = 0;
        _upperLimitViolated = 0;
        _jointError = 0.0f;
        _accumulatedImpulse = 0.0f;
    } else {
        if (_upperLimitViolated) {
            _upperLimitViolated = 0;
            _accumulatedImpulse = 0.0f;
        }
        _lowerLimitViolated = 1;
        _jointError = _distance <= _min - _slop ? _distance - _min : 0.0f;
    }

    // Coincident anchors have no direction: n is zero and the step is skipped, so nothing piles
    // up in the accumulated impulse while there is nothing to push along.
    const bool coincident = _distance == 0.0f;
    if (coincident) {
        _distance = MathHelper::PositiveInfinityF;
    }
    Vector2::ScaleRef(_worldAnchorDifference, 1.0f / _distance, _worldAnchorDifferenceNormalized);
    _velocityBias = _biasFactor * inverseDt * _jointError;

    const Vector2& n = _worldAnchorDifferenceNormalized;
    _r1cn = Calculator::CrossVV(_r1, n);
    _r2cn = Calculator::CrossVV(_r2, n);
    _knormal = _body1InverseMass + _body2InverseMass + _body1InverseMomentOfInertia * _r1cn * _r1cn +
               _body2InverseMomentOfInertia * _r2cn * _r2cn;
    const float denominator = _knormal + _softness;
    if (coincident || !std::isfinite(1.0f / denominator)) {
        _inactive = true;
        return;
    }
    _effectiveMass = 1.0f / denominator;

    Vector2::ScaleRef(n, _accumulatedImpulse, _accumulatedImpulseVector);
    joints_detail::ApplyPair(body1, _r1, body2, _r2, _accumulatedImpulseVector);
}

void TSliderJoint::Update()
{
    if (std::fabs(_jointError) > _breakpoint || _inactive) {
        return;
    }
    if (!_upperLimitViolated && !_lowerLimitViolated) {
        return;
    }
    TBody& body1 = *_body1;
    TBody& body2 = *_body2;
    const Vector2& n = _worldAnchorDifferenceNormalized;

    Calculator::CrossFVRef(body1.GetAngularVelocity(), _r1, _angularVelocityComponent1);
    Calculator::CrossFVRef(body2.GetAngularVelocity(), _r2, _angularVelocityComponent2);
    Vector2::AddVectorsRef(body1.GetLinearVelocity(), _angularVelocityComponent1, _velocity1);
    Vector2::AddVectorsRef(body2.GetLinearVelocity(), _angularVelocityComponent2, _velocity2);
    Vector2::SubtractVectorsRef(_velocity2, _velocity1, _dv);
    _dvNormal = Vector2::Dot(_dv, n);

    _impulseMagnitude = (-_velocityBias - _dvNormal - _softness * _accumulatedImpulse) * _effectiveMass;
    const float old = _accumulatedImpulse;
    const float sum = old + _impulseMagnitude;
    _accumulatedImpulse = _upperLimitViolated ? MathHelper::Min(sum, 0.0f) : MathHelper::Max(sum, 0.0f);
    _impulseMagnitude = _accumulatedImpulse - old;
    Vector2::ScaleRef(n, _impulseMagnitude, _impulse);
    joints_detail::ApplyPair(body1, _r1, body2, _r2, _impulse);
}

}  // namespace velmoor
