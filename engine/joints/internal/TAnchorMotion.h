#pragma once

#include "engine/dynamics/TBody.h"
#include "engine/math/Calculator.h"
#include "engine/math/TMatrix.h"
#include "engine/math/Vector2.h"

namespace velmoor::joints_detail {

// Where a joint's anchor is and how fast it moves, shared by the revolute, pin and slider joints.

// r = the local anchor rotated by the body's matrix (the anchor's offset from the body's position).
inline void RotateAnchor(const TBody& body, const Vector2& localAnchor, TMatrix& matrixTemp, Vector2& r)
{
    body.GetBodyMatrixRef(matrixTemp);
    Vector2::TransformNormalRef(localAnchor, matrixTemp, r);
}

// velocity = u + w × r, the velocity of the anchor point at r; angularPart receives w × r and
// may be velocity itself.
inline void AnchorVelocity(const TBody& body, const Vector2& r, Vector2& angularPart, Vector2& velocity)
{
    Calculator::CrossFVRef(body.GetAngularVelocity(), r, angularPart);
    Vector2::AddVectorsRef(body.GetLinearVelocity(), angularPart, velocity);
}

}  // namespace velmoor::joints_detail
