#pragma once

#include <vector>

#include "engine/collision/internal/TExtentInfo.h"
#include "engine/collision/internal/TOverlapStore.h"
#include "engine/math/TObject.h"

namespace velmoor {

class TSweepAndPruneCollider;

// The intervals of one axis, one per geometry, in the order the geometries were added.
class TExtentInfoList : public TObject {
public:
    // The sweep and prune and its extent lists work on the infos in place.
    friend class TExtentList;
    friend class TSweepAndPruneCollider;

    static TExtentInfoList Create(TSweepAndPruneCollider* owner)
    {
        TExtentInfoList list;
        list._owner = owner;
        return list;
    }

    int Count() const { return static_cast<int>(_list.size()); }
    TExtentInfo& operator[](int i) { return _list[static_cast<size_t>(i)]; }
    const TExtentInfo& operator[](int i) const { return _list[static_cast<size_t>(i)]; }
    void Add(TExtentInfo info) { _list.push_back(std::move(info)); }
    void Clear()
    {
        _list.clear();
        _store.Reset();
    }
    // The nodes of the infos' overlap lists, to walk them.
    const TOverlapStore& GetStore() const { return _store; }
    // Empties the overlaps and candidates of every info.
    void ClearOverlapLists();

    // Moves every candidate into the overlaps of its info and records in the owner's pair
    // dictionary each one whose widened boxes overlap and that passes the pair filter.
    void MoveUnderConsiderationToOverlaps();

private:
    TSweepAndPruneCollider* _owner = nullptr;
    std::vector<TExtentInfo> _list;
    TOverlapStore _store;  // the nodes of all the infos' overlap lists
};

}  // namespace velmoor
