#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "engine/collision/TArbiter.h"
#include "engine/math/TObject.h"

namespace velmoor {

class TArbiterPool;
class TContactPool;
class TGeom;
class TPairIndex;

/// The arbiters in force, with an index of their pairs so that looking a pair up is not a walk of
/// the list. The list keeps the order arbiters were added in.
class TArbiterList : public TObject {
public:
    // The broad phases look pairs up in the index directly, inline (see ContainsPair).
    friend class IBroadPhaseCollider;

    /// An empty list.
    TArbiterList();
    /// Frees its pair index.
    ~TArbiterList() override;
    TArbiterList(const TArbiterList&) = delete;
    TArbiterList& operator=(const TArbiterList&) = delete;

    /// The number of arbiters.
    int Count() const { return static_cast<int>(_list.size()); }
    /// 1 when there is no arbiter, else 0.
    int IsEmpty() const { return _list.empty() ? 1 : 0; }
    /// Drops every arbiter (not back to the pool).
    void Clear();
    /// Appends an arbiter and indexes its pair.
    void Add(std::shared_ptr<TArbiter> arbiter);
    /// Whether an arbiter of the same pair is in the list (the arbiter's Compare, by index).
    int Contains(const TArbiter& arbiter) const;
    /// Whether the pair of the geometries with ids idA and idB (either order) has an arbiter.
    bool ContainsPair(int idA, int idB) const;
    /// The arbiter at position i (checked: throws std::out_of_range).
    const std::shared_ptr<TArbiter>& AtIndex(int i) const { return _list.at(static_cast<size_t>(i)); }
    /// The arbiter at position i (unchecked).
    TArbiter& operator[](int i) const { return *_list[static_cast<size_t>(i)]; }
    /// Removes every arbiter without contacts, returns it to the pool and tells its first
    /// geometry that the pair has parted.
    void RemoveContactCountEqualsZero(TArbiterPool& pool);
    /// Whether the arbiter kept no contact this step.
    static bool ContactCountEqualsZero(const TArbiter& arbiter) { return arbiter.GetContactCount() == 0; }
    /// Removes every arbiter one of whose geometries is geom; their contacts go back to the contact
    /// pool and the arbiters to the arbiter pool.
    void RemoveArbitersOf(const TGeom* geom, TArbiterPool& arbiterPool, TContactPool& contactPool);

    /// The first arbiter, for range-for.
    auto begin() const { return _list.begin(); }
    /// Past the last arbiter.
    auto end() const { return _list.end(); }

private:
    std::vector<std::shared_ptr<TArbiter>> _list;

    static uint64_t _KeyOf(const TArbiter& arbiter);
    // The pair index lives inside the list (a lookup per proposed pair reads it: no pointer to
    // follow first), in storage of its size; this header needs only its name (TArbiterList.cpp
    // checks that it fits). The accessors are templates so that they are compiled only where the
    // index's class is complete (std::launder needs it).
    alignas(8) std::byte _pairsStorage[64];
    template <class Index = TPairIndex>
    Index& _Pairs() { return *std::launder(reinterpret_cast<Index*>(_pairsStorage)); }
    template <class Index = TPairIndex>
    const Index& _Pairs() const { return *std::launder(reinterpret_cast<const Index*>(_pairsStorage)); }
};

}  // namespace velmoor
