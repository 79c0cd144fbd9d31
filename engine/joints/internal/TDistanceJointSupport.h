#pragma once

#include <cmath>

#include "engine/dynamics/TBody.h"
#include "engine/joints/internal/TAnchorMotion.h"
#include "engine/math/Calculator.h"
#include "engine/math/MathHelper.h"
#include "engine/math/TMatrix.h"
#include "engine/math/Vector2.h"

namespace velmoor::joints_detail {

// Shared steps of the pin and slider joints, which act along the line n between their anchors.

// r = the local anchor rotated by the body's matrix; world = the body's position + r.
inline void PlaceAnchor(const TBody& body, const Vector2& localAnchor, TMatrix& matrixTemp, Vector2& r, Vector2& world)
{
    RotateAnchor(body, localAnchor, matrixTemp, r);
    Vector2::AddVectorsRef(body.GetPosition(), r, world);
}

// n = difference / length. Coincident anchors (length 0) have no direction: n is then zero.
inline void AnchorDirection(const Vector2& difference, float length, Vector2& n)
{
    const float divisor = length == 0.0f ? MathHelper::PositiveInfinityF : length;
    Vector2::ScaleRef(difference, 1.0f / divisor, n);
}

// The inverse effective mass along n: m1 + m2 + i1 (r1 × n)² + i2 (r2 × n)²; r1cn and r2cn keep
// the cross products.
inline float NormalMass(float inverseMass1, float inverseInertia1, const Vector2& r1, float inverseMass2,
                        float inverseInertia2, const Vector2& r2, const Vector2& n, float& r1cn, float& r2cn)
{
    r1cn = Calculator::CrossVV(r1, n);
    r2cn = Calculator::CrossVV(r2, n);
    return inverseMass1 + inverseMass2 + inverseInertia1 * r1cn * r1cn + inverseInertia2 * r2cn * r2cn;
}

// 1 / (kNormal + softness) into effectiveMass; false (and nothing written) when that is not finite
// (both bodies immovable and no softness).
inline bool InvertNormalMass(float kNormal, float softness, float& effectiveMass)
{
    const float denominator = kNormal + softness;
    if (!std::isfinite(1.0f / denominator)) {
        return false;
    }
    effectiveMass = 1.0f / denominator;
    return true;
}

// dv = body 2's anchor velocity - body 1's, formed in the caller's working vectors; returns dv · n.
inline float RelativeNormalVelocity(const TBody& body1, const Vector2& r1, Vector2& angularPart1, Vector2& velocity1,
                                    const TBody& body2, const Vector2& r2, Vector2& angularPart2, Vector2& velocity2,
                                    const Vector2& n, Vector2& dv)
{
    AnchorVelocity(body1, r1, angularPart1, velocity1);
    AnchorVelocity(body2, r2, angularPart2, velocity2);
    Vector2::SubtractVectorsRef(velocity2, velocity1, dv);
    return Vector2::Dot(dv, n);
}

// (velocityBias - dvNormal - softness * accumulated) * effectiveMass, the impulse magnitude along n.
inline float NormalImpulse(float velocityBias, float dvNormal, float softness, float accumulated, float effectiveMass)
{
    return (velocityBias - dvNormal - softness * accumulated) * effectiveMass;
}

// Body 2 receives the impulse at r2 and body 1 its negation at r1 (linear, then angular).
// The impulse is negated in place, as the joints' working vector.
inline void ApplyPair(TBody& body1, const Vector2& r1, TBody& body2, const Vector2& r2, Vector2& impulse)
{
    body2.ApplyImmediateImpulse(impulse);
    body2.ApplyAngularImpulse(Calculator::CrossVV(r2, impulse));
    impulse.Scale(-1.0f);
    body1.ApplyImmediateImpulse(impulse);
    body1.ApplyAngularImpulse(Calculator::CrossVV(r1, impulse));
}

// ApplyPair with magnitude along n, formed in the working vector impulse (the warm start and
// every iteration).
inline void ApplyAlongNormal(TBody& body1, const Vector2& r1, TBody& body2, const Vector2& r2, const Vector2& n,
                             float magnitude, Vector2& impulse)
{
    Vector2::ScaleRef(n, magnitude, impulse);
    ApplyPair(body1, r1, body2, r2, impulse);
}

}  // namespace velmoor::joints_detail
