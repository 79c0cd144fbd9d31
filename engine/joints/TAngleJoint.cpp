/*
 * Corrects the angle between two bodies in two stages. PreStep measures the error and derives the
 * bias velocity and effective angular mass from it; Update then turns these and the current
 * angular velocities into one impulse for the pair. PreStep has to run first, and both bodies must
 * stay set until Update is done, because Update relies on _inactive alone before dereferencing
 * them.
 */
#include "engine/joints/TAngleJoint.h"

#include <cmath>

#include "engine/joints/internal/TAngleJointSupport.h"

namespace velmoor {

std::shared_ptr<TAngleJoint> TAngleJoint::Create(std::shared_ptr<TBody> body1, std::shared_ptr<TBody> body2,
                                                 float targetAngle)
{
    auto joint = std::make_shared<TAngleJoint>();
    joint->_body1 = std::move(body1);
    joint->_body2 = std::move(body2);
    joint->_targetAngle = targetAngle;
    return joint;
}

void TAngleJoint::PreStep(float inverseDt)
{
    // A broken joint stays inert: it neither measures nor acts until the break point is raised.
    _inactive = true;
    if (std::fabs(_jointError) > _breakpoint || !_body1 || !_body2) {
        return;
    }
    const TBody& body1 = *_body1;
    const TBody& body2 = *_body2;
    _jointError = body2.GetTotalRotation() - body1.GetTotalRotation() - _targetAngle;
    // With rotations 0.5 and 1.0 and a target of 0.2 the error is 0.3; at inverseDt 60 and factor
    // 0.2 the bias is -3.6, which over one step removes 0.06, a fifth of the error.
    _velocityBias = -_biasFactor * inverseDt * _jointError;
    const float inverseInertia = body1.GetInverseMomentOfInertia() + body2.GetInverseMomentOfInertia();
    if (!joints_detail::SoftAngularMass(_softness, inverseInertia, _massFactor)) {
        return;  // two bodies that cannot turn: no angular mass to divide by
    }
    _inactive = false;
}

void TAngleJoint::Update()
{
    if (_inactive) {
        return;
    }
    TBody& body1 = *_body1;
    TBody& body2 = *_body2;
    const float relativeAngularVelocity = body2.GetAngularVelocity() - body1.GetAngularVelocity();
    const float impulse = joints_detail::AngleImpulse(_velocityBias, relativeAngularVelocity, _massFactor, _maxImpulse);
    joints_detail::ApplyAngularPair(body1, body2, impulse);
}

}  // namespace velmoor
