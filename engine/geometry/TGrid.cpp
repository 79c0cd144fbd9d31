#include "engine/geometry/TGrid.h"

#include <cmath>
#include <cstdio>

#include "engine/geometry/TVertices.h"
#include "engine/geometry/internal/TPolygonDistance.h"
#include "engine/math/TEngineError.h"

namespace velmoor {

std::shared_ptr<TGrid> TGrid::Clone() const
{
    auto grid = std::make_shared<TGrid>();
    grid->_gridCellSize = _gridCellSize;
    grid->_gridCellSizeInv = _gridCellSizeInv;
    grid->_aabb = TAABB::CreateFromAABB(_aabb);
    grid->_nx = _nx;
    grid->_ny = _ny;
    grid->_nodes = _nodes;
    grid->_points = _points;
    return grid;
}

std::shared_ptr<TGrid> TGrid::CreateFromNodes(const TAABB& box, float gridCellSize, int nx, int ny,
                                              std::vector<float> nodes)
{
    if (nx < 2 || ny < 2 || nodes.size() != static_cast<size_t>(nx) * static_cast<size_t>(ny)) {
        throw TEngineError("The grid needs nx * ny nodes, at least 2 in each direction");
    }
    if (!(std::isfinite(gridCellSize) && gridCellSize > 0.0f)) {
        throw TEngineError::BadArgument("TGrid::CreateFromNodes", "the cell size must be positive and finite",
                                        gridCellSize);
    }
    auto grid = std::make_shared<TGrid>();
    grid->_gridCellSize = gridCellSize;
    grid->_gridCellSizeInv = 1.0f / gridCellSize;
    grid->_aabb = TAABB::CreateFromAABB(box);
    grid->_nx = nx;
    grid->_ny = ny;
    grid->_nodes = std::move(nodes);
    const Vector2 min = box.GetMin();
    grid->_points.reserve(grid->_nodes.size());
    for (int i = 0; i < nx; ++i) {
        for (int j = 0; j < ny; ++j) {
            grid->_points.emplace_back(min.X + static_cast<float>(i) * gridCellSize,
                                       min.Y + static_cast<float>(j) * gridCellSize);
        }
    }
    return grid;
}

void TGrid::ComputeGrid(const TVertices& localVertices, float gridCellSize)
{
    const TAABB box = TAABB::CreateFromVertices(localVertices);
    const float columns = std::ceil(box.GetWidth() / gridCellSize) + 1.0f;
    const float rows = std::ceil(box.GetHeight() / gridCellSize) + 1.0f;
    if (gridCellSize > 0.0f && static_cast<double>(columns) * static_cast<double>(rows) > MaxNodes) {
        // Refused before anything is allocated (and the grid keeps what it had).
        char text[160];
        std::snprintf(text, sizeof text, "cell size %g gives %.0f x %.0f nodes, more than the limit of %d", gridCellSize,
                      static_cast<double>(columns), static_cast<double>(rows), MaxNodes);
        throw TEngineError::BadCall("TGrid::ComputeGrid", text);
    }
    _aabb = box;
    _gridCellSize = gridCellSize;
    _gridCellSizeInv = 1.0f / gridCellSize;

    // Anything but a positive cell size (and a box of finite size) leaves no usable lattice, and
    // so does a lattice without a cell (fewer than two lines either way: an infinite cell size,
    // or a box of no width), which a lookup could not interpolate in. Such a grid keeps an empty
    // box, which contains no point, so Intersect never reads a node.
    if (!(gridCellSize > 0.0f) || !(columns >= 2.0f && columns < 2147483647.0f) ||
        !(rows >= 2.0f && rows < 2147483647.0f)) {
        _aabb = TAABB();
        _nx = 0;
        _ny = 0;
        _nodes.clear();
        _points.clear();
        return;
    }
    _nx = static_cast<int>(columns);
    _ny = static_cast<int>(rows);
    const size_t total = static_cast<size_t>(_nx) * static_cast<size_t>(_ny);
    _nodes.assign(total, 0.0f);
    _points.clear();
    _points.reserve(total);

    // The sample coordinates are accumulated by repeated addition.
    Vector2 p = _aabb.GetMin();
    size_t k = 0;
    for (int i = 0; i < _nx; ++i) {
        p.Y = _aabb.GetMin().Y;
        for (int j = 0; j < _ny; ++j) {
            _nodes[k++] = TPolygonDistance::NearestDistance(localVertices, p);
            _points.push_back(p);
            p.Y += gridCellSize;
        }
        p.X += gridCellSize;
    }
}

}  // namespace velmoor
