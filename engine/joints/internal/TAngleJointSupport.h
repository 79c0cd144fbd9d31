#pragma once

#include <cmath>

#include "engine/dynamics/TBody.h"
#include "engine/math/MathHelper.h"

namespace velmoor::joints_detail {

// Shared steps of the angle and angle-limit joints and their fixed variants. The fixed variants
// pass their one body's values where the free ones pass a difference or a sum of two bodies';
// nothing is added for the world side.

// (1 - softness) / inverseInertia, the softened angular mass, into massFactor; false (and nothing
// written) when it is not finite: nothing can turn.
inline bool SoftAngularMass(float softness, float inverseInertia, float& massFactor)
{
    const float mass = (1.0f - softness) / inverseInertia;
    if (!std::isfinite(mass)) {
        return false;
    }
    massFactor = mass;
    return true;
}

// The angle joint's impulse for one iteration: (velocityBias - angularVelocity) * massFactor with
// its magnitude capped at maxImpulse (the sign of 0 being 0).
inline float AngleImpulse(float velocityBias, float angularVelocity, float massFactor, float maxImpulse)
{
    const float j = (velocityBias - angularVelocity) * massFactor;
    const float sign = j > 0.0f ? 1.0f : (j < 0.0f ? -1.0f : 0.0f);
    return sign * MathHelper::Min(std::fabs(j), maxImpulse);
}

// The angle-limit joint's impulse for one iteration, before clamping:
// -(velocityBias + angularVelocity + softness * accumulated) * massFactor.
inline float LimitAngleImpulse(float velocityBias, float angularVelocity, float softness, float accumulated,
                               float massFactor)
{
    return -(velocityBias + angularVelocity + softness * accumulated) * massFactor;
}

// Body 1 turns by -impulse, then body 2 by impulse.
inline void ApplyAngularPair(TBody& body1, TBody& body2, float impulse)
{
    body1.ApplyAngularImpulse(-impulse);
    body2.ApplyAngularImpulse(impulse);
}

}  // namespace velmoor::joints_detail
