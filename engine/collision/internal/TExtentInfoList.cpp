/*
 * Turns the overlap candidates gathered on one axis into tested overlaps that feed the owner's
 * pair dictionary, and can empty all those lists together with their shared nodes.
 */
#include "engine/collision/internal/TExtentInfoList.h"

#include "engine/collision/TSweepAndPruneCollider.h"
#include "engine/collision/internal/TCollisionPairDictionary.h"

namespace velmoor {

void TExtentInfoList::MoveUnderConsiderationToOverlaps()
{
    TCollisionPairDictionary& pairs = *_owner->_collisionPairs;
    for (TExtentInfo& info : _list) {
        if (info._underConsideration.IsEmpty()) {
            continue;
        }
        // Read before the splice, which empties the candidate list. The moved nodes keep their
        // indices and end the overlap list, so walking from here skips older overlaps: nodes 4, 7
        // joined by 9, 2 visits just 9, 2.
        const int first = TOverlapStore::First(info._underConsideration);
        _store.Splice(info._overlaps, info._underConsideration);
        TGeom& geom = *info._geom;
        for (int node = first; node >= 0; node = _store.Next(node)) {
            TGeom& other = *_store.Geom(node);
            if (TSweepAndPruneCollider::DoCollision(geom, other)) {
                pairs.AddPair(geom, other);
            }
        }
    }
}

void TExtentInfoList::ClearOverlapLists()
{
    for (TExtentInfo& info : _list) {
        info._overlaps = TOverlapList();
        info._underConsideration = TOverlapList();
    }
    // Lists hold indices into the store's nodes, so a head kept past this reset would point at a
    // dropped node.
    _store.Reset();
}

}  // namespace velmoor
