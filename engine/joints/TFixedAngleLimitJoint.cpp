/*
 * Keeps a single body's rotation between two absolute limits. PreStep classifies the rotation
 * against the limits, prepares bias and angular mass, and reapplies the accumulated impulse;
 * Update adds a clamped correction while a limit is violated. Both share the accumulated impulse,
 * so PreStep has to run first in each step.
 */
#include "engine/joints/TFixedAngleLimitJoint.h"

#include <cmath>

#include "engine/joints/internal/TAngleJointSupport.h"
#include "engine/joints/internal/TJointLimitSupport.h"

namespace velmoor {

std::shared_ptr<TFixedAngleLimitJoint> TFixedAngleLimitJoint::Create(std::shared_ptr<TBody> body, float lowerLimit,
                                                                     float upperLimit)
{
    auto joint = std::make_shared<TFixedAngleLimitJoint>();
    joint->_body = std::move(body);
    joint->_lowerLimit = lowerLimit;
    joint->_upperLimit = upperLimit;
    return joint;
}

void TFixedAngleLimitJoint::PreStep(float inverseDt)
{
    _inactive = true;
    if (std::fabs(_jointError) > _breakpoint || !_body) {
        return;
    }
    TBody& body = *_body;

    _difference = body.GetTotalRotation();
    _jointError = joints_detail::UpdateLimitState(_difference, _lowerLimit, _upperLimit, _slop, _upperLimitViolated,
                                                  _lowerLimitViolated, _accumulatedAngularImpulse);
    // The bias is not negated here, unlike in the joints that drive toward a target;
    // LimitAngleImpulse receives it with this sign. An error of 0.05 at inverseDt 60 and factor
    // 0.2 gives 0.6.
    _velocityBias = _biasFactor * inverseDt * _jointError;

    if (!joints_detail::SoftAngularMass(_softness, body.GetInverseMomentOfInertia(), _massFactor)) {
        return;  // the body cannot turn: no angular mass to divide by
    }
    _inactive = false;

    // Starting from the impulse already accumulated leaves Update only the remainder to find. This
    // comes after the mass check, so a body that cannot turn is skipped.
    body.ApplyAngularImpulse(_accumulatedAngularImpulse);
}

void TFixedAngleLimitJoint::Update()
{
    if (_inactive || (!_upperLimitViolated && !_lowerLimitViolated)) {
        return;
    }
    TBody& body = *_body;
    _angularImpulse = joints_detail::LimitAngleImpulse(_velocityBias, body.GetAngularVelocity(), _softness,
                                                       _accumulatedAngularImpulse, _massFactor);
    // The accumulated sum is updated in this call, and only the impulse it returns goes to the
    // body; applying the sum itself would count earlier impulses again.
    _angularImpulse = joints_detail::AccumulateClamped(_angularImpulse, _upperLimitViolated,
                                                       _accumulatedAngularImpulse, _accumulatedAngularImpulseOld);
    body.ApplyAngularImpulse(_angularImpulse);
}

}  // namespace velmoor
