#include "engine/geometry/internal/TPolygonDistance.h"

#include "engine/math/MathHelper.h"

namespace velmoor {

float TPolygonDistance::NearestOnEdge(const TVertices& vertices, const Vector2& p, int edgeIndex, Vector2& nearest,
                                      EdgePart& part)
{
    const Vector2& a = vertices[edgeIndex];
    const Vector2& b = vertices[vertices.NextIndex(edgeIndex)];
    const Vector2 e = Vector2::SubtractVectors(b, a);
    const Vector2 s = Vector2::SubtractVectors(p, a);
    const float d = Vector2::Dot(s, e);
    const float ee = Vector2::Dot(e, e);
    if (d < 0.0f) {
        nearest = a;
        part = EdgePart::Start;
        return s.Length();
    }
    if (d < ee) {
        nearest = Vector2(a.X + e.X * (d / ee), a.Y + e.Y * (d / ee));
        part = EdgePart::Inside;
        return Vector2::Distance(p, nearest);
    }
    nearest = b;
    part = EdgePart::End;
    return Vector2::Distance(p, b);
}

Vector2 TPolygonDistance::NormalAt(const TVertices& vertices, int edgeIndex, EdgePart part)
{
    switch (part) {
    case EdgePart::Start:
        return vertices.GetVertexNormal(edgeIndex);
    case EdgePart::Inside:
        return vertices.GetEdgeNormal(edgeIndex);
    case EdgePart::End:
        break;
    }
    return vertices.GetVertexNormal(vertices.NextIndex(edgeIndex));
}

float TPolygonDistance::NearestDistance(const TVertices& vertices, const Vector2& p)
{
    // Only the nearest feature's normal matters (for the sign), so it is worked out once, for
    // the winner, instead of for every edge: the distances and the comparisons are those of the
    // per-edge features, so the result is the same. Distance grids sample this at every node.
    float bestDistance = MathHelper::MaxValueF;
    Vector2 bestPosition = p;
    int bestEdge = -1;
    EdgePart bestPart = EdgePart::Start;
    const int count = vertices.Count();
    for (int i = 0; i < count; ++i) {
        Vector2 nearest;
        EdgePart part = EdgePart::Start;
        const float distance = NearestOnEdge(vertices, p, i, nearest, part);
        if (distance < bestDistance) {
            bestDistance = distance;
            bestPosition = nearest;
            bestEdge = i;
            bestPart = part;
        }
    }
    if (bestEdge < 0) {
        return bestDistance;  // nothing nearer than the start value: no normal, a positive distance
    }
    const Vector2 toPoint = Vector2::SubtractVectors(p, bestPosition);
    return Vector2::Dot(toPoint, NormalAt(vertices, bestEdge, bestPart)) >= 0.0f ? bestDistance : -bestDistance;
}

}  // namespace velmoor
