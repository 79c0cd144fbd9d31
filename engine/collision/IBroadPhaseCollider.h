#pragma once

#include <memory>

#include "engine/math/TObject.h"

namespace velmoor {

class TGeom;
class TPhysicsSimulator;

/// Proposes the geometry pairs whose boxes overlap and that pass the pair filter; each new pair
/// gets an arbiter from the simulator's pool.
class IBroadPhaseCollider : public TObject {
public:
    /// Forgets the geometries the simulator has marked removed (TGeom::isRemoved); called at the start of a step.
    virtual void ProcessRemovedGeoms() = 0;
    /// Takes in a geometry that joins the simulation.
    virtual void Add(const std::shared_ptr<TGeom>& geom) = 0;
    /// One broad-phase pass: proposes every overlapping pair that passes the filter (ProposePair).
    virtual void Update() = 0;

    /// The pair filter. `rejectSameBody` adds the rule that two geometries of one body never pair.
    static bool PassesPairFilter(const TGeom& a, const TGeom& b, bool rejectSameBody);
    /// Gives the pair an arbiter unless the simulator's arbiter list has one for it already.
    static void ProposePair(TPhysicsSimulator& simulator, TGeom& a, TGeom& b);
};

}  // namespace velmoor
