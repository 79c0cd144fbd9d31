#include "engine/joints/TFixedAngleLimitJoint.h"

#include <cmath>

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
    _jointError = 0.0f;
    if (_difference > _upperLimit) {
        if (_lowerLimitViolated) {
            _lowerLimitViolated = 0;
            _accumulatedAngularImpulse = 0.0f;
        }
        _upperLimitViolated = 1;
        _jointError = _difference >= _upperLimit + _slop ? _difference - _upperLimit : 0.0f;
    } else if (_difference >= _lowerLimit) {
        _lowerLimitViolated = 0;
        _upperLimitViolated = 0;
        _jointError = 0.0f;
        _accumulatedAngularImpulse = 0.0f;
    } else {
        if (_upperLimitViolated) {
            _upperLimitViolated = 0;
            _accumulatedAngularImpulse = 0.0f;
        }
        _lowerLimitViolated = 1;
        _jointError = _difference <= _lowerLimit - _slop ? _difference - _lowerLimit : 0.0f;
    }
    _velocityBias = _biasFactor * inverseDt * _jointError;

    const float massFactor = (1.0f - _softness) / body.GetInverseMomentOfInertia();
    if (!std::isfinite(massFactor)) {
        return;  // the body cannot turn: no angular mass to divide by
    }
    _massFactor = massFactor;
    _inactive = false;

    body.ApplyAngularImpulse(_accumulatedAngularImpulse);
}

void TFixedAngleLimitJoint::Update()
{
    if (_inactive || (!_upperLimitViolated && !_lowerLimitViolated)) {
        return;
    }
    TBody& body = *_body;
    _angularImpulse = -(_velocityBias + body.GetAngularVelocity() + _softness * _accumulatedAngularImpulse) * _massFactor;
    _accumulatedAngularImpulseOld = _accumulatedAngularImpulse;
    const float sum = _accumulatedAngularImpulseOld + _angularImpulse;
    _accumulatedAngularImpulse = _upperLimitViolated ? MathHelper::Min(sum, 0.0f) : MathHelper::Max(sum, 0.0f);
    _angularImpulse = _accumulatedAngularImpulse - _accumulatedAngularImpulseOld;
    body.ApplyAngularImpulse(_angularImpulse);
}

}  // namespace velmoor
