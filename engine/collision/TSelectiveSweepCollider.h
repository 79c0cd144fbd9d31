#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/collision/IBroadPhaseCollider.h"
#include "engine/math/TObject.h"

namespace velmoor {

class TGeom;
class TGeomChangeQueue;
class TPhysicsSimulator;
class TStubKeySorter;
class TStubKeyPieceSorter;
class TSweepOpenSet;
class TStub;
struct TWrapper;
struct TWrapperChanges;

/// The default broad phase: sorts the box ends on both axes every step (nearly sorted already,
/// see TStubKeySorter), counts the candidate pairs on each axis and sweeps the axis with fewer.
class TSelectiveSweepCollider : public IBroadPhaseCollider {
    // Only Create makes one (it finishes the object): the constructor needs a key no caller can name.
    class Passkey {
        explicit Passkey() = default;
        friend class TSelectiveSweepCollider;
    };

public:
    /// Made by Create only (the key cannot be named outside).
    explicit TSelectiveSweepCollider(Passkey);
    TSelectiveSweepCollider(const TSelectiveSweepCollider&) = delete;
    TSelectiveSweepCollider& operator=(const TSelectiveSweepCollider&) = delete;
    // Detaches the geometries from its change queue (they may outlive it).
    ~TSelectiveSweepCollider() override;
    /// A selective sweep for the simulator (the simulator makes one of its own by default).
    static std::shared_ptr<TSelectiveSweepCollider> Create(TPhysicsSimulator* simulator);

    /// Drops the wrappers of removed geometries.
    void ProcessRemovedGeoms() override;
    /// Takes in a geometry.
    void Add(const std::shared_ptr<TGeom>& geom) override;
    /// Refreshes the stubs (InternalUpdate) and proposes the overlapping pairs; a world where nothing moved or changed gets the last step's pairs again without a sweep.
    void Update() override;
    /// Forgets every geometry.
    void Clear();
    /// The geometries in the sweep and the stub arrays as last sorted (read-only). A wrapper's own
    /// copies of the box are those of its last full read (a filtering change or a new body); the
    /// boxes refitted since are in the stubs' values.
    const std::vector<TWrapper>& GetWrappers() const { return _wrappers; }
    /// The x stubs (box ends) in sorted order.
    const std::vector<TStub>& GetXStubArray() const { return _StubView(_xOrder, 0, _xStubArray); }
    /// The y stubs (box ends) in sorted order.
    const std::vector<TStub>& GetYStubArray() const { return _StubView(_yOrder, 2, _yStubArray); }
    /// Whether the next sweep runs along x: the axis with fewer candidate pairs.
    bool SweepsAlongX() const { return _ShouldDoX(); }
    /// Whether the wrapper's geometry is marked removed.
    static bool WrapperIsRemoved(const TWrapper& wrapper);
    /// Reads the changed geometries' boxes and filters into the stubs and re-sorts both axes, without proposing pairs.
    void InternalUpdate();

private:
    bool _ShouldDoX() const;
    void _DetectInternal(bool doX);
    // The same sweep cut into stretches of the stub order, swept in parallel (see the .cpp).
    void _DetectInStretches(bool doX, int stretchCount);
    // Gives the keys of one axis their new values and sorts them (axis 0: x, 2: y).
    void _SortAxis(size_t axis);
    // Both axes on the step's workers, each in pieces.
    void _SortAxesInParallel();

    TPhysicsSimulator* _physicsSimulator = nullptr;
    std::vector<TWrapper> _wrappers;
    std::vector<int> _openGroups;  // per wrapper its group among the open intervals (TWrapper::openGroup)
    // The stubs of each axis as packed keys (TStubKey), in sorted order.
    std::vector<uint64_t> _xOrder;
    std::vector<uint64_t> _yOrder;
    // The records of the sweep's own classes sit behind pointers, so that this header needs none
    // of them (the arrays of wrappers and stubs need only the names).
    std::unique_ptr<TStubKeySorter> _xSorter;
    std::unique_ptr<TStubKeySorter> _ySorter;
    // The same sort in pieces, for steps with workers.
    std::unique_ptr<TStubKeyPieceSorter> _xPieceSorter;
    std::unique_ptr<TStubKeyPieceSorter> _yPieceSorter;
    std::vector<uint8_t> _pieceFinite;  // per piece task: no NaN among its values
    bool _keysFromScratch = true;       // keys were added since the last sort (see ForgetOrder)
    // The sums of the begin positions of the two orders as last sorted (valid until keys come or go).
    uint64_t _xBeginPositionSum = 0;
    uint64_t _yBeginPositionSum = 0;
    bool _beginPositionSumsValid = false;
    // The stub arrays as TStub values, built from the keys only when asked for.
    mutable std::vector<TStub> _xStubArray;
    mutable std::vector<TStub> _yStubArray;
    // The intervals open during the sweep.
    std::unique_ptr<TSweepOpenSet> _currentBodies;

    // The pairs the last sweep proposed, in order, as wrapper indices. When no box and no
    // filtering data changed since, a new sweep would propose exactly these again, so the step
    // proposes them without sorting or sweeping (a world at rest costs one pass over its wrappers).
    std::vector<std::pair<int, int>> _proposedPairs;
    bool _proposedPairsValid = false;
    bool _unchangedSinceLastSweep = false;
    bool _structureChanged = true;  // wrappers added or removed since the last refresh
    // The boxes the stubs' values are read from (per wrapper, written there by the geometries when
    // they refit), and the geometries marked for a full read; a step reads only those, unless
    // wrappers came or went or a body's flags were set.
    std::unique_ptr<TGeomChangeQueue> _changes;

    // One stretch of the stub order in a parallel sweep (defined in the .cpp, with its open set).
    struct _Stretch;
    std::vector<_Stretch> _stretches;
    bool _axisFinite[2] = {true, true};  // per axis: no NaN among the values of the last sort

    // Reads wrapper i's geometry again: what of it changed.
    TWrapperChanges _RefreshWrapper(size_t i);
    // The same order by the float values, for arrays holding a NaN (see TStub::SortsBefore).
    void _SortKeysByValue(std::vector<uint64_t>& keys, size_t axis) const;
    TStub _StubOf(uint64_t key, size_t axis) const;
    const std::vector<TStub>& _StubView(const std::vector<uint64_t>& keys, size_t axis,
                                        std::vector<TStub>& view) const;
};

}  // namespace velmoor
