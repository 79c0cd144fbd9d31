/*
 * Implements a polygon's vertex list: factories for rectangles and circles, edits of the outline,
 * and the area, centroid and moment of inertia computed from it. Lists can share one point array,
 * and a copy is deferred until one of them has to write. The measurements all rest on the sign of
 * the shoelace sum: on a y-down screen a negative sum means counter-clockwise, the order both
 * factories produce. The centroid feeds the moment of inertia, which needs the outline moved to
 * the origin first.
 */
#include "engine/geometry/TVertices.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/math/MathHelper.h"
#include "engine/math/TEngineError.h"

namespace velmoor {

std::shared_ptr<TVertices> TVertices::Create(const std::vector<Vector2>& points)
{
    auto vertices = std::make_shared<TVertices>();
    vertices->_Write().reserve(points.size());
    for (const Vector2& p : points) {
        vertices->Add(p);
    }
    return vertices;
}

std::shared_ptr<TVertices> TVertices::CreateFromVertices(const TVertices& other)
{
    return Create(other._Read());
}

// Copies only the pointer, so the cost doesn't depend on the number of points. If the other list
// has no array yet, both stay without one and share nothing.
std::shared_ptr<TVertices> TVertices::CreateShared(const TVertices& other)
{
    auto vertices = std::make_shared<TVertices>();
    vertices->_vecArray = other._vecArray;
    return vertices;
}

// Points this list at a private array, empty when it had none. Other holders of the old array keep
// it unchanged.
void TVertices::_MakeOwn()
{
    _vecArray = _vecArray == nullptr ? std::make_shared<std::vector<Vector2>>()
                                     : std::make_shared<std::vector<Vector2>>(*_vecArray);
}

void TVertices::Clear()
{
    // Advances even when the list is already empty, so a changed version doesn't prove that the
    // points differ.
    ++_version;
    if (_vecArray != nullptr && _vecArray.use_count() > 1) {
        _vecArray = nullptr;  // the others keep their vertices; nothing needs copying
    } else if (_vecArray != nullptr) {
        _vecArray->clear();  // keeps the capacity for lists refilled every step
    }
}

// Sixteen points, with each side split into four, centred on the origin. For width 4 and height 2,
// w is 2, h is 1, q is 1 and r is 0.5, so the left side runs through y = -1, -0.5, 0, 0.5, 1.
std::shared_ptr<TVertices> TVertices::CreateRectangle(float width, float height)
{
    const float w = width / 2.0f;
    const float h = height / 2.0f;
    const float q = width / 4.0f;
    const float r = height / 4.0f;
    return Create({
        // down the left side
        Vector2(-w, -h), Vector2(-w, -r), Vector2(-w, 0.0f), Vector2(-w, r), Vector2(-w, h),
        // along y = +h
        Vector2(-q, h), Vector2(0.0f, h), Vector2(q, h), Vector2(w, h),
        // back up the right side
        Vector2(w, r), Vector2(w, 0.0f), Vector2(w, -r), Vector2(w, -h),
        // along y = -h, ending next to the first vertex
        Vector2(q, -h), Vector2(0.0f, -h), Vector2(-q, -h),
    });
}

std::shared_ptr<TVertices> TVertices::CreateCircle(float radius, int numberOfEdges)
{
    if (numberOfEdges > MaxVertices) {
        throw TEngineError::BadArgument("TVertices::CreateCircle",
                                        "the number of edges is more than the limit of " + std::to_string(MaxVertices),
                                        numberOfEdges);
    }
    auto vertices = std::make_shared<TVertices>();
    vertices->Add(Vector2(radius, 0.0f));
    // Must come before the division by numberOfEdges and the cast to size_t below; zero or
    // negative counts give a single point.
    if (numberOfEdges < 1) {
        return vertices;
    }
    vertices->_Write().reserve(static_cast<size_t>(numberOfEdges));
    const float stepDegrees = MathHelper::ToDegrees(6.2831855f / static_cast<float>(numberOfEdges));
    for (int i = 1; i < numberOfEdges; ++i) {
        // Multiplied out from i instead of summed, so rounding doesn't build up around the circle.
        // With 4 edges the step is about 90 degrees and the second vertex lies near (0, -radius).
        const float angle = static_cast<float>(i) * stepDegrees;
        // The minus sign on y keeps the order counter-clockwise on a y-down screen.
        vertices->Add(Vector2(radius * MathHelper::CosDeg(angle), -radius * MathHelper::SinDeg(angle)));
    }
    return vertices;
}

void TVertices::Reverse()
{
    ++_version;
    std::vector<Vector2>& vertices = _Write();
    std::reverse(vertices.begin(), vertices.end());
}

// An empty list returns the start value, MathHelper::MaxValueF.
float TVertices::GetShortestEdge() const
{
    float shortest = MathHelper::MaxValueF;
    const int count = Count();
    Vector2 edge;
    for (int i = 0; i < count; ++i) {
        GetEdgeRef(i, edge);
        shortest = MathHelper::Min(shortest, edge.Length());
    }
    return shortest;
}

void TVertices::SubDivideEdges(float maxEdgeLength)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative lengths.
    if (!(maxEdgeLength > 0.0f)) {
        throw TEngineError::BadArgument("TVertices::SubDivideEdges", "the edge length must be positive", maxEdgeLength);
    }
    const int count = Count();
    const std::vector<Vector2>& vertices = _Read();  // read only: a shared array is not copied here
    // Count the result first, with the arithmetic of the loop below, so that too many points are
    // refused before anything is allocated (and no piece count too large for an int is converted).
    double total = 0.0;
    for (int i = 0; i < count; ++i) {
        const Vector2 a = vertices[static_cast<size_t>(i)];
        const Vector2 b = vertices[static_cast<size_t>(NextIndex(i))];
        const float dx = b.X - a.X;
        const float dy = b.Y - a.Y;
        const float length = std::sqrt(dx * dx + dy * dy);
        // Each edge contributes its start point plus its inner points, which equals its number of
        // pieces: length 10 with a maximum of 4 gives ceil(2.5) = 3.
        total += length > maxEdgeLength ? static_cast<double>(std::ceil(length / maxEdgeLength)) : 1.0;
    }
    if (!(total <= MaxVertices)) {
        char text[160];
        std::snprintf(text, sizeof text, "edge length %g gives %.0f vertices, more than the limit of %d",
                      static_cast<double>(maxEdgeLength), total, MaxVertices);
        throw TEngineError::BadCall("TVertices::SubDivideEdges", text);
    }
    std::vector<Vector2> result;
    result.reserve(vertices.size());
    for (int i = 0; i < count; ++i) {
        const Vector2 a = vertices[static_cast<size_t>(i)];
        const Vector2 b = vertices[static_cast<size_t>(NextIndex(i))];
        result.push_back(a);
        const float dx = b.X - a.X;
        const float dy = b.Y - a.Y;
        const float length = std::sqrt(dx * dx + dy * dy);
        if (length > maxEdgeLength) {
            const int k = static_cast<int>(std::ceil(length / maxEdgeLength));
            const float kf = static_cast<float>(k);
            // Starts at 1 and stops before k because a is already stored and b is stored as the
            // next edge's start. With k = 3 the new points lie at 1/3 and 2/3 of the edge.
            for (int j = 1; j < k; ++j) {
                const float jf = static_cast<float>(j);
                result.push_back(Vector2(a.X + dx * jf / kf, a.Y + dy * jf / kf));
            }
        }
    }
    // Only now may the list be emptied, since the loop above still read its points.
    Clear();
    for (const Vector2& p : result) {
        Add(p);
    }
}

void TVertices::ForceCounterClockWiseOrder()
{
    // Lists with zero area are left as they are. Reversing also renumbers the vertices: the former
    // last one becomes index 0.
    if (_GetSignedArea() > 0.0f) {
        Reverse();
    }
}

float TVertices::_GetSignedArea() const
{
    const int count = Count();
    float sum = 0.0f;
    for (int i = 0; i < count; ++i) {
        const Vector2& a = (*this)[i];
        // The modulo joins the last vertex to the first and so closes the outline.
        const Vector2& b = (*this)[(i + 1) % count];
        sum += a.X * b.Y - a.Y * b.X;
    }
    return sum / 2.0f;
}

float TVertices::GetArea() const { return std::fabs(_GetSignedArea()); }

bool TVertices::EnclosesArea() const
{
    const float area = GetArea();
    // The negated test also rejects a NaN area.
    if (!(area > 0.0f) || !std::isfinite(area)) {
        return false;
    }
    // The centroid needs its own check: its sums multiply three coordinates where the area
    // multiplies two, so they can overflow while the area is still finite.
    const Vector2 centroid = GetCentroidByArea(area);
    return std::isfinite(centroid.X) && std::isfinite(centroid.Y);
}

Vector2 TVertices::GetCentroid() const { return GetCentroidByArea(GetArea()); }

Vector2 TVertices::_CentroidSums(bool reversed) const
{
    // Walks the list as a counter-clockwise copy would hold it: backwards when the list is
    // clockwise, which gives the same sums without building the copy.
    const int count = Count();
    const int last = count - 1;
    float sx = 0.0f;
    float sy = 0.0f;
    for (int i = 0; i < count; ++i) {
        const int n = (i + 1) % count;
        const Vector2& a = (*this)[reversed ? last - i : i];
        const Vector2& b = (*this)[reversed ? last - n : n];
        // Negated because a counter-clockwise walk gives negative cross products; the sums then
        // fit the positive area used as divisor.
        const float f = -(a.X * b.Y - b.X * a.Y);
        sx += f * (a.X + b.X);
        sy += f * (a.Y + b.Y);
    }
    return Vector2(sx, sy);
}

// Expects the absolute area. For the square (0,0), (0,2), (2,2), (2,0) both sums are 24 and the
// area is 4, giving 24 / 24 = 1 for each coordinate.
Vector2 TVertices::GetCentroidByArea(float area) const
{
    const Vector2 sums = _CentroidSums(_GetSignedArea() > 0.0f);
    const float divisor = 6.0f * area;
    return Vector2(sums.X / divisor, sums.Y / divisor);
}

// The result is per unit of mass, about the centroid. A 4 by 2 rectangle gives (16 + 4) / 12,
// about 1.67.
float TVertices::GetMomentOfInertia() const
{
    const int count = Count();
    if (count == 0) {
        throw TEngineError("vertexes invalid to calculate moment of inertia");
    }
    if (count == 1) {
        return 0.0f;
    }

    // A counter-clockwise copy with its centroid at the origin.
    TVertices copy;
    copy._vecArray = _vecArray;  // shared until the copy is turned and moved below
    copy.ForceCounterClockWiseOrder();
    const Vector2 centroid = copy.GetCentroid();
    copy.Translate(Vector2(-centroid.X, -centroid.Y));

    float numerator = 0.0f;
    float denominator = 0.0f;
    // Starting from the last vertex makes the first pass handle the closing edge.
    Vector2 a = copy[count - 1];
    for (int i = 0; i < count; ++i) {
        const Vector2& b = copy[i];
        const float m = std::fabs(a.X * b.Y - a.Y * b.X);
        denominator += m;
        numerator += m * (Vector2::Dot(b, b) + Vector2::Dot(b, a) + Vector2::Dot(a, a));
        a = b;
    }
    return numerator / (6.0f * denominator);
}

void TVertices::Translate(const Vector2& v)
{
    const Vector2 delta = v;  // v may be one of the list's own vertices
    ++_version;
    for (Vector2& p : _Write()) {
        p.Add(delta);
    }
}

std::string TVertices::ToString() const
{
    std::string text;
    const std::vector<Vector2>& vertices = _Read();
    for (size_t i = 0; i < vertices.size(); ++i) {
        if (i > 0) {
            text += ' ';
        }
        text += vertices[i].ToString();
    }
    return text;
}

}  // namespace velmoor
