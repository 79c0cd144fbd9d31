/*
 * Copies distance lattices and builds them from distances supplied by the caller. Both ways fill
 * the box, cell size, counts, nodes and points together, since lookups combine them.
 */
#include "engine/geometry/TGrid.h"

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
    // Intersect reads node (ix + 1, iy + 1) as well, so a single row or column would hold no cell.
    // Widening before multiplying keeps large counts from overflowing int.
    if (nx < 2 || ny < 2 || nodes.size() != static_cast<size_t>(nx) * static_cast<size_t>(ny)) {
        throw TEngineError("The grid needs nx * ny nodes, at least 2 in each direction");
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
    // The y index runs fastest to match the nodes: with ny = 3, node (1, 2) is element 5.
    for (int i = 0; i < nx; ++i) {
        for (int j = 0; j < ny; ++j) {
            grid->_points.emplace_back(min.X + static_cast<float>(i) * gridCellSize,
                                       min.Y + static_cast<float>(j) * gridCellSize);
        }
    }
    return grid;
}

}  // namespace velmoor
