/*
 * Walks the pairs of the simulator's geometries and proposes those that pass the filter and whose
 * boxes intersect. The geometry list is rebuilt on each call, which is why adding or removing a
 * geometry needs no work here.
 */
#include "engine/collision/TBruteForceCollider.h"

#include "engine/dynamics/TGeom.h"
#include "engine/simulator/TPhysicsSimulator.h"

namespace velmoor {

std::shared_ptr<TBruteForceCollider> TBruteForceCollider::Create(TPhysicsSimulator* simulator)
{
    auto collider = std::make_shared<TBruteForceCollider>(Passkey());
    collider->_physicsSimulator = simulator;
    return collider;
}

void TBruteForceCollider::DoCollision()
{
    _geomList.clear();
    for (const auto& geom : _physicsSimulator->GetGeomList()) {
        _geomList.push_back(geom.get());
    }
    const size_t count = _geomList.size();
    for (size_t i = 0; i < count; ++i) {
        TGeom& a = *_geomList[i];
        // Starting at i + 1 meets a pair once and never a geometry with itself: 4 geometries give
        // 6 pairs.
        for (size_t j = i + 1; j < count; ++j) {
            TGeom& b = *_geomList[j];
            if (PassesPairFilter(a, b, true) && TAABB::Intersect(a.GetAABB(), b.GetAABB())) {
                ProposePair(*_physicsSimulator, a, b);
            }
        }
    }
}

}  // namespace velmoor
