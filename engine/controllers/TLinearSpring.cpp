/*
 * Pulls two bodies together or pushes them apart along the line between their attach points.
 * Update reads both points and their velocities, forms one force from the length error and the
 * speed of separation, then applies it to body 1 and its opposite to body 2. Create measures the
 * rest length only when both bodies are given; otherwise it stays zero.
 */
#include "engine/controllers/TLinearSpring.h"

#include <cmath>

namespace velmoor {

std::shared_ptr<TLinearSpring> TLinearSpring::Create(std::shared_ptr<TBody> body1, const Vector2& attachPoint1,
                                                     std::shared_ptr<TBody> body2, const Vector2& attachPoint2,
                                                     float springConstant, float dampningConstant)
{
    auto spring = std::make_shared<TLinearSpring>();
    spring->_body1 = std::move(body1);
    spring->_body2 = std::move(body2);
    spring->_attachPoint1 = attachPoint1;
    spring->_attachPoint2 = attachPoint2;
    spring->_springConstant = springConstant;
    spring->_dampningConstant = dampningConstant;
    if (spring->_body1 && spring->_body2) {
        spring->_restLength = Vector2::Distance(spring->_body1->GetWorldPosition(attachPoint1),
                                                spring->_body2->GetWorldPosition(attachPoint2));
    }
    return spring;
}

void TLinearSpring::Update(float /*dt*/)
{
    if (std::fabs(_springError) > _breakpoint) {
        return;  // broken for good
    }
    if (!_body1 || !_body2) {
        return;
    }
    TBody& body1 = *_body1;
    TBody& body2 = *_body2;
    body1.GetWorldPositionRef(_attachPoint1, _worldPoint1);
    body2.GetWorldPositionRef(_attachPoint2, _worldPoint2);
    Vector2::SubtractVectorsRef(_worldPoint1, _worldPoint2, _difference);
    const float length = _difference.Length();
    if (!(length >= _epsilon)) {
        return;  // coincident ends: no direction, no force, and the error is kept
    }
    // Computed before the static checks, so the error stays current even when neither body is
    // pushed.
    _springError = length - _restLength;
    Vector2::NormalizeRef(_difference, _differenceNormalized);
    _springForce = _springConstant * _springError;

    body1.GetVelocityAtLocalPointRef(_attachPoint1, _velocityAtPoint1);
    body2.GetVelocityAtLocalPointRef(_attachPoint2, _velocityAtPoint2);
    Vector2::SubtractVectorsRef(_velocityAtPoint1, _velocityAtPoint2, _relativeVelocity);
    _temp = Vector2::Dot(_relativeVelocity, _difference);
    _dampningForce = _dampningConstant * _temp / length;

    // Points (3, 0) and (0, 0) at rest, with rest length 2 and constant 10, give error 1 and a
    // force of (-10, 0) on body 1, towards body 2.
    Vector2::ScaleRef(_differenceNormalized, -(_springForce + _dampningForce), _force);
    if (!body1.IsStatic()) {
        body1.ApplyForceAtLocalPoint(_force, _attachPoint1);
    }
    if (body2.IsStatic()) {
        return;
    }
    // Flipped in place, so body 1 must already have received its force.
    _force.X *= -1.0f;
    _force.Y *= -1.0f;
    body2.ApplyForceAtLocalPoint(_force, _attachPoint2);
}

}  // namespace velmoor
