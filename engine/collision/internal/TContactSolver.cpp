/*
 * Runs contact impulses on copies of the bodies' state, linked by integer indices into parallel
 * arrays. PreStep fills the arrays and applies the warm start, Iterate then refines velocities and
 * impulses in place, and Finish writes them out and unhooks the bodies. Between iterations,
 * Publish must precede outside changes to the bodies or contacts and Reload must follow them, or
 * the next write-back overwrites those changes.
 */
#include "engine/collision/internal/TContactSolver.h"

#include "engine/collision/TArbiterList.h"
#include "engine/collision/internal/TSolverStorage.h"
#include "engine/dynamics/TGeom.h"

namespace velmoor {

// Gives a body its slot on first sight and the same slot after that, with _solverIndex as the
// lookup. The index is the size before both arrays grow, so they stay in step.
int32_t TContactSolver::_IndexOf(TBody& body)
{
    if (body._solverIndex < 0) {
        body._solverIndex = static_cast<int32_t>(_bodies.size());
        _bodies.emplace_back(body);
        _bodyOwners.push_back(&body);
    }
    return body._solverIndex;
}

void TContactSolver::PreStep(const TArbiterList& arbiters, float inverseDt, float allowedPenetration,
                             float biasFactor)
{
    // An upper bound: arbiters skipped below are counted too.
    size_t contactCount = 0;
    for (const auto& arbiter : arbiters) {
        contactCount += static_cast<size_t>(arbiter->GetContactCount());
    }
    const size_t arbiterCount = static_cast<size_t>(arbiters.Count());
    MakeRoom(_bodies, 2 * arbiterCount);
    MakeRoom(_bodyOwners, 2 * arbiterCount);
    MakeRoom(_pairs, arbiterCount);
    MakeRoom(_constraints, contactCount);
    MakeRoom(_contacts, contactCount);
    for (const auto& arbiterPointer : arbiters) {
        const TArbiter& arbiter = *arbiterPointer;
        const TGeom& geomA = *arbiter.GetGeomA();
        const TGeom& geomB = *arbiter.GetGeomB();
        // Skipping before _IndexOf means a body met only in such arbiters gets no slot and is
        // never written back.
        if (geomA.GetcollisionResponseEnabled() == 0 || geomB.GetcollisionResponseEnabled() == 0) {
            continue;
        }
        TBody& ownerA = *geomA.GetBody();
        TBody& ownerB = *geomB.GetBody();
        const float mA = ownerA.GetInverseMass();
        const float mB = ownerB.GetInverseMass();
        const float iA = ownerA.GetInverseMomentOfInertia();
        const float iB = ownerB.GetInverseMomentOfInertia();
        const float restitution = (geomA.GetRestitutionCoefficient() + geomB.GetRestitutionCoefficient()) * 0.5f;
        const Vector2 positionA = ownerA.GetPosition();
        const Vector2 positionB = ownerB.GetPosition();

        TPair pair;
        // Both lookups come before references into _bodies are taken, because adding the second
        // body may move the elements.
        pair.bodyA = _IndexOf(ownerA);
        pair.bodyB = _IndexOf(ownerB);
        pair.firstConstraint = static_cast<int32_t>(_constraints.size());
        pair.friction = arbiter.GetFrictionCoefficientCombined();
        // The warm start goes to the solver's copies; a body met again (or both sides being one
        // body) is the same element, as it is the same TBody in the arbiter's own pre-step.
        TSolverBody& bodyA = _bodies[static_cast<size_t>(pair.bodyA)];
        TSolverBody& bodyB = _bodies[static_cast<size_t>(pair.bodyB)];
        for (TContact* contact : arbiter.GetContactList()) {
            TContact& c = *contact;
            TConstraint constraint;
            // Prepare changes both bodies through the warm start, so a later contact's bounce
            // velocity already includes the impulses of earlier ones; contact order therefore
            // affects the result.
            constraint.Prepare(c, positionA, positionB, mA, mB, iA, iB, allowedPenetration, biasFactor, inverseDt,
                               restitution, bodyA, bodyB);
            _constraints.push_back(constraint);
            _contacts.push_back(contact);
        }
        // The range is half-open: 3 contacts added after 5 give 5 to 8, and an arbiter without
        // contacts gives an empty range.
        pair.endConstraint = static_cast<int32_t>(_constraints.size());
        _pairs.push_back(pair);
    }
}

void TContactSolver::Iterate()
{
    TSolverBody* bodies = _bodies.data();
    TConstraint* constraints = _constraints.data();
    for (const TPair& pair : _pairs) {
        TConstraint* first = constraints + pair.firstConstraint;
        TConstraint* end = constraints + pair.endConstraint;
        if (pair.bodyA == pair.bodyB) {
            // Two geometries of one body: every impulse lands on the same state.
            TSolverBody& body = bodies[pair.bodyA];
            SolveContactConstraints(first, end, pair.friction, body, body);
            continue;
        }
        // Local copies work only for two distinct bodies; with one body on both sides, the second
        // write-back would discard what the first stored.
        TSolverBody a = bodies[pair.bodyA];
        TSolverBody b = bodies[pair.bodyB];
        SolveContactConstraints(first, end, pair.friction, a, b);
        bodies[pair.bodyA] = a;
        bodies[pair.bodyB] = b;
    }
}

void TContactSolver::StoreContacts(bool iterated) const
{
    for (size_t i = 0; i < _constraints.size(); ++i) {
        _constraints[i].StoreTo(*_contacts[i], iterated);
    }
}

void TContactSolver::LoadContacts()
{
    // Normals and offsets are not taken back, so they stay as PreStep set them.
    for (size_t i = 0; i < _constraints.size(); ++i) {
        _constraints[i].LoadFrom(*_contacts[i]);
    }
}

void TContactSolver::Publish(bool iterated) const
{
    StoreContacts(iterated);
    for (size_t i = 0; i < _bodies.size(); ++i) {
        _bodies[i].StoreTo(*_bodyOwners[i]);
    }
}

void TContactSolver::Reload()
{
    LoadContacts();
    for (size_t i = 0; i < _bodies.size(); ++i) {
        _bodies[i].LoadFrom(*_bodyOwners[i]);
    }
}

void TContactSolver::Finish(bool iterated)
{
    Publish(iterated);
    // The reset needs _bodyOwners, so it precedes the clearing; an index left set would make the
    // next PreStep point into an emptied array.
    for (TBody* body : _bodyOwners) {
        body->_solverIndex = -1;
    }
    _bodies.clear();
    _bodyOwners.clear();
    _pairs.clear();
    _constraints.clear();
    _contacts.clear();
}

}  // namespace velmoor
