#pragma once

#include <vector>

#include "engine/collision/internal/TExtent.h"
#include "engine/math/TObject.h"

namespace velmoor {

class TExtentInfoList;
class TSweepAndPruneCollider;

// The ends of all intervals of one axis, in ascending order of value. The order is repaired by
// an insertion sort that, as ends pass each other, keeps the intervals' overlap lists right.
class TExtentList : public TObject {
public:
    friend class TSweepAndPruneCollider;

    // `infos` is the same axis's info list, which the extents' `_info` indices point into.
    static TExtentList Create(TSweepAndPruneCollider* owner, TExtentInfoList* infos)
    {
        TExtentList list;
        list._owner = owner;
        list._infos = infos;
        return list;
    }

    int Count() const { return static_cast<int>(_list.size()); }
    TExtent& operator[](int i) { return _list[static_cast<size_t>(i)]; }
    const TExtent& operator[](int i) const { return _list[static_cast<size_t>(i)]; }
    void Clear() { _list.clear(); }
    void Add(const TExtent& extent) { _list.push_back(extent); }
    auto begin() const { return _list.begin(); }
    auto end() const { return _list.end(); }

    // Inserts after the last extent that sorts before it (a smaller value, or the same value at a
    // low end when the new extent is a high end) and returns its position.
    int InsertIntoSortedList(const TExtent& extent);
    // Inserts both ends of the info and records which intervals the new one overlaps.
    void IncrementalInsertExtent(int info);
    // A stable sort with CompareExtents; it does not touch the overlap lists.
    void Sort();
    // a's value minus b's, truncated toward zero: ends less than 1 apart compare equal.
    static int CompareExtents(const TExtent& a, const TExtent& b);
    // Insertion sort by value that updates the overlap lists and the owner's pairs at every swap.
    void IncrementalSort();

private:
    // Copies the values of every extent's interval (TExtentInfo::_min, _max) into the extent.
    void _RefreshValues();

    TSweepAndPruneCollider* _owner = nullptr;
    TExtentInfoList* _infos = nullptr;
    std::vector<TExtent> _list;
};

}  // namespace velmoor
