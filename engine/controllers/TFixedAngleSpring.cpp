/*
 * Turns one body back to a stored total rotation with a torque that grows with the error and is
 * damped by the body's angular velocity.
 */
#include "engine/controllers/TFixedAngleSpring.h"

#include <cmath>

#include "engine/controllers/internal/TSpringTorque.h"

namespace velmoor {

std::shared_ptr<TFixedAngleSpring> TFixedAngleSpring::Create(std::shared_ptr<TBody> body, float springConstant,
                                                             float dampningConstant)
{
    auto spring = std::make_shared<TFixedAngleSpring>();
    spring->_body = std::move(body);
    spring->_springConstant = springConstant;
    spring->_dampningConstant = dampningConstant;
    if (spring->_body) {
        spring->_targetAngle = spring->_body->GetTotalRotation();
    }
    return spring;
}

void TFixedAngleSpring::Update(float /*dt*/)
{
    // This tests the error of the previous update, so the step that first exceeds the breakpoint
    // still applies its torque.
    if (std::fabs(_springError) > _breakpoint || !_body) {
        return;
    }
    TBody& body = *_body;
    _springError = _targetAngle - body.GetTotalRotation();
    // The error above is refreshed for a static body too, so it can still pass the breakpoint.
    if (body.IsStatic()) {
        return;
    }
    const float torque = _springConstant * _springError - _dampningConstant * body.GetAngularVelocity();
    body.ApplyTorque(controllers_detail::LimitTorque(torque, _maxTorque));
}

}  // namespace velmoor
