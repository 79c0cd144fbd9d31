#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/collision/IBroadPhaseCollider.h"
#include "engine/collision/internal/TStub.h"
#include "engine/collision/internal/TSweepOpenSet.h"
#include "engine/collision/internal/TWrapper.h"
#include "engine/math/TObject.h"

namespace velmoor {

class TGeom;
class TPhysicsSimulator;

// The default broad phase: sorts the box ends on both axes every step (nearly sorted already,
// so an insertion sort is linear), counts the candidate pairs on each axis and sweeps the axis
// with fewer.
class TSelectiveSweepCollider : public IBroadPhaseCollider {
    // Only Create makes one (it finishes the object): the constructor needs a key no caller can name.
    class Passkey {
        explicit Passkey() = default;
        friend class TSelectiveSweepCollider;
    };

public:
    explicit TSelectiveSweepCollider(Passkey) {}
    static std::shared_ptr<TSelectiveSweepCollider> Create(TPhysicsSimulator* simulator);

    void ProcessRemovedGeoms() override;
    void Add(const std::shared_ptr<TGeom>& geom) override;
    void Update() override;
    void Clear();
    // The geometries in the sweep and the stub arrays as last sorted (read-only).
    const std::vector<TWrapper>& GetWrappers() const { return _wrappers; }
    const std::vector<TStub>& GetXStubArray() const { return _xStubArray; }
    const std::vector<TStub>& GetYStubArray() const { return _yStubArray; }
    // Whether the next sweep runs along x: the axis with fewer candidate pairs.
    bool SweepsAlongX() const { return _ShouldDoX(); }
    static bool WrapperIsRemoved(const TWrapper& wrapper);
    void InternalUpdate();

private:
    bool _ShouldDoX() const;
    void _DetectInternal(bool doX);

    TPhysicsSimulator* _physicsSimulator = nullptr;
    std::vector<TWrapper> _wrappers;
    std::vector<TStub> _xStubArray;
    std::vector<TStub> _yStubArray;
    // The intervals open during the sweep.
    TSweepOpenSet _currentBodies;

    // The pairs the last sweep proposed, in order, as wrapper indices. When no box and no
    // filtering data changed since, a new sweep would propose exactly these again, so the step
    // proposes them without sorting or sweeping (a world at rest costs one pass over its wrappers).
    std::vector<std::pair<int, int>> _proposedPairs;
    bool _proposedPairsValid = false;
    bool _unchangedSinceLastSweep = false;
    bool _structureChanged = true;  // wrappers added or removed since the last refresh

    static void _SortStubs(std::vector<TStub>& stubs);
};

}  // namespace velmoor
