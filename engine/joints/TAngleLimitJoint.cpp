/*
 * Holds the rotation of body 2 relative to body 1 within a range, acting only while a limit is
 * violated. PreStep records which limit is exceeded and by how much, then reapplies the impulse
 * accumulated so far; Update refines that sum from the current angular velocities. The violation
 * flags, bias and accumulated impulse carry the state from one call to the next, so PreStep must
 * come before Update in a step.
 */
#include "engine/joints/TAngleLimitJoint.h"

#include <cmath>

#include "engine/joints/internal/TAngleJointSupport.h"
#include "engine/joints/internal/TJointLimitSupport.h"

namespace velmoor {

std::shared_ptr<TAngleLimitJoint> TAngleLimitJoint::Create(std::shared_ptr<TBody> body1, std::shared_ptr<TBody> body2,
                                                           float lowerLimit, float upperLimit)
{
    auto joint = std::make_shared<TAngleLimitJoint>();
    joint->_body1 = std::move(body1);
    joint->_body2 = std::move(body2);
    joint->_lowerLimit = lowerLimit;
    joint->_upperLimit = upperLimit;
    return joint;
}

void TAngleLimitJoint::PreStep(float inverseDt)
{
    _inactive = true;
    // The error tested here is the one from the last measurement, so a break takes effect one
    // PreStep after it was measured, and the joint then stays broken because the error is no
    // longer refreshed.
    if (std::fabs(_jointError) > _breakPoint || !_body1 || !_body2) {
        return;
    }
    TBody& body1 = *_body1;
    TBody& body2 = *_body2;

    _difference = body2.GetTotalRotation() - body1.GetTotalRotation();
    _jointError = joints_detail::UpdateLimitState(_difference, _lowerLimit, _upperLimit, _slop, _upperLimitViolated,
                                                  _lowerLimitViolated, _accumulatedAngularImpulse);
    _velocityBias = _biasFactor * inverseDt * _jointError;

    const float denominator = _softness + body1.GetInverseMomentOfInertia() + body2.GetInverseMomentOfInertia();
    const float massFactor = 1.0f / denominator;
    // A zero denominator gives infinity, which is caught here before it can reach _massFactor; the
    // member keeps its last finite value.
    if (!std::isfinite(massFactor)) {
        return;  // nothing can turn and nothing softens: no angular mass this step
    }
    _massFactor = massFactor;
    _inactive = false;

    joints_detail::ApplyAngularPair(body1, body2, _accumulatedAngularImpulse);
}

void TAngleLimitJoint::Update()
{
    if (_inactive || (!_upperLimitViolated && !_lowerLimitViolated)) {
        return;
    }
    TBody& body1 = *_body1;
    TBody& body2 = *_body2;
    const float relativeAngularVelocity = body2.GetAngularVelocity() - body1.GetAngularVelocity();
    _angularImpulse = joints_detail::LimitAngleImpulse(_velocityBias, relativeAngularVelocity, _softness,
                                                       _accumulatedAngularImpulse, _massFactor);
    // Passing only the upper flag is enough: after the early return, a zero there means the lower
    // limit is the violated one. The returned value replaces the raw impulse and is what the
    // bodies receive.
    _angularImpulse = joints_detail::AccumulateClamped(_angularImpulse, _upperLimitViolated,
                                                       _accumulatedAngularImpulse, _accumulatedAngularImpulseOld);
    joints_detail::ApplyAngularPair(body1, body2, _angularImpulse);
}

}  // namespace velmoor
