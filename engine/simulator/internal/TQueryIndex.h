#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/geometry/TAABB.h"
#include "engine/math/Vector2.h"
#include "engine/simulator/TRayHit.h"

namespace velmoor {

class TGeom;
class TGeomList;

// The simulator's index for ray, box and point queries: a uniform grid over the geometries'
// boxes, rebuilt from the geometry list when it is stale (the simulator marks it so when a step
// runs, when the lists are cleared and when a geometry moves or changes between steps). Queries
// read only the index and the candidate geometries, never every geometry.
//
// Each geometry has one entry: its box and its point box (the box of its distance grid in world
// coordinates, where Collide can answer true; at least its box) and the range of cells the union
// of the two covers. Geometries that would cover too many cells, or whose box is not finite, are
// kept in a short list every query tests instead. A query meets an entry in several cells and
// tests it in one of them only (the first cell of its range the ray reaches, the corner cell of
// the range a box covers), so the index needs no per-query marks and queries write nothing to it.
class TQueryIndex {
public:
    // Rebuilds the entries and the grid from the list (the storage keeps its capacity).
    void Rebuild(const TGeomList& geoms);

    // Every geometry whose categories meet the mask and that the segment enters (or that
    // contains the start), appended to `hits` unsorted. With `firstOnly` only the nearest one,
    // and the walk stops as soon as no later cell can hold a nearer hit.
    void RayCast(const Vector2& start, const Vector2& end, int categoryMask, bool firstOnly,
                 std::vector<TRayHit>& hits) const;
    // Every geometry whose box overlaps or touches the box, appended unsorted.
    void QueryAABB(const TAABB& box, std::vector<std::shared_ptr<TGeom>>& geometries) const;
    // Every geometry whose own Collide(point) is true, appended unsorted.
    void CollideAll(const Vector2& point, std::vector<std::shared_ptr<TGeom>>& geometries) const;

    // Where the segment enters one geometry: the hit at fraction 0 (zero normal) when the
    // geometry's Collide(start) is true, else the nearest crossing of an edge from outside to
    // inside (its outward normal). False when it does not enter. The test every query makes on a
    // candidate, and the one a walk over every geometry makes on each.
    static bool RayEntersGeom(const TGeom& geom, const Vector2& start, const Vector2& end, TRayHit& hit);
    // Orders hits by fraction, then by geometry id.
    static bool HitBefore(const TRayHit& a, const TRayHit& b);

    // A vector of one hit for RayCastFirst, with its room made at construction.
    std::vector<TRayHit>& FirstHitScratch() { return _firstHit; }

    TQueryIndex() { _firstHit.reserve(1); }

    int CellCountX() const { return _nx; }
    int CellCountY() const { return _ny; }
    double CellSize() const { return _cellSize; }
    // Entries kept out of the grid (too large, or boxes that are not finite).
    int LargeCount() const { return static_cast<int>(_large.size()); }

private:
    struct Entry {
        float minX, minY, maxX, maxY;                  // the geometry's box
        float pointMinX, pointMinY, pointMaxX, pointMaxY;  // where Collide may be true
        int32_t cx0, cy0, cx1, cy1;                    // the cells the entry covers
        const std::shared_ptr<TGeom>* geom;            // in the simulator's geometry list
    };

    bool _PointInPointBox(const Entry& entry, float x, float y) const
    {
        return x >= entry.pointMinX && x <= entry.pointMaxX && y >= entry.pointMinY && y <= entry.pointMaxY;
    }
    void _TestRay(const Entry& entry, const Vector2& start, const Vector2& end, int categoryMask, bool firstOnly,
                  std::vector<TRayHit>& hits) const;
    void _TestPoint(const Entry& entry, const Vector2& point, std::vector<std::shared_ptr<TGeom>>& out) const;
    int _CellX(float x) const;
    int _CellY(float y) const;

    std::vector<Entry> _entries;
    std::vector<int32_t> _large;       // entries tested by every query
    std::vector<int32_t> _cellStart;   // per cell (row-major, x fastest) its first item; one more at the end
    std::vector<int32_t> _cellItems;   // entry indices, cell by cell
    std::vector<int32_t> _cellFill;    // scratch of the rebuild
    std::vector<TRayHit> _firstHit;
    float _originX = 0.0f, _originY = 0.0f;
    double _cellSize = 1.0;
    int _nx = 0, _ny = 0;
};

}  // namespace velmoor
