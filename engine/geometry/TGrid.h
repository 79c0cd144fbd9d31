#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "engine/geometry/TAABB.h"
#include "engine/geometry/TFeature.h"
#include "engine/math/MathHelper.h"
#include "engine/math/TObject.h"
#include "engine/math/Vector2.h"

namespace velmoor {

class TVertices;

/// A regular lattice of signed distances to a geometry's outline (positive outside, negative
/// inside), sampled once in the geometry's local frame. The narrow phase looks points up in it.
class TGrid : public TObject {
public:
    /// The grid's own sample positions and distances (not copies); node (i, j) is element i * ny + j.
    const std::vector<Vector2>& GetPoints() const { return _points; }
    /// The signed distance at each node, pixels (element i * ny + j).
    const std::vector<float>& GetNodes() const { return _nodes; }
    /// The number of nodes along x.
    int GetNx() const { return _nx; }
    /// The number of nodes along y.
    int GetNy() const { return _ny; }
    /// The spacing of the nodes, pixels.
    float GetGridCellSize() const { return _gridCellSize; }
    /// The reciprocal of the cell size.
    float GetGridCellSizeInv() const { return _gridCellSizeInv; }
    /// The geometry's local box when the grid was computed.
    const TAABB& GetAABB() const { return _aabb; }
    /// A grid with the same values that shares nothing with this one.
    std::shared_ptr<TGrid> Clone() const;
    /// A grid of given distances: node (i, j), at element i * ny + j, sits at box min + (i, j) *
    /// cell size. For grids computed elsewhere (or made by hand); throws a TEngineError unless
    /// there are nx * ny nodes and at least two in each direction, and the cell size is positive
    /// and finite.
    static std::shared_ptr<TGrid> CreateFromNodes(const TAABB& box, float gridCellSize, int nx, int ny,
                                                  std::vector<float> nodes);

    /// The most nodes a computed grid may have: a 1000 x 1000 lattice (about 12 MB with its
    /// points). The default cell size gives about 11 nodes across the shorter side, so only a
    /// sliver of aspect ratio near 1:9000, or a cell size far below the default, comes near it.
    static constexpr int MaxNodes = 1000000;

    /// Samples the signed distance to a polygon (local units) every gridCellSize; refuses more than MaxNodes nodes.
    // Refused before anything is allocated. A cell size that is not positive and finite leaves a
    // grid that reports no point.
    void ComputeGrid(const TVertices& localVertices, float gridCellSize);

    /// Looks up a point in the geometry's local frame. Inside (interpolated distance <= 0) the
    /// feature receives the point, the unit normal and the distance and the result is true;
    /// otherwise the feature is reset and the result is false. Allocates nothing.
    bool Intersect(const Vector2& point, TFeature& feature) const
    {
        Vector2 normal;
        float distance = 0.0f;
        if (!Lookup(point, normal, distance)) {
            feature.Reset();
            return false;
        }
        feature.Init(point, normal, distance);
        return true;
    }

    /// Intersect without the feature (the narrow phase's form): true for a point inside, with the
    /// unit normal and the distance written; false otherwise, with normal and distance undefined.
    bool Lookup(const Vector2& point, Vector2& normal, float& distance) const
    {
        return _aabb.Contains(point) && LookupInBox(point, normal, distance);
    }
    /// Lookup of a point the caller knows the grid's box contains (GetAABB().Contains is true).
    bool LookupInBox(const Vector2& point, Vector2& normal, float& distance) const
    {
        const float cell = _gridCellSize;
        const float inv = _gridCellSizeInv;
        const Vector2& min = _aabb.GetMin();
        // The cell's index is the floor of the offset in cells; inside the box the offset is above
        // zero (or +0 where it underflows), where the floor is the truncation the conversion does.
        int ix = static_cast<int>((point.X - min.X) * inv);
        int iy = static_cast<int>((point.Y - min.Y) * inv);
        // Contains keeps the point a margin away from the box's far sides, but at coordinates
        // where that margin is below float resolution the index can round up onto the last
        // lattice line; keep the cell inside the lattice.
        if (ix > _nx - 2) ix = _nx - 2;
        if (iy > _ny - 2) iy = _ny - 2;
        const float fx = (point.X - (cell * static_cast<float>(ix) + min.X)) * inv;
        const float fy = (point.Y - (cell * static_cast<float>(iy) + min.Y)) * inv;

        const float* column = _nodes.data() + static_cast<size_t>(ix) * static_cast<size_t>(_ny);
        const float* next = column + _ny;
        const float a = column[iy];
        const float b = next[iy];
        const float c = column[iy + 1];
        const float d = next[iy + 1];
        // A cell whose four corners are all outside counts as empty.
        if (a > 0.0f && b > 0.0f && c > 0.0f && d > 0.0f) {
            return false;
        }

        const float lower = MathHelper::Lerp(a, b, fx);
        const float upper = MathHelper::Lerp(c, d, fx);
        distance = MathHelper::Lerp(lower, upper, fy);
        if (distance > 0.0f) {
            return false;
        }

        normal = Vector2(MathHelper::Lerp(b, d, fy) - MathHelper::Lerp(a, c, fy), upper - lower);
        normal.Normalize();
        return true;
    }

private:
    float _gridCellSize = 0, _gridCellSizeInv = 0;
    TAABB _aabb;  // the geometry's local box when the grid was computed
    int _nx = 0, _ny = 0;
    std::vector<float> _nodes;     // element (i, j) at i * _ny + j: the distance at min + (i, j) * cell
    std::vector<Vector2> _points;  // the sample positions, in the order of _nodes
};

}  // namespace velmoor
