#include "engine/joints/TAngleLimitJoint.h"

#include <cmath>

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
    if (std::fabs(_jointError) > _breakPoint || !_body1 || !_body2) {
        return;
    }
    TBody& body1 = *_body1;
    TBody& body2 = *_body2;

    _difference = body2.GetTotalRotation() - body1.GetTotalRotation();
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

    const float denominator = _softness + body1.GetInverseMomentOfInertia() + body2.GetInverseMomentOfInertia();
    const float massFactor = 1.0f / denominator;
    if (!std::isfinite(massFactor)) {
        return;  // nothing can turn and nothing softens: no angular mass this step
    }
    _massFactor = massFactor;
    _inactive = false;

    body1.ApplyAngularImpulse(-_accumulatedAngularImpulse);
    body2.ApplyAngularImpulse(_accumulatedAngularImpulse);
}

void TAngleLimitJoint::Update()
{
    if (_inactive || (!_upperLimitViolated && !_lowerLimitViolated)) {
        return;
    }
    TBody& body1 = *_body1;
    TBody& body2 = *_body2;
    _angularImpulse = -(_velocityBias + (body2.GetAngularVelocity() - body1.GetAngularVelocity()) +
                        _softness * _accumulatedAngularImpulse) *
                      _massFactor;
    _accumulatedAngularImpulseOld = _accumulatedAngularImpulse;
    const float sum = _accumulatedAngularImpulseOld + _angularImpulse;
    _accumulatedAngularImpulse = _upperLimitViolated ? MathHelper::Min(sum, 0.0f) : MathHelper::Max(sum, 0.0f);
    _angularImpulse = _accumulatedAngularImpulse - _accumulatedAngularImpulseOld;
    body1.ApplyAngularImpulse(-_angularImpulse);
    body2.ApplyAngularImpulse(_angularImpulse);
}

}  // namespace velmoor
