#pragma once

#include "engine/dynamics/TBody.h"
#include "engine/math/Calculator.h"
#include "engine/math/TMatrix.h"
#include "engine/math/Vector2.h"

namespace velmoor::joints_detail {

// Shared steps of the pin and slider joints.

// r = the local anchor rotated by the body's matrix; world = the body's position + r.
inline void PlaceAnchor(TBody& body, const Vector2& localAnchor, TMatrix& matrixTemp, Vector2& r, Vector2& world)
{
    body.GetBodyMatrixRef(matrixTemp);
    Vector2::TransformNormalRef(localAnchor, matrixTemp, r);
    Vector2::AddVectorsRef(body.GetPosition(), r, world);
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

}  // namespace velmoor::joints_detail
