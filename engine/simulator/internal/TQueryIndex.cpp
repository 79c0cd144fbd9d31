#include "engine/simulator/internal/TQueryIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/dynamics/TGeom.h"
#include "engine/simulator/TGeomList.h"

namespace velmoor {

namespace {

// An entry covering more cells than this is tested by every query instead (a wall, a floor).
constexpr int64_t kMaxCellsPerEntry = 64;

bool Finite(float a, float b, float c, float d)
{
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

// Whether the segment start + t (end - start), t in [0, 1], meets the box (touching counts).
bool SegmentMeetsBox(double sx, double sy, double dx, double dy, double minX, double minY, double maxX, double maxY)
{
    double t0 = 0.0;
    double t1 = 1.0;
    auto clip = [&](double s, double d, double lo, double hi) {
        if (d == 0.0) {
            return s >= lo && s <= hi;
        }
        double a = (lo - s) / d;
        double b = (hi - s) / d;
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        return t0 <= t1;
    };
    return clip(sx, dx, minX, maxX) && clip(sy, dy, minY, maxY);
}

// Where the segment first crosses an edge of the outline from outside to inside (edges in the
// engine's counter-clockwise order, whose outward normal is (-ey, ex)). Computed in double so that
// the answer does not depend on the order the edges are met in beyond the ties themselves.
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
        const double t = (wx * ey - wy * ex) / denom;
        const double u = (wx * dy - wy * dx) / denom;
        if (t >= 0.0 && t <= 1.0 && u >= 0.0 && u <= 1.0 && t < best) {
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

void StartInside(const Vector2& start, TRayHit& hit)
{
    hit.fraction = 0.0f;
    hit.point = start;
    hit.normal.SetParts(0.0f, 0.0f);
}

}  // namespace

bool TQueryIndex::RayEntersGeom(const TGeom& geom, const Vector2& start, const Vector2& end, TRayHit& hit)
{
    if (geom.Collide(start)) {
        StartInside(start, hit);
        return true;
    }
    const TAABB& box = geom.GetAABB();
    const Vector2 min = box.GetMin(), max = box.GetMax();
    if (!SegmentMeetsBox(start.X, start.Y, static_cast<double>(end.X) - start.X,
                         static_cast<double>(end.Y) - start.Y, min.X, min.Y, max.X, max.Y)) {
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

int TQueryIndex::_CellX(float x) const
{
    const double c = std::floor((static_cast<double>(x) - _originX) / _cellSize);
    return c <= 0.0 ? 0 : c >= _nx - 1 ? _nx - 1 : static_cast<int>(c);
}

int TQueryIndex::_CellY(float y) const
{
    const double c = std::floor((static_cast<double>(y) - _originY) / _cellSize);
    return c <= 0.0 ? 0 : c >= _ny - 1 ? _ny - 1 : static_cast<int>(c);
}

void TQueryIndex::Rebuild(const TGeomList& geoms)
{
    const int count = geoms.Count();
    _entries.resize(static_cast<size_t>(count));
    _large.clear();
    // The entries' boxes, the bounds of the finite ones and their mean size.
    double extentSum = 0.0;
    int finiteCount = 0;
    float boundsMinX = INFINITY, boundsMinY = INFINITY, boundsMaxX = -INFINITY, boundsMaxY = -INFINITY;
    for (int i = 0; i < count; ++i) {
        const TGeom& geom = *geoms[i];
        Entry& entry = _entries[static_cast<size_t>(i)];
        entry.geom = &geoms[i];
        const TAABB& box = geom.GetAABB();
        const Vector2 min = box.GetMin(), max = box.GetMax();
        entry.minX = min.X;
        entry.minY = min.Y;
        entry.maxX = max.X;
        entry.maxY = max.Y;
        // Collide looks the point up in the grid only inside the grid's own box.
        entry.pointMinX = entry.pointMinY = INFINITY;
        entry.pointMaxX = entry.pointMaxY = -INFINITY;
        if (const std::shared_ptr<TGrid>& grid = geom.GetGrid()) {
            const TMatrix matrix = geom.GetMatrix();
            const Vector2 lo = grid->GetAABB().GetMin(), hi = grid->GetAABB().GetMax();
            const Vector2 corners[4] = {lo, Vector2(lo.X, hi.Y), hi, Vector2(hi.X, lo.Y)};
            for (const Vector2& corner : corners) {
                Vector2 world;
                Vector2::TransformRef(corner, matrix, world);
                entry.pointMinX = std::min(entry.pointMinX, world.X);
                entry.pointMinY = std::min(entry.pointMinY, world.Y);
                entry.pointMaxX = std::max(entry.pointMaxX, world.X);
                entry.pointMaxY = std::max(entry.pointMaxY, world.Y);
            }
        }
        const float coverMinX = std::min(entry.minX, entry.pointMinX);
        const float coverMinY = std::min(entry.minY, entry.pointMinY);
        const float coverMaxX = std::max(entry.maxX, entry.pointMaxX);
        const float coverMaxY = std::max(entry.maxY, entry.pointMaxY);
        if (!Finite(coverMinX, coverMinY, coverMaxX, coverMaxY) || coverMinX > coverMaxX || coverMinY > coverMaxY) {
            entry.cx0 = -1;  // not in the grid
            continue;
        }
        entry.cx0 = 0;
        boundsMinX = std::min(boundsMinX, coverMinX);
        boundsMinY = std::min(boundsMinY, coverMinY);
        boundsMaxX = std::max(boundsMaxX, coverMaxX);
        boundsMaxY = std::max(boundsMaxY, coverMaxY);
        extentSum += std::max(static_cast<double>(coverMaxX) - coverMinX, static_cast<double>(coverMaxY) - coverMinY);
        ++finiteCount;
    }

    // Cells about the size of a mean geometry, at most a few per geometry.
    _nx = _ny = 0;
    if (finiteCount > 0) {
        const double width = static_cast<double>(boundsMaxX) - boundsMinX;
        const double height = static_cast<double>(boundsMaxY) - boundsMinY;
        const double limit = std::max(4.0 * finiteCount, 64.0);
        double size = extentSum / finiteCount;
        size = std::max({size, width / limit, height / limit, std::sqrt(width * height / limit)});
        if (!(size > 0.0) || !std::isfinite(size)) {
            size = 1.0;
        }
        _cellSize = size;
        _originX = boundsMinX;
        _originY = boundsMinY;
        _nx = static_cast<int>(std::min(limit, std::floor(width / size) + 1.0));
        _ny = static_cast<int>(std::min(limit, std::floor(height / size) + 1.0));
    }

    // Each entry's cells, then the items cell by cell (a counting sort by cell).
    // The grid has at most about three times `limit` cells; room for that from the first
    // rebuild of a world this size, and growth by doubling, keep later rebuilds from allocating.
    const size_t cells = static_cast<size_t>(_nx) * static_cast<size_t>(_ny);
    _cellStart.reserve(static_cast<size_t>(std::max(12 * finiteCount, 192)) + 2);
    _cellStart.resize(cells + 1);
    std::fill(_cellStart.begin(), _cellStart.end(), 0);
    for (int i = 0; i < count; ++i) {
        Entry& entry = _entries[static_cast<size_t>(i)];
        if (entry.cx0 < 0) {
            _large.push_back(i);
            continue;
        }
        entry.cx0 = _CellX(std::min(entry.minX, entry.pointMinX));
        entry.cy0 = _CellY(std::min(entry.minY, entry.pointMinY));
        entry.cx1 = _CellX(std::max(entry.maxX, entry.pointMaxX));
        entry.cy1 = _CellY(std::max(entry.maxY, entry.pointMaxY));
        const int64_t covered = static_cast<int64_t>(entry.cx1 - entry.cx0 + 1) * (entry.cy1 - entry.cy0 + 1);
        if (covered > kMaxCellsPerEntry) {
            entry.cx0 = -1;
            _large.push_back(i);
            continue;
        }
        for (int y = entry.cy0; y <= entry.cy1; ++y) {
            for (int x = entry.cx0; x <= entry.cx1; ++x) {
                ++_cellStart[static_cast<size_t>(y) * _nx + x + 1];
            }
        }
    }
    for (size_t c = 0; c < cells; ++c) {
        _cellStart[c + 1] += _cellStart[c];
    }
    const size_t items = static_cast<size_t>(_cellStart[cells]);
    if (items > _cellItems.capacity()) {
        _cellItems.reserve(items + items / 2);  // moving geometries change the count a little each step
    }
    _cellItems.resize(items);
    _cellFill.resize(cells);
    std::copy(_cellStart.begin(), _cellStart.end() - 1, _cellFill.begin());
    for (int i = 0; i < count; ++i) {
        const Entry& entry = _entries[static_cast<size_t>(i)];
        if (entry.cx0 < 0) {
            continue;
        }
        for (int y = entry.cy0; y <= entry.cy1; ++y) {
            for (int x = entry.cx0; x <= entry.cx1; ++x) {
                _cellItems[static_cast<size_t>(_cellFill[static_cast<size_t>(y) * _nx + x]++)] = i;
            }
        }
    }
}

void TQueryIndex::_TestRay(const Entry& entry, const Vector2& start, const Vector2& end, int categoryMask,
                           bool firstOnly, std::vector<TRayHit>& hits) const
{
    const TGeom& geom = **entry.geom;
    if ((geom.GetCollisionCategory() & categoryMask) == 0) {
        return;
    }
    TRayHit hit;
    bool entered = false;
    if (_PointInPointBox(entry, start.X, start.Y) && geom.Collide(start)) {
        StartInside(start, hit);
        entered = true;
    } else if (SegmentMeetsBox(start.X, start.Y, static_cast<double>(end.X) - start.X,
                               static_cast<double>(end.Y) - start.Y, entry.minX, entry.minY, entry.maxX,
                               entry.maxY)) {
        entered = SegmentEntersOutline(geom, start, end, hit);
    }
    if (!entered) {
        return;
    }
    hit.geom = *entry.geom;
    if (!firstOnly) {
        hits.push_back(std::move(hit));
    } else if (hits.empty()) {
        hits.push_back(std::move(hit));
    } else if (HitBefore(hit, hits.front())) {
        hits.front() = std::move(hit);
    }
}

void TQueryIndex::RayCast(const Vector2& start, const Vector2& end, int categoryMask, bool firstOnly,
                          std::vector<TRayHit>& hits) const
{
    for (const int32_t i : _large) {
        _TestRay(_entries[static_cast<size_t>(i)], start, end, categoryMask, firstOnly, hits);
    }
    if (_nx == 0) {
        return;
    }
    // The part of the segment over the grid.
    const double sx = start.X, sy = start.Y;
    const double dx = static_cast<double>(end.X) - sx, dy = static_cast<double>(end.Y) - sy;
    const double size = _cellSize;
    const double gridMinX = _originX, gridMinY = _originY;
    const double gridMaxX = gridMinX + _nx * size, gridMaxY = gridMinY + _ny * size;
    if (!SegmentMeetsBox(sx, sy, dx, dy, gridMinX, gridMinY, gridMaxX, gridMaxY)) {
        return;
    }
    double tEnter = 0.0;
    auto enter = [&](double s, double d, double lo, double hi) {
        if (d != 0.0) {
            tEnter = std::max(tEnter, std::min((lo - s) / d, (hi - s) / d));
        }
    };
    enter(sx, dx, gridMinX, gridMaxX);
    enter(sy, dy, gridMinY, gridMaxY);
    tEnter = std::min(tEnter, 1.0);
    int cx = _CellX(static_cast<float>(sx + tEnter * dx));
    int cy = _CellY(static_cast<float>(sy + tEnter * dy));
    // Walk the cells the segment passes, in order along it.
    const int stepX = dx > 0.0 ? 1 : dx < 0.0 ? -1 : 0;
    const int stepY = dy > 0.0 ? 1 : dy < 0.0 ? -1 : 0;
    const double inf = std::numeric_limits<double>::infinity();
    const double tDeltaX = stepX != 0 ? size / std::fabs(dx) : inf;
    const double tDeltaY = stepY != 0 ? size / std::fabs(dy) : inf;
    double tMaxX = stepX > 0 ? (gridMinX + (cx + 1) * size - sx) / dx : stepX < 0 ? (gridMinX + cx * size - sx) / dx : inf;
    double tMaxY = stepY > 0 ? (gridMinY + (cy + 1) * size - sy) / dy : stepY < 0 ? (gridMinY + cy * size - sy) / dy : inf;
    int previousX = -1, previousY = -1;
    for (int guard = _nx + _ny + 2; guard > 0; --guard) {
        const size_t cell = static_cast<size_t>(cy) * _nx + cx;
        for (int32_t k = _cellStart[cell]; k < _cellStart[cell + 1]; ++k) {
            const Entry& entry = _entries[static_cast<size_t>(_cellItems[static_cast<size_t>(k)])];
            // Tested in the first cell of its range the segment reached; the cells of a range the
            // segment passes come one after the other.
            if (previousX >= entry.cx0 && previousX <= entry.cx1 && previousY >= entry.cy0 && previousY <= entry.cy1) {
                continue;
            }
            _TestRay(entry, start, end, categoryMask, firstOnly, hits);
        }
        const double tExit = std::min(tMaxX, tMaxY);
        if (tExit > 1.0) {
            break;
        }
        // A later cell holds only hits at tExit or beyond.
        if (firstOnly && !hits.empty() && hits.front().fraction < tExit) {
            break;
        }
        previousX = cx;
        previousY = cy;
        if (tMaxX < tMaxY) {
            cx += stepX;
            tMaxX += tDeltaX;
        } else {
            cy += stepY;
            tMaxY += tDeltaY;
        }
        if (cx < 0 || cx >= _nx || cy < 0 || cy >= _ny) {
            break;
        }
    }
}

void TQueryIndex::QueryAABB(const TAABB& box, std::vector<std::shared_ptr<TGeom>>& geometries) const
{
    const Vector2 min = box.GetMin(), max = box.GetMax();
    auto overlaps = [&](const Entry& entry) {  // TAABB::Intersect of the box and the geometry's box
        return !(min.X > entry.maxX || entry.minX > max.X || min.Y > entry.maxY || entry.minY > max.Y);
    };
    for (const int32_t i : _large) {
        const Entry& entry = _entries[static_cast<size_t>(i)];
        if (overlaps(entry)) {
            geometries.push_back(*entry.geom);
        }
    }
    if (_nx == 0) {
        return;
    }
    // A box given with min above max still meets only geometries between its two corners.
    const float loX = std::min(min.X, max.X), hiX = std::max(min.X, max.X);
    const float loY = std::min(min.Y, max.Y), hiY = std::max(min.Y, max.Y);
    if (hiX < _originX || hiY < _originY || loX > _originX + _nx * _cellSize || loY > _originY + _ny * _cellSize) {
        return;
    }
    const int cx0 = _CellX(loX), cx1 = _CellX(hiX), cy0 = _CellY(loY), cy1 = _CellY(hiY);
    for (int y = cy0; y <= cy1; ++y) {
        for (int x = cx0; x <= cx1; ++x) {
            const size_t cell = static_cast<size_t>(y) * _nx + x;
            for (int32_t k = _cellStart[cell]; k < _cellStart[cell + 1]; ++k) {
                const Entry& entry = _entries[static_cast<size_t>(_cellItems[static_cast<size_t>(k)])];
                // Met once: in the first cell of both ranges.
                if (x != std::max(entry.cx0, cx0) || y != std::max(entry.cy0, cy0)) {
                    continue;
                }
                if (overlaps(entry)) {
                    geometries.push_back(*entry.geom);
                }
            }
        }
    }
}

void TQueryIndex::_TestPoint(const Entry& entry, const Vector2& point, std::vector<std::shared_ptr<TGeom>>& out) const
{
    if (_PointInPointBox(entry, point.X, point.Y) && (*entry.geom)->Collide(point)) {
        out.push_back(*entry.geom);
    }
}

void TQueryIndex::CollideAll(const Vector2& point, std::vector<std::shared_ptr<TGeom>>& geometries) const
{
    for (const int32_t i : _large) {
        _TestPoint(_entries[static_cast<size_t>(i)], point, geometries);
    }
    if (_nx == 0 || point.X < _originX || point.Y < _originY || point.X > _originX + _nx * _cellSize ||
        point.Y > _originY + _ny * _cellSize) {
        return;
    }
    const size_t cell = static_cast<size_t>(_CellY(point.Y)) * _nx + _CellX(point.X);
    for (int32_t k = _cellStart[cell]; k < _cellStart[cell + 1]; ++k) {
        _TestPoint(_entries[static_cast<size_t>(_cellItems[static_cast<size_t>(k)])], point, geometries);
    }
}

}  // namespace velmoor
