#include "engine/joints/TAngleJoint.h"

#include <cmath>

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
    _velocityBias = -_biasFactor * inverseDt * _jointError;
    const float inverseInertia = body1.GetInverseMomentOfInertia() + body2.GetInverseMomentOfInertia();
    const float massFactor = (1.0f - _softness) / inverseInertia;
    if (!std::isfinite(massFactor)) {
        return;  // two bodies that cannot turn: no angular mass to divide by
    }
    _massFactor = massFactor;
    _inactive = false;
}

void TAngleJoint::Update()
{
    if (_inactive) {
        return;
    }
    TBody& body1 = *_body1;
    TBody& body2 = *_body2;
    const float j = (_velocityBias - (body2.GetAngularVelocity() - body1.GetAngularVelocity())) * _massFactor;
    const float sign = j > 0.0f ? 1.0f : (j < 0.0f ? -1.0f : 0.0f);
    const float jc = sign * MathHelper::Min(std::fabs(j), _maxImpulse);
    body1.ApplyAngularImpulse(-jc);
    body2.ApplyAngularImpulse(jc);
}

}  // namespace velmoor
