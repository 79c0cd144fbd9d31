// TGrid::ComputeGrid lives apart from the rest of TGrid because it is the only part of the
// grid that needs the geometry class.
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/dynamics/TGeom.h"
#include "engine/geometry/TGrid.h"
#include "engine/math/TEngineError.h"
#include "engine/math/TMatrix.h"

namespace velmoor {

void TGrid::ComputeGrid(TGeom& geom, float gridCellSize)
{
    // Sample in local coordinates: with the identity transform the geometry's world vertices
    // and box are its local ones.
    const TMatrix saved = geom.GetMatrix();
    geom.SetMatrix(TMatrix::Identity());

    const TAABB box = TAABB::CreateFromAABB(std::as_const(geom).GetAABB());
    const float columns = std::ceil(box.GetWidth() / gridCellSize) + 1.0f;
    const float rows = std::ceil(box.GetHeight() / gridCellSize) + 1.0f;
    if (gridCellSize > 0.0f && static_cast<double>(columns) * static_cast<double>(rows) > MaxNodes) {
        // Refused before anything is allocated (and the grid keeps what it had).
        geom.SetMatrix(saved);
        char text[160];
        std::snprintf(text, sizeof text, "cell size %g gives %.0f x %.0f nodes, more than the limit of %d", gridCellSize,
                      static_cast<double>(columns), static_cast<double>(rows), MaxNodes);
        throw TEngineError::BadCall("TGrid::ComputeGrid", text);
    }
    _aabb = box;
    _gridCellSize = gridCellSize;
    _gridCellSizeInv = 1.0f / gridCellSize;

    // Anything but a positive cell size (and a box of finite size) leaves no usable lattice.
    // Such a grid keeps an empty box, which contains no point, so Intersect never reads a node.
    if (!(gridCellSize > 0.0f) || !(columns >= 1.0f && columns < 2147483647.0f) ||
        !(rows >= 1.0f && rows < 2147483647.0f)) {
        _aabb = TAABB();
        _nx = 0;
        _ny = 0;
        _nodes.clear();
        _points.clear();
        geom.SetMatrix(saved);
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
            _nodes[k++] = geom.GetNearestDistance(p);
            _points.push_back(p);
            p.Y += gridCellSize;
        }
        p.X += gridCellSize;
    }

    geom.SetMatrix(saved);
}

}  // namespace velmoor
