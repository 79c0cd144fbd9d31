#pragma once

#include <span>
#include <vector>

namespace velmoor::platform {

// Splits a simple polygon, convex or concave, in either winding, into triangles by ear clipping.
// Vertices come as a flat array x0, y0, x1, y1, ...; the triangles are written as vertex numbers,
// three per triangle, into `triangles` (cleared first). Buffers keep their capacity between calls.
class PolygonTriangulator {
public:
    // Returns false when the outline is not simple (self-crossing) and the remainder had to be
    // filled as a fan; the triangles are then still written but may overlap.
    bool Triangulate(std::span<const float> xy, std::vector<int>& triangles);

private:
    std::vector<int> _remaining;
};

}  // namespace velmoor::platform
