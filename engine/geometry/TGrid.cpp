#include "engine/geometry/TGrid.h"

namespace velmoor {

std::shared_ptr<TGrid> TGrid::Clone() const
{
    auto grid = std::make_shared<TGrid>();
    grid->_gridCellSize = _gridCellSize;
    grid->_gridCellSizeInv = _gridCellSizeInv;
    grid->_aabb = TAABB::CreateFromAABB(_aabb);
    grid->_nx = _nx;
    grid->_ny = _ny;
    grid->_nodes = _CopyNodes();
    grid->_points = _CopyPoints();
    return grid;
}

}  // namespace velmoor
