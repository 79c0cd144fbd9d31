/*
 * Turns two bodies towards a target difference in rotation, applying opposite spring torques, each
 * damped by that body's own angular velocity. Static bodies receive no torque.
 */
#include "engine/controllers/TAngleSpring.h"

#include <cmath>

#include "engine/controllers/internal/TSpringTorque.h"

namespace velmoor {

std::shared_ptr<TAngleSpring> TAngleSpring::Create(std::shared_ptr<TBody> body1, std::shared_ptr<TBody> body2,
                                                   float springConstant, float dampningConstant)
{
    auto spring = std::make_shared<TAngleSpring>();
    spring->_body1 = std::move(body1);
    spring->_body2 = std::move(body2);
    spring->_springConstant = springConstant;
    spring->_dampningConstant = dampningConstant;
    if (spring->_body1 && spring->_body2) {
        // Taking the current difference as the target means the spring starts at rest.
        spring->_targetAngle = spring->_body2->GetTotalRotation() - spring->_body1->GetTotalRotation();
    }
    return spring;
}

void TAngleSpring::SetTargetAngle(float value)
{
    _targetAngle = value;
    if (_targetAngle > 5.5f) {
        _targetAngle = 5.5f;
    }
    // Written as a negation so that NaN, which fails every comparison, also ends up at -5.5.
    if (!(_targetAngle >= -5.5f)) {
        _targetAngle = -5.5f;
    }
}

void TAngleSpring::Update(float /*dt*/)
{
    // This tests the error left by the previous update. Once it exceeds the breakpoint, the early
    // return keeps it from being recomputed here, so the spring stays inactive.
    if (std::fabs(_springError) > _breakpoint || !_body1 || !_body2) {
        return;
    }
    TBody& body1 = *_body1;
    TBody& body2 = *_body2;
    _springError = body2.GetTotalRotation() - (body1.GetTotalRotation() + _targetAngle);
    // An error of 0.5 with a constant of 10 gives +5 on body1 and -5 on body2 before damping,
    // closing the gap from both sides.
    const float torque = _springConstant * _springError;
    if (!body1.IsStatic()) {
        const float t1 = torque - _dampningConstant * body1.GetAngularVelocity();
        body1.ApplyTorque(controllers_detail::LimitTorque(t1, _maxTorque));
    }
    if (!body2.IsStatic()) {
        const float t2 = -torque - _dampningConstant * body2.GetAngularVelocity();
        body2.ApplyTorque(controllers_detail::LimitTorque(t2, _maxTorque));
    }
}

}  // namespace velmoor
