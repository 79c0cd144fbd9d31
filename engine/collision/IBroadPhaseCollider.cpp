#include "engine/collision/IBroadPhaseCollider.h"

#include "engine/collision/TArbiter.h"
#include "engine/collision/internal/TArbiterPool.h"
#include "engine/collision/internal/TPairIndex.h"
#include "engine/dynamics/TGeom.h"
#include "engine/simulator/TPhysicsSimulator.h"

namespace velmoor {

bool IBroadPhaseCollider::PassesPairFilter(const TGeom& a, const TGeom& b, bool rejectSameBody)
{
    const TBody& bodyA = *a.GetBody();
    const TBody& bodyB = *b.GetBody();
    if (bodyA.IsEnabled() == 0 || bodyB.IsEnabled() == 0) {
        return false;
    }
    // Group 0 means no group: two geometries in group 3 are rejected, two in group 0 go on.
    if (a.GetCollisionGroup() == b.GetCollisionGroup() && a.GetCollisionGroup() != 0) {
        return false;
    }
    if (a.GetCollisionEnabled() == 0 || b.GetCollisionEnabled() == 0) {
        return false;
    }
    if (bodyA.IsStatic() && bodyB.IsStatic()) {
        return false;
    }
    if (rejectSameBody && &bodyA == &bodyB) {
        return false;
    }
    // Wanting to collide wins over not wanting to.
    return (a.GetCollisionCategory() & b.GetCollidesWith()) != 0 || (b.GetCollisionCategory() & a.GetCollidesWith()) != 0;
}

void IBroadPhaseCollider::ProposePair(TPhysicsSimulator& simulator, TGeom& a, TGeom& b)
{
    TArbiterList& arbiters = simulator._arbiterList;
    if (arbiters._Pairs().Contains(TPairIndex::Key(a.GetId(), b.GetId()))) {  // ContainsPair, inline
        return;  // the pair has its arbiter already (a fetched one would only go straight back)
    }
    if (a.GetBody()->IsStatic() && b.GetBody()->IsStatic()) {
        // A pair that passed the filter while one body could move (the sweep and prune keeps its
        // overlaps) and that can no longer: its arbiter would only part again at once.
        return;
    }
    std::shared_ptr<TArbiter> arbiter = simulator._arbiterPool->Fetch();
    arbiter->ConstructArbiter(&a, &b, &simulator);
    arbiters.Add(std::move(arbiter));
}

}  // namespace velmoor
