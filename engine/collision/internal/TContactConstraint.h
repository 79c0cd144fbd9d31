#pragma once

#include "engine/collision/TContact.h"
#include "engine/collision/internal/TContactImpulse.h"
#include "engine/math/Vector2.h"

namespace velmoor {

// One contact point as a contact solver keeps it through a step's iterations: its normal and
// offsets, what its pre-step prepared, and the accumulated impulses. Both solvers (the
// sequential one, and the batched one for the contacts it cannot put in lanes) keep their points
// so, and go through these functions, which do the arbiter's own arithmetic in its order.
struct TContactConstraint {
    Vector2 normal;
    Vector2 r1;
    Vector2 r2;
    TContactImpulse::TPrepared prepared;
    float normalImpulse;
    float normalImpulseBias;
    float tangentImpulse;

    // The pre-step of contact c between bodies at positionA and positionB (inverse masses mA, mB,
    // inverse inertias iA, iB): the offsets, the prepared masses and bias, and the warm start of
    // its accumulated impulses on the two bodies.
    template <typename Body>
    void Prepare(const TContact& c, const Vector2& positionA, const Vector2& positionB, float mA, float mB, float iA,
                 float iB, float allowedPenetration, float biasFactor, float inverseDt, float restitution, Body& bodyA,
                 Body& bodyB)
    {
        normal = c.Normal;
        Vector2::SubtractVectorsRef(c.Position, positionA, r1);
        Vector2::SubtractVectorsRef(c.Position, positionB, r2);
        prepared = TContactImpulse::Prepare(normal, r1, r2, mA, mB, iA, iB, c.Seperation, allowedPenetration, biasFactor,
                                            inverseDt, restitution, c._normalImpulse, c._tangentImpulse, bodyA, bodyB);
        normalImpulse = c._normalImpulse;
        normalImpulseBias = 0.0f;
        tangentImpulse = c._tangentImpulse;
    }

    // Hands the state to the contact (the offsets only once an iteration has run, as the arbiter
    // writes them), and takes it back.
    void StoreTo(TContact& c, bool iterated) const
    {
        c._massNormal = prepared.massNormal;
        c._massTangent = prepared.massTangent;
        c._normalVelocityBias = prepared.normalVelocityBias;
        c._bounceVelocity = prepared.bounceVelocity;
        c._normalImpulse = normalImpulse;
        c._normalImpulseBias = normalImpulseBias;
        c._tangentImpulse = tangentImpulse;
        if (iterated) {
            c._r1 = r1;
            c._r2 = r2;
        }
    }
    void LoadFrom(const TContact& c)
    {
        prepared.massNormal = c._massNormal;
        prepared.massTangent = c._massTangent;
        prepared.normalVelocityBias = c._normalVelocityBias;
        prepared.bounceVelocity = c._bounceVelocity;
        normalImpulse = c._normalImpulse;
        normalImpulseBias = c._normalImpulseBias;
        tangentImpulse = c._tangentImpulse;
    }
};

// One iteration over the points [first, end) of a pair, in order, on the two bodies.
template <typename Body>
inline void SolveContactConstraints(TContactConstraint* first, TContactConstraint* end, float friction, Body& bodyA,
                                    Body& bodyB)
{
    for (TContactConstraint* c = first; c != end; ++c) {
        TContactImpulse::Solve(c->normal, c->r1, c->r2, c->prepared, friction, c->normalImpulse, c->normalImpulseBias,
                               c->tangentImpulse, bodyA, bodyB);
    }
}

}  // namespace velmoor
