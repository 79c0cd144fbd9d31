#pragma once

#include <memory>

#include "engine/collision/internal/TOverlapList.h"

namespace velmoor {

class TGeom;

// A geometry's interval on one axis and what is known about the intervals that overlap it there.
// A pair of overlapping intervals is recorded once, in the info of the interval whose low end
// comes later in the extent list: first in `_underConsideration`, and after the next update has
// tested the pair, in `_overlaps`. The nodes of both lists live in the axis's TOverlapStore.
struct TExtentInfo {
    // The sweep and prune keeps and updates these records itself.
    friend class TExtentInfoList;
    friend class TExtentList;
    friend class TSweepAndPruneCollider;

    TGeom* GetGeom() const { return _geom; }
    float GetMin() const { return _min; }
    float GetMax() const { return _max; }
    const TOverlapList& GetOverlaps() const { return _overlaps; }
    const TOverlapList& GetUnderConsideration() const { return _underConsideration; }

    static TExtentInfo Create(const std::shared_ptr<TGeom>& geometry, float min, float max)
    {
        TExtentInfo info;
        info._geometry = geometry;
        info._geom = geometry.get();
        info._min = min;
        info._max = max;
        return info;
    }

private:
    std::shared_ptr<TGeom> _geometry;
    TGeom* _geom = nullptr;  // the same geometry, for the hot loops
    float _min = 0.0f;       // the value of its low extent
    float _max = 0.0f;       // the value of its high extent
    TOverlapList _overlaps;            // overlapping on this axis, already tested
    TOverlapList _underConsideration;  // just started to overlap on this axis, not yet tested
};

}  // namespace velmoor
