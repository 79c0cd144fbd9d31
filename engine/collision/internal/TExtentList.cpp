#include "engine/collision/internal/TExtentList.h"

#include <climits>
#include <cstddef>

#include "engine/collision/internal/TExtentInfoList.h"
#include "engine/collision/TSweepAndPruneCollider.h"
#include "engine/collision/internal/TCollisionPairDictionary.h"

namespace velmoor {

int TExtentList::InsertIntoSortedList(const TExtent& extent)
{
    size_t position = _list.size();
    while (position > 0 && !TExtent::SortsBefore(_list[position - 1], extent)) {
        --position;
    }
    _list.insert(_list.begin() + static_cast<std::ptrdiff_t>(position), extent);
    return static_cast<int>(position);
}

void TExtentList::IncrementalInsertExtent(int infoIndex)
{
    TExtentInfoList& infos = *_infos;
    TOverlapStore& store = infos._store;
    TGeom* geom = infos[infoIndex]._geom;
    const int lo = InsertIntoSortedList(TExtent::Create(infoIndex, infos[infoIndex]._min, 1));
    const int hi = InsertIntoSortedList(TExtent::Create(infoIndex, infos[infoIndex]._max, 0));

    // Intervals that start inside the new one.
    for (int i = lo + 1; i < hi; ++i) {
        const TExtent& e = _list[static_cast<size_t>(i)];
        if (e._isMin) {
            store.PushBack(infos[e._info]._underConsideration, geom);
        }
    }

    // Intervals open where the new one starts: those open just after the nearest low end before
    // it (that interval itself and every interval it knows to overlap it from the left), less
    // those that end in between.
    int m = lo - 1;
    while (m >= 0 && !_list[static_cast<size_t>(m)]._isMin) {
        --m;
    }
    if (m < 0) {
        return;
    }
    TExtentInfo& info = infos[infoIndex];
    const TExtentInfo& nearest = infos[_list[static_cast<size_t>(m)]._info];
    TOverlapList& candidates = info._underConsideration;
    store.PushBack(candidates, nearest._geom);
    // After an update the intervals overlapping `nearest` have moved from its candidates into its
    // overlaps, so both lists are read.
    for (const TOverlapList* known : {&nearest._overlaps, &nearest._underConsideration}) {
        for (int node = TOverlapStore::First(*known); node >= 0; node = store.Next(node)) {
            store.PushBack(candidates, store.Geom(node));
        }
    }
    store.Remove(candidates, geom);
    for (int i = m; i < lo; ++i) {
        const TExtent& e = _list[static_cast<size_t>(i)];
        if (e._isMin) {
            continue;
        }
        TGeom* ended = infos[e._info]._geom;
        store.Remove(candidates, ended);
        if (store.Remove(info._overlaps, ended)) {
            _owner->_collisionPairs->RemovePair(*geom, *ended);
        }
    }
}

int TExtentList::CompareExtents(const TExtent& a, const TExtent& b)
{
    const float difference = a._value - b._value;
    if (difference != difference) {
        return 0;  // a NaN end: no order
    }
    if (difference >= 2147483648.0f) {
        return INT_MAX;
    }
    if (difference <= -2147483648.0f) {
        return INT_MIN;
    }
    return static_cast<int>(difference);
}

void TExtentList::Sort()
{
    // Insertion sort: stable, allocation-free, and linear on the nearly sorted list it gets. It
    // moves an extent only past extents that compare greater, so an order CompareExtents leaves
    // undecided (ends less than 1 apart) stays as it was.
    const size_t count = _list.size();
    TExtent* e = _list.data();
    for (size_t i = 1; i < count; ++i) {
        if (CompareExtents(e[i - 1], e[i]) <= 0) {
            continue;
        }
        const TExtent key = e[i];
        size_t j = i;
        while (j > 0 && CompareExtents(e[j - 1], key) > 0) {
            e[j] = e[j - 1];
            --j;
        }
        e[j] = key;
    }
}

void TExtentList::IncrementalSort()
{
    const size_t count = _list.size();
    if (count < 2) {
        return;
    }
    TCollisionPairDictionary& pairs = *_owner->_collisionPairs;
    TOverlapStore& store = _infos->_store;
    TExtent* e = _list.data();
    TExtentInfo* infos = _infos->_list.data();
    // A classic insertion sort: the prefix up to i is sorted, so once key has moved left the scan
    // simply goes on with the next position (the ones between need no move).
    for (size_t i = 0; i + 1 < count; ++i) {
        const TExtent key = e[i + 1];
        if (!(e[i]._value > key._value)) {
            continue;
        }
        TExtentInfo& keyInfo = infos[key._info];
        TGeom* keyGeom = keyInfo._geom;
        size_t j = i + 1;
        while (j > 0 && e[j - 1]._value > key._value) {
            const TExtent prev = e[j - 1];
            TExtentInfo& prevInfo = infos[prev._info];
            TGeom* prevGeom = prevInfo._geom;
            if (key._isMin) {
                if (prev._isMin) {
                    // key now starts before prev: the pair moves to prev's info, to be tested again.
                    store.Remove(keyInfo._underConsideration, prevGeom);
                    if (store.Remove(keyInfo._overlaps, prevGeom)) {
                        pairs.RemovePair(*keyGeom, *prevGeom);
                    }
                    store.PushBack(prevInfo._underConsideration, keyGeom);
                } else {
                    // key now starts before prev ends: the intervals overlap.
                    store.PushBack(keyInfo._underConsideration, prevGeom);
                }
            } else if (prev._isMin) {
                // key now ends before prev starts: the intervals no longer overlap.
                store.Remove(prevInfo._underConsideration, keyGeom);
                if (store.Remove(prevInfo._overlaps, keyGeom)) {
                    pairs.RemovePair(*keyGeom, *prevGeom);
                }
            }
            e[j] = prev;
            --j;
        }
        e[j] = key;
    }
}

void TExtentList::_RefreshValues()
{
    const TExtentInfo* infos = _infos->_list.data();
    for (TExtent& extent : _list) {
        const TExtentInfo& info = infos[extent._info];
        extent._value = extent._isMin ? info._min : info._max;
    }
}

}  // namespace velmoor
