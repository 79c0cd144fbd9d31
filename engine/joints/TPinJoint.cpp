/*
 * Holds two anchor points, one on each body, at a fixed distance, like a rod with a hinge at each
 * end. Create fixes the length. In each step PreStep places the anchors, measures the error and
 * applies the impulse carried over, then Update corrects the relative velocity along the anchor
 * line once per solver iteration. Update works from the offsets, direction and effective mass that
 * PreStep stored, so PreStep has to run first.
 */
#include "engine/joints/TPinJoint.h"

#include <cmath>

#include "engine/joints/internal/TDistanceJointSupport.h"

namespace velmoor {

TPinJoint::TPinJoint()
{
    _body1MatrixTemp = TMatrix::Identity();
    _body2MatrixTemp = TMatrix::Identity();
}

std::shared_ptr<TPinJoint> TPinJoint::Create(std::shared_ptr<TBody> body1, const Vector2& anchor1,
                                             std::shared_ptr<TBody> body2, const Vector2& anchor2)
{
    auto joint = std::make_shared<TPinJoint>();
    joint->_body1 = std::move(body1);
    joint->_body2 = std::move(body2);
    // The parameters have been moved from, so the bodies are read through the joint. Bodies at (0,
    // 0) and (3, 0) with anchors (0, 0) and (0, 4) give a length of 5.
    if (joint->_body1 && joint->_body2) {
        const Vector2 p1 = Vector2::AddVectors(joint->_body1->GetPosition(), anchor1);
        const Vector2 p2 = Vector2::AddVectors(joint->_body2->GetPosition(), anchor2);
        joint->_targetDistance = Vector2::Distance(p2, p1);
    }
    joint->SetAnchor1(anchor1);
    joint->SetAnchor2(anchor2);
    return joint;
}

// Leaves _targetDistance as it was, so an anchor moved after creation changes the error, not the
// length being held.
void TPinJoint::SetAnchor1(const Vector2& anchor)
{
    _anchor1.Set(anchor);
    if (_body1) {
        joints_detail::PlaceAnchor(*_body1, _anchor1, _body1MatrixTemp, _r1, _worldAnchor1);
    }
}

void TPinJoint::SetAnchor2(const Vector2& anchor)
{
    _anchor2.Set(anchor);
    if (_body2) {
        joints_detail::PlaceAnchor(*_body2, _anchor2, _body2MatrixTemp, _r2, _worldAnchor2);
    }
}

void TPinJoint::PreStep(float inverseDt)
{
    _inactive = false;
    // This tests the error of an earlier step. Returning here means it is not measured again, so a
    // broken joint stays broken even if the bodies come back together.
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
    const float length = _worldAnchorDifference.Length();
    _jointError = length - _targetDistance;

    // Coincident anchors have no direction: n is zero and the step is skipped, so nothing piles
    // up in the accumulated impulse while there is nothing to push along.
    joints_detail::AnchorDirection(_worldAnchorDifference, length, _worldAnchorDifferenceNormalized);
    // A rod that is too long gets a negative bias: factor 0.2, inverseDt 60 and length 5.5 against
    // 5 give -0.2 * 60 * 0.5 = -6.
    _velocityBias = -_biasFactor * inverseDt * (length - _targetDistance);

    const Vector2& n = _worldAnchorDifferenceNormalized;
    _kNormal = joints_detail::NormalMass(_body1InverseMass, _body1InverseMomentOfInertia, _r1, _body2InverseMass,
                                         _body2InverseMomentOfInertia, _r2, n, _r1cn, _r2cn);
    if (length == 0.0f || !joints_detail::InvertNormalMass(_kNormal, _softness, _effectiveMass)) {
        _inactive = true;
        return;
    }

    joints_detail::ApplyAlongNormal(body1, _r1, body2, _r2, n, _accumulatedImpulse, _accumulatedImpulseVector);
}

void TPinJoint::Update()
{
    if (std::fabs(_jointError) > _breakpoint || _inactive) {
        return;
    }
    TBody& body1 = *_body1;
    TBody& body2 = *_body2;
    const Vector2& n = _worldAnchorDifferenceNormalized;

    _dvNormal = joints_detail::RelativeNormalVelocity(body1, _r1, _angularVelocityComponent1, _velocity1, body2, _r2,
                                                      _angularVelocityComponent2, _velocity2, n, _dv);

    _impulseMagnitude =
        joints_detail::NormalImpulse(_velocityBias, _dvNormal, _softness, _accumulatedImpulse, _effectiveMass);
    joints_detail::ApplyAlongNormal(body1, _r1, body2, _r2, n, _impulseMagnitude, _impulse);
    // Added without a clamp, so the total can take either sign and the pin can both pull and push.
    _accumulatedImpulse += _impulseMagnitude;
}

}  // namespace velmoor
