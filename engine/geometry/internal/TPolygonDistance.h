#pragma once

#include "engine/geometry/TVertices.h"
#include "engine/math/Vector2.h"

namespace velmoor {

// The signed distance from a point to a closed polygon's outline (positive outside, negative
// inside, 0 on it), for polygons in the engine's counter-clockwise order. A geometry answers its
// nearest-distance and nearest-feature queries with it, and a distance grid samples it.
class TPolygonDistance {
public:
    // Which part of an edge is nearest to a point: its start vertex, a point inside it, or its
    // end vertex.
    enum class EdgePart { Start, Inside, End };

    // The nearest point of edge `edgeIndex` to p (into `nearest`), which part of the edge it is,
    // and its distance.
    static float NearestOnEdge(const TVertices& vertices, const Vector2& p, int edgeIndex, Vector2& nearest,
                               EdgePart& part);
    // The outward normal of the outline at that part of the edge.
    static Vector2 NormalAt(const TVertices& vertices, int edgeIndex, EdgePart part);
    // The nearest edge's distance (ties keep the earlier edge), negative when p lies on the inner
    // side of that edge's normal; MathHelper::MaxValueF for a list without edges.
    static float NearestDistance(const TVertices& vertices, const Vector2& p);
};

}  // namespace velmoor
