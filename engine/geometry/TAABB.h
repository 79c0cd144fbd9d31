#pragma once

#include <memory>
#include <string>

#include "engine/geometry/TVertices.h"
#include "engine/math/TObject.h"
#include "engine/math/Vector2.h"

namespace velmoor {

/// Axis-aligned bounding box given by its minimum and maximum corners. A copyable value-like
/// object: geometries hold one by value and refit it every step.
class TAABB : public TObject {
    // The narrow phase tests four points at once as Contains does, with the same bounds.
    friend struct TVertexBoxFilter;

public:
    /// The minimum corner (smallest x and y), pixels.
    Vector2 GetMin() const { return _min; }
    /// The maximum corner (largest x and y), pixels.
    Vector2 GetMax() const { return _max; }
    /// Sets the minimum corner.
    void SetMin(const Vector2& min) { _min = min; }
    /// Sets the maximum corner.
    void SetMax(const Vector2& max) { _max = max; }
    /// max.X − min.X.
    float GetWidth() const { return _max.X - _min.X; }
    /// max.Y − min.Y.
    float GetHeight() const { return _max.Y - _min.Y; }
    /// The four corners, counter-clockwise: (min, min), (min, max), (max, max), (max, min).
    std::shared_ptr<TVertices> GetVertices() const;
    /// The middle of the box.
    Vector2 GetCenter() const
    {
        return Vector2(_min.X + (_max.X - _min.X) / 2.0f, _min.Y + (_max.Y - _min.Y) / 2.0f);
    }
    /// The smaller of width and height.
    float GetShortestSide() const
    {
        const float width = GetWidth();
        const float height = GetHeight();
        return width < height ? width : height;
    }

    /// A box with the given corners (not checked: min is expected below max).
    static TAABB Create(const Vector2& min, const Vector2& max)
    {
        TAABB box;
        box._min = min;
        box._max = max;
        return box;
    }
    /// A box with the other box's corners and the initial margin.
    static TAABB CreateFromAABB(const TAABB& other) { return Create(other._min, other._max); }
    /// The smallest box around the vertices; an empty list gives the box (0, 0)–(0, 0).
    static TAABB CreateFromVertices(const TVertices& vertices)
    {
        TAABB box;
        box.Update(vertices);
        return box;
    }

    /// Refits the box to the list. An empty list leaves the box as it was.
    void Update(const TVertices& vertices)
    {
        const int count = vertices.Count();
        if (count == 0) {
            return;
        }
        const Vector2* v = vertices.GetVertices().data();
        float minX = v[0].X;
        float minY = v[0].Y;
        float maxX = minX;
        float maxY = minY;
        for (int i = 0; i < count; ++i) {
            const float x = v[i].X;
            const float y = v[i].Y;
            if (x < minX) minX = x;
            if (x > maxX) maxX = x;
            if (y < minY) minY = y;
            if (y > maxY) maxY = y;
        }
        _min.X = minX;
        _min.Y = minY;
        _max.X = maxX;
        _max.Y = maxY;
    }

    /// True when the point lies inside by more than _epsilon on every side.
    bool Contains(const Vector2& point) const
    {
        return point.X > _min.X + _epsilon && point.X < _max.X - _epsilon && point.Y > _min.Y + _epsilon &&
               point.Y < _max.Y - _epsilon;
    }

    /// True when the boxes overlap or touch; boxes sharing only an edge or a corner intersect.
    static bool Intersect(const TAABB& a, const TAABB& b)
    {
        if (a._min.X > b._max.X || b._min.X > a._max.X || a._min.Y > b._max.Y || b._min.Y > a._max.Y) {
            return false;
        }
        return true;
    }

    /// The text form "min: {X: … Y: …} || max: {X: … Y: …}".
    std::string ToString() const override { return "min: " + _min.ToString() + " || max: " + _max.ToString(); }

private:
    float _epsilon = 1e-5f;  // margin used by Contains
    Vector2 _min, _max;
};

}  // namespace velmoor
