#pragma once

#include <cstdint>
#include <vector>

#include "engine/collision/internal/TContactConstraint.h"
#include "engine/collision/internal/TSolverBody.h"
#include "engine/math/Vector2.h"

namespace velmoor {

class TArbiterList;
class TBody;
class TContact;

// The simulator's contact solver. Per step it copies what the iterations read into contiguous
// arrays: one solver body per body in contact, one constraint per contact (offsets, masses, bias,
// accumulated impulses), one entry per arbiter with its range of constraints. The iterations then
// run by index over the arbiters in list order and over each arbiter's contacts in list order,
// with the arithmetic of TContactImpulse, the same as TArbiter::PreStepImpulse and ApplyImpulse
// give one arbiter after the other; the results go back to the bodies and contacts once.
//
// Invariant: between PreStep and Finish, every body in the arrays has its _solverIndex set to its
// place and the arrays hold the current velocities and impulses (Publish/Reload hand them to the
// joints in between); outside, every _solverIndex is -1 and the arrays are empty.
class TContactSolver {
public:
    // The pre-step of every arbiter whose geometries respond to collisions, in list order.
    void PreStep(const TArbiterList& arbiters, float inverseDt, float allowedPenetration, float biasFactor);
    // One iteration over every constraint.
    void Iterate();
    // Hands the solver's state to the bodies and contacts, and takes it back: the joints' passes
    // run in between and see (and may change) the state as the arbiters' own calls leave it.
    // `iterated`: whether an iteration has run (the offsets are written from the first one on).
    void Publish(bool iterated) const;
    void Reload();
    // Writes the results back (the offsets only when an iteration ran, as the arbiters do) and
    // empties the arrays.
    void Finish(bool iterated);

private:
    struct TPair {
        int32_t bodyA;
        int32_t bodyB;
        int32_t firstConstraint;
        int32_t endConstraint;
        float friction;
    };
    using TConstraint = TContactConstraint;

    int32_t _IndexOf(TBody& body);
    void StoreContacts(bool iterated) const;
    void LoadContacts();

    std::vector<TSolverBody> _bodies;
    std::vector<TBody*> _bodyOwners;  // beside _bodies: read only when storing
    std::vector<TPair> _pairs;
    std::vector<TConstraint> _constraints;
    std::vector<TContact*> _contacts;  // beside _constraints: read only by Finish
};

}  // namespace velmoor
