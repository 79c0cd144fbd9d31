#include "engine/simulator/internal/TQueryIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/dynamics/TGeom.h"
#include "engine/math/internal/Prefetch.h"
#include "engine/simulator/TGeomList.h"

namespace velmoor {

namespace {

bool Finite(float a, float b, float c, float d)
{
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

// Where the segment first crosses an edge of the outline from outside to inside (edges in the
// engine's counter-clockwise order, whose outward normal is (-ey, ex)). In double, so that edges
// nearly along the segment still give crossings in the right order.
bool SegmentEntersOutline(const TGeom& geom, const Vector2& start, const Vector2& end, TRayHit& hit)
{
    const std::shared_ptr<TVertices>& list = geom.GetWorldVertices();
    if (!list) {
        return false;
    }
    const std::vector<Vector2>& v = list->GetVertices();
    const size_t count = v.size();
    if (count < 3) {
        return false;
    }
    const double sx = start.X, sy = start.Y;
    const double dx = static_cast<double>(end.X) - sx, dy = static_cast<double>(end.Y) - sy;
    double best = std::numeric_limits<double>::infinity();
    double bestEx = 0.0, bestEy = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const Vector2& a = v[i];
        const Vector2& b = v[i + 1 < count ? i + 1 : 0];
        const double ex = static_cast<double>(b.X) - a.X, ey = static_cast<double>(b.Y) - a.Y;
        const double denom = dx * ey - dy * ex;  // minus the direction's dot product with the outward normal
        if (!(denom > 0.0)) {
            continue;  // along the edge, or leaving through it
        }
        const double wx = a.X - sx, wy = a.Y - sy;
        // t = tn / denom along the segment, u = un / denom along the edge, both in [0, 1]; the
        // one division only for an edge crossed.
        const double tn = wx * ey - wy * ex;
        const double un = wx * dy - wy * dx;
        if (tn < 0.0 || tn > denom || un < 0.0 || un > denom) {
            continue;
        }
        const double t = tn / denom;
        if (t < best) {
            best = t;
            bestEx = ex;
            bestEy = ey;
        }
    }
    if (!(best <= 1.0)) {
        return false;
    }
    const double length = std::sqrt(bestEx * bestEx + bestEy * bestEy);
    hit.fraction = static_cast<float>(best);
    hit.point.SetParts(static_cast<float>(sx + best * dx), static_cast<float>(sy + best * dy));
    hit.normal.SetParts(static_cast<float>(-bestEy / length), static_cast<float>(bestEx / length));
    return true;
}

// How far beyond its box a geometry's Collide can be true; false for a geometry without a grid,
// whose Collide never is. Collide needs a grid node inside the outline at a corner of the grid
// cell around the point (a node outside it has a positive distance), so the point lies within a
// cell's diagonal of the outline: inside the box widened by 1.5 cells.
bool CollideMargin(const TGeom& geom, float& margin)
{
    const std::shared_ptr<const TGrid>& grid = geom.GetGrid();
    if (!grid) {
        return false;
    }
    margin = 1.5f * std::fabs(grid->GetGridCellSize());
    return true;
}

void StartInside(const Vector2& start, TRayHit& hit)
{
    hit.fraction = 0.0f;
    hit.point = start;
    hit.normal.SetParts(0.0f, 0.0f);
}

}  // namespace

// A segment start + t (end - start), t in [0, 1], with what the box test needs of it.
struct TQueryIndex::_Segment {
    _Segment(double sx, double sy, double dx, double dy)
        : sx(sx), sy(sy), dx(dx), dy(dy), inverseX(dx != 0.0 ? 1.0 / dx : 0.0), inverseY(dy != 0.0 ? 1.0 / dy : 0.0)
    {
    }
    double sx, sy, dx, dy, inverseX, inverseY;

    // Whether the segment meets the box (touching counts).
    bool MeetsBox(double minX, double minY, double maxX, double maxY) const
    {
        double t0 = 0.0;
        double t1 = 1.0;
        auto clip = [&](double s, double d, double inverse, double lo, double hi) {
            if (d == 0.0) {
                return s >= lo && s <= hi;
            }
            double a = (lo - s) * inverse;
            double b = (hi - s) * inverse;
            if (a > b) std::swap(a, b);
            t0 = std::max(t0, a);
            t1 = std::min(t1, b);
            return t0 <= t1;
        };
        return clip(sx, dx, inverseX, minX, maxX) && clip(sy, dy, inverseY, minY, maxY);
    }
};

bool TQueryIndex::RayEntersGeom(const TGeom& geom, const Vector2& start, const Vector2& end, TRayHit& hit)
{
    const TAABB& box = geom.GetAABB();
    const Vector2 min = box.GetMin(), max = box.GetMax();
    float margin = 0.0f;
    if (CollideMargin(geom, margin) && start.X >= min.X - margin && start.X <= max.X + margin &&
        start.Y >= min.Y - margin && start.Y <= max.Y + margin && geom.Collide(start)) {
        StartInside(start, hit);
        return true;
    }
    const _Segment segment(start.X, start.Y, static_cast<double>(end.X) - start.X, static_cast<double>(end.Y) - start.Y);
    if (!segment.MeetsBox(min.X, min.Y, max.X, max.Y)) {
        return false;
    }
    return SegmentEntersOutline(geom, start, end, hit);
}

bool TQueryIndex::HitBefore(const TRayHit& a, const TRayHit& b)
{
    if (a.fraction != b.fraction) {
        return a.fraction < b.fraction;
    }
    return a.geom->GetId() < b.geom->GetId();
}

int TQueryIndex::_Cell(double coordinate, double origin, double inverse, int count)
{
    // Truncation is the floor here: what is below 0 goes to cell 0 anyway.
    const double c = (coordinate - origin) * inverse;
    return c <= 0.0 ? 0 : c >= count - 1 ? count - 1 : static_cast<int>(c);
}

void TQueryIndex::Rebuild(const TGeomList& geoms)
{
    const int count = geoms.Count();
    _entries.resize(static_cast<size_t>(count));
    _extent.resize(static_cast<size_t>(count));
    _unfiled.clear();
    // The entries' boxes, the bounds of the finite ones and their mean width.
    double extentSum = 0.0;
    int filedCount = 0;
    float boundsMinX = INFINITY, boundsMinY = INFINITY, boundsMaxX = -INFINITY, boundsMaxY = -INFINITY;
    for (int i = 0; i < count; ++i) {
        if (i + 16 < count) {  // the geometries are all over the heap: ask for what is read ahead
            const TGeom& ahead = *geoms[i + 16];
            Prefetch(&ahead.GetAABB());
            Prefetch(&ahead.GetGrid());
        }
        const TGeom& geom = *geoms[i];
        Entry& entry = _entries[static_cast<size_t>(i)];
        entry.geom = &geoms[i];
        const TAABB& box = geom.GetAABB();
        const Vector2 min = box.GetMin(), max = box.GetMax();
        entry.minX = min.X;
        entry.minY = min.Y;
        entry.maxX = max.X;
        entry.maxY = max.Y;
        float coverMinX = entry.minX, coverMinY = entry.minY, coverMaxX = entry.maxX, coverMaxY = entry.maxY;
        float margin = 0.0f;
        if (CollideMargin(geom, margin)) {  // where Collide can be true
            entry.pointMinX = coverMinX = entry.minX - margin;
            entry.pointMinY = coverMinY = entry.minY - margin;
            entry.pointMaxX = coverMaxX = entry.maxX + margin;
            entry.pointMaxY = coverMaxY = entry.maxY + margin;
        } else {
            entry.pointMinX = entry.pointMinY = INFINITY;  // Collide is never true
            entry.pointMaxX = entry.pointMaxY = -INFINITY;
        }
        if (!Finite(coverMinX, coverMinY, coverMaxX, coverMaxY) || !(coverMinX <= coverMaxX) ||
            !(coverMinY <= coverMaxY)) {
            entry.cell = -1;
            _unfiled.push_back(i);
            continue;
        }
        const double extent =
            std::max(static_cast<double>(coverMaxX) - coverMinX, static_cast<double>(coverMaxY) - coverMinY);
        _extent[static_cast<size_t>(i)] = static_cast<float>(extent);
        entry.cell = 0;
        boundsMinX = std::min(boundsMinX, coverMinX);
        boundsMinY = std::min(boundsMinY, coverMinY);
        boundsMaxX = std::max(boundsMaxX, coverMaxX);
        boundsMaxY = std::max(boundsMaxY, coverMaxY);
        extentSum += extent;
        ++filedCount;
    }

    // The levels: the lowest with cells about as wide as a mean geometry (and no more cells than
    // twice the geometries), each next one four times as wide, up to one that is a single cell.
    if (_levels.capacity() < 40) {
        _levels.reserve(40);  // far more than the levels of any finite world (see below)
    }
    _levels.clear();
    size_t cells = 0;
    if (filedCount > 0) {
        const double width = static_cast<double>(boundsMaxX) - boundsMinX;
        const double height = static_cast<double>(boundsMaxY) - boundsMinY;
        const double limit = std::max(2.0 * filedCount, 64.0);
        double size = std::max({extentSum / filedCount, width / limit, height / limit, std::sqrt(width * height / limit)});
        if (!(size > 0.0) || !std::isfinite(size)) {
            size = 1.0;
        }
        _originX = boundsMinX;
        _originY = boundsMinY;
        for (;;) {
            Level level;
            level.size = size;
            level.inverse = 1.0 / size;
            level.nx = static_cast<int>(std::min(limit, std::floor(width / size) + 1.0));
            level.ny = static_cast<int>(std::min(limit, std::floor(height / size) + 1.0));
            level.firstCell = static_cast<int32_t>(cells);
            cells += static_cast<size_t>(level.nx) * static_cast<size_t>(level.ny);
            _levels.push_back(level);
            if ((level.nx == 1 && level.ny == 1) || !std::isfinite(size * 4.0)) {
                break;
            }
            size *= 4.0;
        }
    }

    // Each entry's cell, then the items cell by cell (a counting sort by cell). The levels hold
    // at most about four times `limit` cells (each level's cells are at least as wide as the
    // bounds over `limit`, and a sixteenth as many as the level's below): room for those, made
    // once for a world of this size, keeps later rebuilds from allocating while the world moves.
    const size_t room = 4 * static_cast<size_t>(std::max(2 * filedCount, 64)) + 64;
    if (_cellStart.capacity() < room) {
        _cellStart.reserve(room);
    }
    _cellStart.resize(cells + 1);
    std::fill(_cellStart.begin(), _cellStart.end(), 0);
    const size_t top = _levels.empty() ? 0 : _levels.size() - 1;
    for (int i = 0; i < count; ++i) {
        Entry& entry = _entries[static_cast<size_t>(i)];
        if (entry.cell < 0) {
            continue;
        }
        const float extent = _extent[static_cast<size_t>(i)];
        size_t l = 0;
        while (l < top && extent > _levels[l].size) {
            ++l;
        }
        const Level& level = _levels[l];
        const double centreX = (static_cast<double>(std::min(entry.minX, entry.pointMinX)) +
                                std::max(entry.maxX, entry.pointMaxX)) / 2.0;
        const double centreY = (static_cast<double>(std::min(entry.minY, entry.pointMinY)) +
                                std::max(entry.maxY, entry.pointMaxY)) / 2.0;
        const int x = _Cell(centreX, _originX, level.inverse, level.nx);
        const int y = _Cell(centreY, _originY, level.inverse, level.ny);
        entry.cell = level.firstCell + y * level.nx + x;
        ++_cellStart[static_cast<size_t>(entry.cell) + 1];
    }
    for (size_t c = 0; c < cells; ++c) {
        _cellStart[c + 1] += _cellStart[c];
    }
    _cellItems.resize(static_cast<size_t>(_cellStart[cells]));
    // The cells' starts serve as fill positions, shifted back one place by the fill; restored below.
    for (int i = 0; i < count; ++i) {
        const Entry& entry = _entries[static_cast<size_t>(i)];
        if (entry.cell >= 0) {
            _cellItems[static_cast<size_t>(_cellStart[static_cast<size_t>(entry.cell)]++)] = i;
        }
    }
    for (size_t c = cells; c > 0; --c) {
        _cellStart[c] = _cellStart[c - 1];
    }
    _cellStart[0] = 0;
}

template <typename Visit>
bool TQueryIndex::_VisitEntriesInCell(const Level& level, int x, int y, Visit&& visit) const
{
    const size_t cell = static_cast<size_t>(level.firstCell) + static_cast<size_t>(y) * level.nx + x;
    for (int32_t k = _cellStart[cell]; k < _cellStart[cell + 1]; ++k) {
        visit(_entries[static_cast<size_t>(_cellItems[static_cast<size_t>(k)])]);
    }
    return true;
}

template <typename Visit>
void TQueryIndex::_VisitCells(const Level& level, int x0, int x1, int y0, int y1, Visit&& visit) const
{
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            _VisitEntriesInCell(level, x, y, visit);
        }
    }
}

// How far beyond its cell an entry reaches at most: half a cell, and a little more for the
// rounding of its centre.
static double Reach(double size) { return size * 0.5001; }

void TQueryIndex::_TestRay(const Entry& entry, const Vector2& start, const Vector2& end, const _Segment& segment,
                           int categoryMask, bool firstOnly, std::vector<TRayHit>& hits) const
{
    // The entry's own boxes first: they are at hand, the geometry is not.
    const bool startInPointBox = start.X >= entry.pointMinX && start.X <= entry.pointMaxX &&
                                 start.Y >= entry.pointMinY && start.Y <= entry.pointMaxY;
    const bool meetsBox = segment.MeetsBox(entry.minX, entry.minY, entry.maxX, entry.maxY);
    if (!startInPointBox && !meetsBox) {
        return;
    }
    const TGeom& geom = **entry.geom;
    if ((geom.GetCollisionCategory() & categoryMask) == 0) {
        return;
    }
    TRayHit hit;
    bool entered = false;
    if (startInPointBox && geom.Collide(start)) {
        StartInside(start, hit);
        entered = true;
    } else if (meetsBox) {
        entered = SegmentEntersOutline(geom, start, end, hit);
    }
    if (!entered) {
        return;
    }
    hit.geom = *entry.geom;
    if (!firstOnly || hits.empty()) {
        hits.push_back(std::move(hit));
    } else if (HitBefore(hit, hits.front())) {
        hits.front() = std::move(hit);
    }
}

void TQueryIndex::RayCast(const Vector2& start, const Vector2& end, int categoryMask, bool firstOnly,
                          std::vector<TRayHit>& hits) const
{
    const _Segment segment(start.X, start.Y, static_cast<double>(end.X) - start.X, static_cast<double>(end.Y) - start.Y);
    for (const int32_t i : _unfiled) {
        _TestRay(_entries[static_cast<size_t>(i)], start, end, segment, categoryMask, firstOnly, hits);
    }
    // Along the axis the segment runs more along ("major"), band after band of cells in the
    // order the segment meets them; in each band the cells whose entries can reach the part of
    // the segment over the band.
    const double s[2] = {start.X, start.Y};
    const double d[2] = {static_cast<double>(end.X) - start.X, static_cast<double>(end.Y) - start.Y};
    const int major = std::fabs(d[0]) >= std::fabs(d[1]) ? 0 : 1;
    const int minor = 1 - major;
    const double inverseMajor = d[major] != 0.0 ? 1.0 / d[major] : 0.0;
    const double origin[2] = {_originX, _originY};
    auto test = [&](const Entry& entry) { _TestRay(entry, start, end, segment, categoryMask, firstOnly, hits); };
    for (const Level& level : _levels) {
        const int n[2] = {level.nx, level.ny};
        const double reach = Reach(level.size);
        // The part of the segment over band k: its parameters.
        auto span = [&](int k, double& t0, double& t1) {
            const double lo = origin[major] + k * level.size - reach;
            const double hi = origin[major] + (k + 1) * level.size + reach;
            if (d[major] == 0.0) {
                t0 = 0.0;
                t1 = s[major] >= lo && s[major] <= hi ? 1.0 : -1.0;
                return;
            }
            t0 = (lo - s[major]) * inverseMajor;
            t1 = (hi - s[major]) * inverseMajor;
            if (t0 > t1) std::swap(t0, t1);
            t0 = std::max(t0, 0.0);
            t1 = std::min(t1, 1.0);
        };
        const double a0 = s[major], a1 = s[major] + d[major];
        int kFirst = _Cell(std::min(a0, a1) - reach, origin[major], level.inverse, n[major]);
        int kLast = _Cell(std::max(a0, a1) + reach, origin[major], level.inverse, n[major]);
        int step = 1;
        if (d[major] < 0.0) {
            std::swap(kFirst, kLast);
            step = -1;
        }
        for (int k = kFirst;; k += step) {
            double t0, t1;
            span(k, t0, t1);
            if (t0 <= t1) {
                const double m0 = s[minor] + t0 * d[minor], m1 = s[minor] + t1 * d[minor];
                const int j0 = _Cell(std::min(m0, m1) - reach, origin[minor], level.inverse, n[minor]);
                const int j1 = _Cell(std::max(m0, m1) + reach, origin[minor], level.inverse, n[minor]);
                for (int j = j0; j <= j1; ++j) {
                    _VisitEntriesInCell(level, major == 0 ? k : j, major == 0 ? j : k, test);
                }
            }
            if (k == kLast) {
                break;
            }
            // The next band holds only hits from where the segment reaches it.
            if (firstOnly && !hits.empty()) {
                double n0, n1;
                span(k + step, n0, n1);
                if (hits.front().fraction < n0) {
                    break;
                }
            }
        }
    }
}

void TQueryIndex::QueryAABB(const TAABB& box, std::vector<std::shared_ptr<TGeom>>& geometries) const
{
    const Vector2 min = box.GetMin(), max = box.GetMax();
    // TAABB::Intersect of the box and the geometry's box, said so that a box that is not a
    // number (a geometry whose body went non-finite) overlaps nothing.
    auto test = [&](const Entry& entry) {
        if (min.X <= entry.maxX && entry.minX <= max.X && min.Y <= entry.maxY && entry.minY <= max.Y) {
            geometries.push_back(*entry.geom);
        }
    };
    for (const int32_t i : _unfiled) {
        test(_entries[static_cast<size_t>(i)]);
    }
    // A box given with min above max still meets only geometries between its two corners.
    const double loX = std::min(min.X, max.X), hiX = std::max(min.X, max.X);
    const double loY = std::min(min.Y, max.Y), hiY = std::max(min.Y, max.Y);
    for (const Level& level : _levels) {
        const double reach = Reach(level.size);
        _VisitCells(level, _Cell(loX - reach, _originX, level.inverse, level.nx),
                    _Cell(hiX + reach, _originX, level.inverse, level.nx),
                    _Cell(loY - reach, _originY, level.inverse, level.ny),
                    _Cell(hiY + reach, _originY, level.inverse, level.ny), test);
    }
}

void TQueryIndex::CollideAll(const Vector2& point, std::vector<std::shared_ptr<TGeom>>& geometries) const
{
    auto test = [&](const Entry& entry) {
        if (point.X >= entry.pointMinX && point.X <= entry.pointMaxX && point.Y >= entry.pointMinY &&
            point.Y <= entry.pointMaxY && (*entry.geom)->Collide(point)) {
            geometries.push_back(*entry.geom);
        }
    };
    for (const int32_t i : _unfiled) {
        test(_entries[static_cast<size_t>(i)]);
    }
    for (const Level& level : _levels) {
        const double reach = Reach(level.size);
        _VisitCells(level, _Cell(point.X - reach, _originX, level.inverse, level.nx),
                    _Cell(point.X + reach, _originX, level.inverse, level.nx),
                    _Cell(point.Y - reach, _originY, level.inverse, level.ny),
                    _Cell(point.Y + reach, _originY, level.inverse, level.ny), test);
    }
}

}  // namespace velmoor
