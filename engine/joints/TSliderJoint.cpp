/*
 * Limits the distance between two anchors to a range and leaves it free inside. PreStep measures
 * the distance, records which limit is passed, if either, and applies the impulse carried over.
 * Update does work only while one of those flags is set, and clamps the accumulated impulse so
 * that a limit acts in one direction only. The flags, direction and effective mass stay fixed
 * through the step's iterations, because only PreStep renews them.
 */
#include "engine/joints/TSliderJoint.h"

#include <cmath>

#include "engine/joints/internal/TDistanceJointSupport.h"
#include "engine/joints/internal/TJointLimitSupport.h"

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
    // The setters run after the bodies are stored because they place the world anchors only for a
    // body that is present. The world anchors can therefore be read before the first PreStep.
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

// _anchor is a mutable cache, which lets this const method return the last position it worked out
// when body 1 is missing.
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
    // Once the error has passed the breakpoint it is no longer refreshed, so the joint stays out
    // of action until the breakpoint is raised above that error.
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
    _jointError = joints_detail::UpdateLimitState(_distance, _min, _max, _slop, _upperLimitViolated,
                                                  _lowerLimitViolated, _accumulatedImpulse);

    // Coincident anchors have no direction: n is zero and the step is skipped, so nothing piles
    // up in the accumulated impulse while there is nothing to push along.
    joints_detail::AnchorDirection(_worldAnchorDifference, _distance, _worldAnchorDifferenceNormalized);
    // With the default factor of 0.2 and an inverseDt of 60, an error of 0.5 gives 0.2 * 60 * 0.5
    // = 6, which Update negates to -6 before use.
    _velocityBias = _biasFactor * inverseDt * _jointError;

    const Vector2& n = _worldAnchorDifferenceNormalized;
    _knormal = joints_detail::NormalMass(_body1InverseMass, _body1InverseMomentOfInertia, _r1, _body2InverseMass,
                                         _body2InverseMomentOfInertia, _r2, n, _r1cn, _r2cn);
    // The distance is tested first, so coincident anchors skip the inversion and _effectiveMass
    // keeps its earlier value. Update does not read it then, because _inactive is set.
    if (_distance == 0.0f || !joints_detail::InvertNormalMass(_knormal, _softness, _effectiveMass)) {
        _inactive = true;
        return;
    }

    joints_detail::ApplyAlongNormal(body1, _r1, body2, _r2, n, _accumulatedImpulse, _accumulatedImpulseVector);
}

void TSliderJoint::Update()
{
    if (std::fabs(_jointError) > _breakpoint || _inactive) {
        return;
    }
    // With limits of 2 and 5, a distance of 4 sets neither flag and ends here, leaving both
    // velocities alone.
    if (!_upperLimitViolated && !_lowerLimitViolated) {
        return;
    }
    TBody& body1 = *_body1;
    TBody& body2 = *_body2;
    const Vector2& n = _worldAnchorDifferenceNormalized;

    _dvNormal = joints_detail::RelativeNormalVelocity(body1, _r1, _angularVelocityComponent1, _velocity1, body2, _r2,
                                                      _angularVelocityComponent2, _velocity2, n, _dv);

    // The slider's bias has the limit error's sign, the opposite of the pin's.
    _impulseMagnitude =
        joints_detail::NormalImpulse(-_velocityBias, _dvNormal, _softness, _accumulatedImpulse, _effectiveMass);
    float previous = 0.0f;
    // The clamp applies to the running total, not to this one impulse, so an iteration may take
    // back part of what earlier ones applied. An accumulated pull of 2 met by a correction of 3
    // the other way gives back only 2. The bodies must receive this returned share, or they would
    // no longer match the total.
    _impulseMagnitude =
        joints_detail::AccumulateClamped(_impulseMagnitude, _upperLimitViolated, _accumulatedImpulse, previous);
    joints_detail::ApplyAlongNormal(body1, _r1, body2, _r2, n, _impulseMagnitude, _impulse);
}

}  // namespace velmoor
