/*
 * Steers a single body's rotation to an absolute angle, with the world taking the place of a
 * second body. PreStep stores the bias and angular mass, and Update combines them with the body's
 * current angular velocity, so PreStep must precede Update and the body must stay set between
 * them.
 */
#include "engine/joints/TFixedAngleJoint.h"

#include <cmath>

#include "engine/joints/internal/TAngleJointSupport.h"

namespace velmoor {

std::shared_ptr<TFixedAngleJoint> TFixedAngleJoint::Create(std::shared_ptr<TBody> body, float targetAngle)
{
    auto joint = std::make_shared<TFixedAngleJoint>();
    joint->_body = std::move(body);
    joint->_targetAngle = targetAngle;
    return joint;
}

void TFixedAngleJoint::PreStep(float inverseDt)
{
    _inactive = true;
    // This reads the previous measurement: an error beyond the break point still gets corrected in
    // the step that finds it, and the joint goes inert at the next PreStep.
    if (std::fabs(_jointError) > _breakpoint || !_body) {
        return;
    }
    const TBody& body = *_body;
    _jointError = body.GetTotalRotation() - _targetAngle;
    _velocityBias = -_biasFactor * inverseDt * _jointError;
    if (!joints_detail::SoftAngularMass(_softness, body.GetInverseMomentOfInertia(), _massFactor)) {
        return;  // the body cannot turn: no angular mass to divide by
    }
    _inactive = false;
}

void TFixedAngleJoint::Update()
{
    if (_inactive) {
        return;
    }
    TBody& body = *_body;
    body.ApplyAngularImpulse(
        joints_detail::AngleImpulse(_velocityBias, body.GetAngularVelocity(), _massFactor, _maxImpulse));
}

}  // namespace velmoor
