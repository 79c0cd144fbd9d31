#include "engine/joints/TFixedAngleJoint.h"

#include <cmath>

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
    if (std::fabs(_jointError) > _breakpoint || !_body) {
        return;
    }
    const TBody& body = *_body;
    _jointError = body.GetTotalRotation() - _targetAngle;
    _velocityBias = -_biasFactor * inverseDt * _jointError;
    const float massFactor = (1.0f - _softness) / body.GetInverseMomentOfInertia();
    if (!std::isfinite(massFactor)) {
        return;  // the body cannot turn: no angular mass to divide by
    }
    _massFactor = massFactor;
    _inactive = false;
}

void TFixedAngleJoint::Update()
{
    if (_inactive) {
        return;
    }
    TBody& body = *_body;
    const float j = (_velocityBias - body.GetAngularVelocity()) * _massFactor;
    const float sign = j > 0.0f ? 1.0f : (j < 0.0f ? -1.0f : 0.0f);
    body.ApplyAngularImpulse(sign * MathHelper::Min(std::fabs(j), _maxImpulse));
}

}  // namespace velmoor
