#pragma once

#include <cmath>

#include "engine/dynamics/TBody.h"
#include "engine/math/Calculator.h"
#include "engine/math/TMatrix.h"
#include "engine/math/Vector2.h"

namespace velmoor::joints_detail {

// Shared steps of the revolute and fixed revolute joints, which hold an anchor point in place
// with a 2 x 2 effective-mass matrix K (its upper-left block; the rest of the matrix is unused).
// Each joint builds K from the same blocks: the summed inverse mass, one anchor block per movable
// side, and the softness; the fixed joint simply has one side fewer. No zero terms are added for
// the world side: adding an exact 0 would turn a -0 entry into +0.

// The inverse-mass block: inverseMass on the diagonal, 0 off it.
inline void FillMassBlock(float inverseMass, TMatrix& block)
{
    block.M11 = inverseMass;
    block.M12 = 0.0f;
    block.M21 = 0.0f;
    block.M22 = inverseMass;
}

// The block of one anchor at r on a body that turns with inverseInertia:
// i * [r.y², -r.x r.y; -r.x r.y, r.x²].
inline void FillAnchorBlock(float inverseInertia, const Vector2& r, TMatrix& block)
{
    block.M11 = inverseInertia * r.Y * r.Y;
    block.M12 = -inverseInertia * r.X * r.Y;
    block.M21 = -inverseInertia * r.X * r.Y;
    block.M22 = inverseInertia * r.X * r.X;
}

inline void AddSoftness(float softness, TMatrix& K)
{
    K.M11 += softness;
    K.M22 += softness;
}

inline float Determinant2D(const TMatrix& K) { return K.M11 * K.M22 - K.M12 * K.M21; }

// False for a singular K (an immovable body and no softness), whose inverse would turn the
// bodies' velocities into NaN.
inline bool IsInvertible2D(const TMatrix& K)
{
    const float det = Determinant2D(K);
    return det != 0.0f && std::isfinite(1.0f / det);
}

// The inverse of K's 2 x 2 block into the same block of out; out must not be K.
inline void Invert2D(const TMatrix& K, TMatrix& out)
{
    const float g = 1.0f / Determinant2D(K);
    out.M11 = K.M22 * g;
    out.M12 = -K.M12 * g;
    out.M21 = -K.M21 * g;
    out.M22 = K.M11 * g;
}

// velocityBias = error scaled by -biasFactor * inverseDt; returns |error|, the joint error.
inline float PositionBias(const Vector2& error, float biasFactor, float inverseDt, Vector2& velocityBias)
{
    Vector2::ScaleRef(error, -biasFactor * inverseDt, velocityBias);
    return error.Length();
}

// impulse = ((velocityBias - dv) - softness * accumulated) × inverseK; softPart and dvBias are
// the caller's working vectors and keep the intermediate values.
inline void PointImpulse(const Vector2& velocityBias, const Vector2& dv, const Vector2& accumulated, float softness,
                         const TMatrix& inverseK, Vector2& softPart, Vector2& dvBias, Vector2& impulse)
{
    Vector2::SubtractVectorsRef(velocityBias, dv, dvBias);
    Vector2::ScaleRef(accumulated, softness, softPart);
    Vector2::SubtractVectorsRef(dvBias, softPart, dvBias);
    Vector2::TransformNormalRef(dvBias, inverseK, impulse);
}

// Body 2 receives the impulse at r2 and body 1 its opposite at r1 (linear, then angular). The
// caller forms negated (-impulse), and body 1's angular impulse is -(r1 × impulse): the
// revolute joint's own signs, which differ from r1 × (-impulse) in the sign of a zero.
inline void ApplyOpposed(TBody& body1, const Vector2& r1, TBody& body2, const Vector2& r2, const Vector2& impulse,
                         const Vector2& negated)
{
    body2.ApplyImmediateImpulse(impulse);
    body2.ApplyAngularImpulse(Calculator::CrossVV(r2, impulse));
    body1.ApplyImmediateImpulse(negated);
    body1.ApplyAngularImpulse(-Calculator::CrossVV(r1, impulse));
}

inline bool IsFinite(const Vector2& v) { return std::isfinite(v.X) && std::isfinite(v.Y); }

// Whether the body's velocities are numbers a step can go on with.
inline bool VelocitiesAreFinite(const TBody& body)
{
    return IsFinite(body.GetLinearVelocity()) && std::isfinite(body.GetAngularVelocity());
}

// ApplyOpposed, unless a velocity of either body would leave the range of a float (a network
// driven apart until its numbers overflow): then both bodies keep the velocities they had and the
// result is false. The bodies may be one body.
inline bool ApplyOpposedIfFinite(TBody& body1, const Vector2& r1, TBody& body2, const Vector2& r2,
                                 const Vector2& impulse, const Vector2& negated)
{
    const Vector2 v1 = body1.GetLinearVelocity();
    const float w1 = body1.GetAngularVelocity();
    const Vector2 v2 = body2.GetLinearVelocity();
    const float w2 = body2.GetAngularVelocity();
    ApplyOpposed(body1, r1, body2, r2, impulse, negated);
    if (VelocitiesAreFinite(body1) && VelocitiesAreFinite(body2)) {
        return true;
    }
    body2.SetLinearVelocity(v2);
    body2.SetAngularVelocity(w2);
    body1.SetLinearVelocity(v1);
    body1.SetAngularVelocity(w1);
    return false;
}

}  // namespace velmoor::joints_detail
