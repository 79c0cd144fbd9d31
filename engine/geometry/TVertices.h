#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/TObject.h"
#include "engine/math/Vector2.h"

namespace velmoor {

/// An ordered, closed polygon: the last vertex connects back to the first. Edge i runs from
/// vertex i to vertex NextIndex(i). The engine keeps its polygons counter-clockwise in its own
/// y-down sense (signed area <= 0), for which edge normals point outward.
///
/// Lists may share one vertex array (the clones of a geometry share their source's local
/// vertices; a copy of a list shares until it changes): every change first makes the array the
/// list's own when another list still holds it (copy on write), so a list never sees another's
/// changes. A reference to a vertex or to the array stays valid until the list changes.
class TVertices : public TObject {
public:
    // A geometry refits its world vertices in place, every step.
    friend class TGeom;

    /// Goes up with every change of the list (and every writable access to a vertex), so that a
    /// geometry sees its local vertices changed in place.
    uint32_t GetVersion() const { return _version; }

    /// The vertices themselves, contiguous (not a copy).
    const std::vector<Vector2>& GetVertices() const { return _Read(); }
    /// A new array holding copies of the vertices.
    std::vector<Vector2> GetVerticesArray() const { return _Read(); }

    /// A list of the given points, in their order (not reordered).
    static std::shared_ptr<TVertices> Create(const std::vector<Vector2>& points);
    /// A deep copy of another list.
    static std::shared_ptr<TVertices> CreateFromVertices(const TVertices& other);
    /// A list with the other's vertices that shares their storage until either list changes.
    static std::shared_ptr<TVertices> CreateShared(const TVertices& other);
    /// Whether the two lists read one vertex array (shared, not yet copied by a change).
    bool SharesVerticesWith(const TVertices& other) const
    {
        return _vecArray != nullptr && _vecArray == other._vecArray;
    }
    /// 16 vertices centred on the origin: corners plus the quarter, half and three-quarter points
    /// of every side, starting at (-w/2, -h/2) and running down the left side.
    static std::shared_ptr<TVertices> CreateRectangle(float width, float height);
    /// The most vertices CreateCircle and SubDivideEdges make (about 8 MB), like the grid's MaxNodes.
    static constexpr int MaxVertices = 1000000;
    /// A regular polygon of numberOfEdges vertices starting at (radius, 0); a count below 1
    /// gives the single vertex (radius, 0). More than MaxVertices edges are refused.
    static std::shared_ptr<TVertices> CreateCircle(float radius, int numberOfEdges);

    /// Appends a vertex.
    void Add(const Vector2& v)
    {
        ++_version;
        _Write().push_back(v);
    }
    /// Removes every vertex.
    void Clear();
    /// The index after index, 0 after the last.
    int NextIndex(int index) const { return index + 1 == Count() ? 0 : index + 1; }
    /// Reverses the order of the vertices.
    void Reverse();
    /// The number of vertices.
    int Count() const { return static_cast<int>(_Read().size()); }
    /// The index before index, the last before 0.
    int PreviousIndex(int index) const { return index == 0 ? Count() - 1 : index - 1; }

    /// Unchecked element access for the inner loops. The writable form counts as a change.
    Vector2& operator[](int i)
    {
        ++_version;
        return _Write()[static_cast<size_t>(i)];
    }
    /// Unchecked read access to vertex i.
    const Vector2& operator[](int i) const { return _Read()[static_cast<size_t>(i)]; }

    /// Edge vector: vertex NextIndex(index) minus vertex index.
    Vector2 GetEdge(int index) const
    {
        Vector2 out;
        GetEdgeRef(index, out);
        return out;
    }
    /// GetEdge written into out.
    void GetEdgeRef(int index, Vector2& out) const
    {
        const Vector2& a = (*this)[index];
        const Vector2& b = (*this)[NextIndex(index)];
        const float x = b.X - a.X;
        const float y = b.Y - a.Y;
        out.X = x;
        out.Y = y;
    }

    /// Vertex index plus half the edge vector.
    Vector2 GetEdgeMidPoint(int index) const
    {
        Vector2 out;
        GetEdgetMidPointRef(index, out);
        return out;
    }
    /// GetEdgeMidPoint written into out (the name is spelt as it always was).
    void GetEdgetMidPointRef(int index, Vector2& out) const
    {
        const Vector2& a = (*this)[index];
        const Vector2& b = (*this)[NextIndex(index)];
        const float x = a.X + (b.X - a.X) * 0.5f;
        const float y = a.Y + (b.Y - a.Y) * 0.5f;
        out.X = x;
        out.Y = y;
    }

    /// Unit vector along (-ey, ex) of edge index; outward for a counter-clockwise polygon.
    /// A zero-length edge gives a non-finite normal.
    Vector2 GetEdgeNormal(int index) const
    {
        Vector2 out;
        GetEdgeNormalRef(index, out);
        return out;
    }
    /// GetEdgeNormal written into out.
    void GetEdgeNormalRef(int index, Vector2& out) const
    {
        Vector2 edge;
        GetEdgeRef(index, edge);
        Vector2 normal(-edge.Y, edge.X);
        normal.Normalize();
        out = normal;
    }

    /// Sum of the normals of edge index and edge PreviousIndex(index), normalised.
    Vector2 GetVertexNormal(int index) const
    {
        Vector2 out;
        GetVertexNormalRef(index, out);
        return out;
    }
    /// GetVertexNormal written into out.
    void GetVertexNormalRef(int index, Vector2& out) const
    {
        Vector2 n1;
        Vector2 n2;
        GetEdgeNormalRef(index, n1);
        GetEdgeNormalRef(PreviousIndex(index), n2);
        n1.Add(n2);
        n1.Normalize();
        out = n1;
    }

    /// Length of the shortest edge, closing edge included; MathHelper::MaxValueF when empty.
    float GetShortestEdge() const;
    /// Inserts evenly spaced points into every edge longer than maxEdgeLength. Refuses, before
    /// anything changes, a length that is not positive and a result of more than MaxVertices.
    void SubDivideEdges(float maxEdgeLength);
    /// Reverses the list when its signed area is positive.
    void ForceCounterClockWiseOrder();
    /// The polygon's area (the absolute value of its signed area), square pixels.
    float GetArea() const;
    /// Whether the polygon has a centroid: a finite area above 0 (so not empty, not one or two
    /// points, not collinear, not a bow tie whose halves cancel) and a finite centroid.
    bool EnclosesArea() const;
    /// The area centroid, the same in either order (GetCentroidByArea of GetArea).
    Vector2 GetCentroid() const;
    /// Area centroid computed in counter-clockwise order, divided by the caller's area.
    /// Leaves the list unchanged.
    Vector2 GetCentroidByArea(float area) const;
    /// Polar moment of inertia about the centroid for a mass of 1.
    /// Throws TEngineError("vertexes invalid to calculate moment of inertia") on an empty list.
    float GetMomentOfInertia() const;
    /// Smallest and largest dot product of axis with a vertex. An empty list gives 0 and 0.
    void ProjectToAxis(const Vector2& axis, float& min, float& max) const
    {
        const int count = Count();
        if (count == 0) {
            min = 0.0f;
            max = 0.0f;
            return;
        }
        const Vector2* v = _Read().data();
        float lo = Vector2::Dot(axis, v[0]);
        float hi = lo;
        for (int i = 0; i < count; ++i) {
            const float d = Vector2::Dot(axis, v[i]);
            if (d < lo) {
                lo = d;
            } else if (d > hi) {
                hi = d;
            }
        }
        min = lo;
        max = hi;
    }
    /// Adds v to every vertex, in place.
    void Translate(const Vector2& v);
    /// The vertices' text forms separated by single blanks; "" when empty.
    std::string ToString() const override;

private:
    // The vertices, contiguous; null while the list is empty and holds no array. Other lists may
    // hold the same array: read it through _Read, change it only through _Write.
    std::shared_ptr<std::vector<Vector2>> _vecArray;
    uint32_t _version = 0;
    static inline const std::vector<Vector2> s_noVertices{};

    const std::vector<Vector2>& _Read() const { return _vecArray ? *_vecArray : s_noVertices; }
    // The array to change: this list's own, copied first when another list shares it.
    std::vector<Vector2>& _Write()
    {
        if (_vecArray == nullptr || _vecArray.use_count() > 1) {
            _MakeOwn();
        }
        return *_vecArray;
    }
    void _MakeOwn();
    // Half the shoelace sum of x_i * y_n - y_i * x_n.
    float _GetSignedArea() const;

    // The area-centroid sums, walking the vertices backwards when `reversed` is set.
    Vector2 _CentroidSums(bool reversed) const;
};

}  // namespace velmoor
