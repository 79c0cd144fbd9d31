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

// The simulator's index for ray, box and point queries, rebuilt from the geometry list when it
// is stale (the simulator marks it so when a step runs, when the lists are cleared and when a
// geometry moves or changes between steps). Queries read the index and the candidate geometries
// only, never every geometry.
//
// A hierarchy of loose grids over the same area, each level's cells four times as wide as the
// level's below. Each geometry has one entry: its box, its point box (where its Collide can be
// true) and their cover, filed in one cell only: the cell holding the cover's centre, on the
// lowest level whose cells are at least as wide as the cover. So an entry reaches at most half a
// cell beyond its cell, a query looks at the cells within half a cell of what it covers, meets
// each entry once, and a rebuild is one counting sort. Geometries whose boxes are not finite are
// kept in a list every query tests.
class TQueryIndex {
public:
    TQueryIndex() { _firstHit.reserve(1); }

    // Rebuilds the entries and the grids from the list (the storage keeps its capacity).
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

    int LevelCount() const { return static_cast<int>(_levels.size()); }
    // Entries kept out of the grids (boxes that are not finite).
    int UnfiledCount() const { return static_cast<int>(_unfiled.size()); }

private:
    struct Entry {
        float minX, minY, maxX, maxY;                      // the geometry's box
        float pointMinX, pointMinY, pointMaxX, pointMaxY;  // where Collide may be true
        const std::shared_ptr<TGeom>* geom;                // in the simulator's geometry list
        int32_t cell;                                      // its cell in the grids; -1 unfiled
    };
    struct _Segment;  // a segment with what the box test needs of it
    struct Level {
        double size = 1.0, inverse = 1.0;  // cell width and its inverse
        int nx = 0, ny = 0;
        int32_t firstCell = 0;  // its cells' place in _cellStart
    };

    template <typename Visit>
    void _VisitCells(const Level& level, int x0, int x1, int y0, int y1, Visit&& visit) const;
    template <typename Visit>
    bool _VisitEntriesInCell(const Level& level, int x, int y, Visit&& visit) const;
    void _TestRay(const Entry& entry, const Vector2& start, const Vector2& end, const _Segment& segment,
                  int categoryMask, bool firstOnly, std::vector<TRayHit>& hits) const;
    static int _Cell(double coordinate, double origin, double inverse, int count);

    std::vector<Entry> _entries;
    std::vector<int32_t> _unfiled;    // entries every query tests
    std::vector<Level> _levels;
    std::vector<int32_t> _cellStart;  // per cell of every level its first item; one more at the end
    std::vector<int32_t> _cellItems;  // entry indices, cell by cell
    std::vector<float> _extent;       // scratch of the rebuild: each entry's cover width
    std::vector<TRayHit> _firstHit;
    double _originX = 0.0, _originY = 0.0;
};

}  // namespace velmoor
