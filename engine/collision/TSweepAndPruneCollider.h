#pragma once

#include <memory>
#include <vector>

#include "engine/collision/IBroadPhaseCollider.h"

namespace velmoor {

class TCollisionPairDictionary;
class TExtentInfoList;
class TExtentList;
class TGeom;
class TPhysicsSimulator;

/// A broad phase that keeps its state between steps: the interval ends of every geometry on both
/// axes, sorted; per interval the intervals known to overlap it; and the pairs whose boxes
/// overlap. A step repairs the order of the ends with an insertion sort (cheap while bodies move
/// little), tests only the pairs that have just started to overlap on an axis, and gives every
/// pair of the dictionary an arbiter. Boxes are widened by `Margin` on every side wherever this
/// collider reads them.
class TSweepAndPruneCollider : public IBroadPhaseCollider {
    // Only Create makes one (it finishes the object): the constructor needs a key no caller can name.
    class Passkey {
        explicit Passkey() = default;
        friend class TSweepAndPruneCollider;
    };

public:
    // Its lists record the pairs they find in its dictionary.
    friend class TExtentInfoList;
    friend class TExtentList;

    /// How far every box is widened on each side, pixels.
    static constexpr float Margin = 0.01f;

    /// Made by Create only (the key cannot be named outside).
    explicit TSweepAndPruneCollider(Passkey);
    /// Frees its lists and pair dictionary.
    ~TSweepAndPruneCollider() override;
    TSweepAndPruneCollider(const TSweepAndPruneCollider&) = delete;
    TSweepAndPruneCollider& operator=(const TSweepAndPruneCollider&) = delete;

    /// Drops the ends, intervals and pairs of removed geometries.
    void ProcessRemovedGeoms() override;
    /// Takes in a geometry (its ends are placed in order at once).
    void Add(const std::shared_ptr<TGeom>& geom) override;
    /// One pass: refreshes the ends, repairs their order, records the pairs that started or stopped overlapping, and gives every pair an arbiter.
    void Update() override;
    /// A sweep and prune for the simulator (give it to SetBroadPhaseCollider before any geometry joins).
    static std::shared_ptr<TSweepAndPruneCollider> Create(TPhysicsSimulator* simulator);
    /// The pair filter (two geometries of one body never pair), then the widened boxes' overlap.
    static bool DoCollision(const TGeom& geomA, const TGeom& geomB);
    /// Copies every geometry's widened box into the ends.
    void UpdateExtentValues();
    /// Gives every pair of the dictionary an arbiter (ProposePair).
    void HandleCollisions();
    /// Update.
    void Run();
    /// Rebuilds the overlap lists and the pairs from scratch, then hands out the arbiters.
    void ForceNonIncrementalUpdate();

    /// Read-only views of the state between steps: the pairs whose widened boxes overlap, and
    /// per axis the sorted ends and the intervals.
    const TCollisionPairDictionary& GetCollisionPairs() const { return *_collisionPairs; }
    /// The x ends, sorted.
    const TExtentList& GetXExtentList() const { return *_xExtentList; }
    /// The y ends, sorted.
    const TExtentList& GetYExtentList() const { return *_yExtentList; }
    /// The x intervals, one per geometry.
    const TExtentInfoList& GetXInfoList() const { return *_xInfoList; }
    /// The y intervals, one per geometry.
    const TExtentInfoList& GetYInfoList() const { return *_yInfoList; }

private:
    TPhysicsSimulator* _physics = nullptr;
    // The records, behind pointers so that this header needs none of their classes.
    std::unique_ptr<TExtentList> _xExtentList;
    std::unique_ptr<TExtentList> _yExtentList;
    std::unique_ptr<TExtentInfoList> _xInfoList;
    std::unique_ptr<TExtentInfoList> _yInfoList;
    std::unique_ptr<TCollisionPairDictionary> _collisionPairs;

    void _RemoveInfosOfRemovedGeoms(TExtentList& extents, TExtentInfoList& infos);
    void _SweepForOverlaps(TExtentList& extents, TExtentInfoList& infos);

    std::vector<TGeom*> _open;   // the open intervals of a sweep
    std::vector<int> _newIndex;  // new index of every info while removed ones are dropped
};

}  // namespace velmoor
