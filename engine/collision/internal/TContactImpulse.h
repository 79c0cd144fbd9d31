#pragma once

#include "engine/math/MathHelper.h"
#include "engine/math/Vector2.h"

namespace velmoor {

// The arithmetic of one contact, shared by the arbiter's own solver calls and the simulator's
// contiguous contact solver, so that both give the same bits. Body is TBody or TSolverBody
// (the same operations under the same names).
struct TContactImpulse {
    // What the pre-step works out for a contact; it does not change during the iterations.
    struct TPrepared {
        float massNormal;
        float massTangent;
        float normalVelocityBias;
        float bounceVelocity;
    };

    // Masses along the normal and the tangent, the bias and bounce velocities, then the warm
    // start: the accumulated impulses applied again.
    template <typename Body>
    static TPrepared Prepare(const Vector2& n, const Vector2& r1, const Vector2& r2, float mA, float mB, float iA,
                             float iB, float separation, float allowedPenetration, float biasFactor, float inverseDt,
                             float restitution, float normalImpulse, float tangentImpulse, Body& bodyA, Body& bodyB)
    {
        TPrepared out;
        const float rn1 = Vector2::Dot(r1, n);
        const float rn2 = Vector2::Dot(r2, n);
        const float kNormal =
            mA + mB + iA * (Vector2::Dot(r1, r1) - rn1 * rn1) + iB * (Vector2::Dot(r2, r2) - rn2 * rn2);
        out.massNormal = 1.0f / kNormal;

        const Vector2 t(n.Y, -n.X);
        const float rt1 = Vector2::Dot(r1, t);
        const float rt2 = Vector2::Dot(r2, t);
        const float kTangent =
            mA + mB + iA * (Vector2::Dot(r1, r1) - rt1 * rt1) + iB * (Vector2::Dot(r2, r2) - rt2 * rt2);
        out.massTangent = 1.0f / kTangent;

        const float minf = MathHelper::Min(0.0f, separation + allowedPenetration);
        out.normalVelocityBias = -biasFactor * inverseDt * minf;

        Vector2 vB, vA, dv;
        bodyB.GetVelocityAtWorldOffset(r2, vB);
        bodyA.GetVelocityAtWorldOffset(r1, vA);
        Vector2::SubtractVectorsRef(vB, vA, dv);
        const float vn = Vector2::Dot(dv, n);
        out.bounceVelocity = vn * restitution;

        const Vector2 impulse(n.X * normalImpulse + t.X * tangentImpulse, n.Y * normalImpulse + t.Y * tangentImpulse);
        bodyB.ApplyImpulseAtWorldOffset(impulse, r2);
        bodyA.ApplyImpulseAtWorldOffset(Vector2(-impulse.X, -impulse.Y), r1);
        return out;
    }

    // One solver pass over a contact: normal, bias and friction impulses.
    template <typename Body>
    static void Solve(const Vector2& n, const Vector2& r1, const Vector2& r2, const TPrepared& prepared,
                      float friction, float& normalImpulse, float& normalImpulseBias, float& tangentImpulse,
                      Body& bodyA, Body& bodyB)
    {
        Vector2 vA, vB, dv;

        // Normal impulse, accumulated and kept non-negative.
        bodyB.GetVelocityAtWorldOffset(r2, vB);
        bodyA.GetVelocityAtWorldOffset(r1, vA);
        Vector2::SubtractVectorsRef(vB, vA, dv);
        const float vn = Vector2::Dot(dv, n);
        float dPn = prepared.massNormal * (-(vn + prepared.bounceVelocity));
        const float pn0 = normalImpulse;
        normalImpulse = MathHelper::Max(pn0 + dPn, 0.0f);
        dPn = normalImpulse - pn0;
        const Vector2 p(n.X * dPn, n.Y * dPn);
        bodyB.ApplyImpulseAtWorldOffset(p, r2);
        bodyA.ApplyImpulseAtWorldOffset(Vector2(-p.X, -p.Y), r1);

        // Bias impulse: corrects penetration through the bias velocities only.
        bodyB.GetVelocityBiasAtWorldOffset(r2, vB);
        bodyA.GetVelocityBiasAtWorldOffset(r1, vA);
        Vector2::SubtractVectorsRef(vB, vA, dv);
        const float vnb = Vector2::Dot(dv, n);
        float dPnb = prepared.massNormal * (prepared.normalVelocityBias - vnb);
        const float pnb0 = normalImpulseBias;
        normalImpulseBias = MathHelper::Max(pnb0 + dPnb, 0.0f);
        dPnb = normalImpulseBias - pnb0;
        const Vector2 pb(n.X * dPnb, n.Y * dPnb);
        bodyB.ApplyBiasImpulseAtWorldOffset(pb, r2);
        bodyA.ApplyBiasImpulseAtWorldOffset(Vector2(-pb.X, -pb.Y), r1);

        // Friction, bounded by the accumulated normal impulse.
        bodyB.GetVelocityAtWorldOffset(r2, vB);
        bodyA.GetVelocityAtWorldOffset(r1, vA);
        Vector2::SubtractVectorsRef(vB, vA, dv);
        const float maxPt = friction * normalImpulse;
        const Vector2 t(n.Y, -n.X);
        const float vt = Vector2::Dot(dv, t);
        float dPt = prepared.massTangent * (-vt);
        const float pt0 = tangentImpulse;
        tangentImpulse = MathHelper::Clamp(pt0 + dPt, -maxPt, maxPt);
        dPt = tangentImpulse - pt0;
        const Vector2 pt(t.X * dPt, t.Y * dPt);
        bodyB.ApplyImpulseAtWorldOffset(pt, r2);
        bodyA.ApplyImpulseAtWorldOffset(Vector2(-pt.X, -pt.Y), r1);
    }
};

}  // namespace velmoor
