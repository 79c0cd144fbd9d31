/*
 * Applies a damped spring force at a point of one body, towards or away from a fixed world point.
 * Create measures the rest length once. Each Update then goes from the current positions to a
 * length error, and from that and the attach point's velocity to a force along the line between
 * the points.
 */
#include "engine/controllers/TFixedLinearSpring.h"

#include <cmath>

namespace velmoor {

std::shared_ptr<TFixedLinearSpring> TFixedLinearSpring::Create(std::shared_ptr<TBody> body,
                                                               const Vector2& bodyAttachPoint,
                                                               const Vector2& worldAttachPoint, float springConstant,
                                                               float dampningConstant)
{
    auto spring = std::make_shared<TFixedLinearSpring>();
    spring->_body = std::move(body);
    spring->_bodyAttachPoint = bodyAttachPoint;
    spring->_worldAttachPoint = worldAttachPoint;
    spring->_springConstant = springConstant;
    spring->_dampningConstant = dampningConstant;
    if (spring->_body) {
        spring->_restLength = Vector2::Distance(spring->_body->GetWorldPosition(bodyAttachPoint), worldAttachPoint);
    }
    return spring;
}

void TFixedLinearSpring::Update(float /*dt*/)
{
    if (std::fabs(_springError) > _breakPoint) {
        return;  // broken for good
    }
    // A static body leaves before the error is computed, so the error keeps its old value.
    if (!_body || _body->IsStatic()) {
        return;
    }
    TBody& body = *_body;
    body.GetWorldPositionRef(_bodyAttachPoint, _bodyWorldPoint);
    Vector2::SubtractVectorsRef(_bodyWorldPoint, _worldAttachPoint, _difference);
    const float length = _difference.Length();
    // Written as a negated >= so that a NaN length also leaves here.
    if (!(length >= _epsilon)) {
        return;  // no direction at (almost) zero length: no force, and the error is kept
    }
    _springError = length - _restLength;
    Vector2::NormalizeRef(_difference, _differenceNormalized);
    _springForce = _springConstant * _springError;

    body.GetVelocityAtLocalPointRef(_bodyAttachPoint, _bodyVelocity);
    // _difference is not a unit vector, so the next line divides by the length: velocity (3, 0)
    // and difference (2, 0) give 6 / 2 = 3, the speed of separation.
    _temp = Vector2::Dot(_bodyVelocity, _difference);
    _dampningForce = _dampningConstant * _temp / length;

    Vector2::ScaleRef(_differenceNormalized, -(_springForce + _dampningForce), _force);
    body.ApplyForceAtLocalPoint(_force, _bodyAttachPoint);
}

}  // namespace velmoor
