#include "engine/collision/IBroadPhaseCollider.h"

#include "engine/collision/TArbiter.h"
#include "engine/dynamics/TGeom.h"
#include "engine/simulator/TPhysicsSimulator.h"

namespace velmoor {

bool IBroadPhaseCollider::PassesPairFilter(const TGeom& a, const TGeom& b, bool rejectSameBody)
{
    const TBody& bodyA = *a._body;
    const TBody& bodyB = *b._body;
    if (bodyA._enabled == 0 || bodyB._enabled == 0) {
        return false;
    }
    if (a._collisionGroup == b._collisionGroup && a._collisionGroup != 0) {
        return false;
    }
    if (a._collisionEnabled == 0 || b._collisionEnabled == 0) {
        return false;
    }
    if (bodyA._isStatic && bodyB._isStatic) {
        return false;
    }
    if (rejectSameBody && &bodyA == &bodyB) {
        return false;
    }
    // Wanting to collide wins over not wanting to.
    return (a._collisionCategories & b._collidesWith) != 0 || (b._collisionCategories & a._collidesWith) != 0;
}

void IBroadPhaseCollider::ProposePair(TPhysicsSimulator& simulator, TGeom& a, TGeom& b)
{
    TArbiterList& arbiters = simulator._arbiterList;
    if (arbiters.ContainsPair(a._id, b._id)) {
        return;  // the pair has its arbiter already (a fetched one would only go straight back)
    }
    std::shared_ptr<TArbiter> arbiter = simulator._arbiterPool->Fetch();
    arbiter->ConstructArbiter(&a, &b, &simulator);
    arbiters.Add(std::move(arbiter));
}

}  // namespace velmoor
