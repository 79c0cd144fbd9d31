#pragma once

#include "engine/math/MathHelper.h"
#include "engine/math/TObject.h"
#include "engine/math/Vector2.h"

namespace velmoor {

/// The part of an outline nearest to a point: a position, the outward normal there and the
/// distance (negative inside where a signed value is stored). A value-like object.
class TFeature : public TObject {
public:
    /// The position of the feature, pixels.
    Vector2 Position, Normal;
    /// \var Normal
    /// The outward unit normal of the outline at the feature.

    /// The signed distance of the point from the outline (negative inside), pixels.
    float Distance = 0;

    /// A feature at position with normal (0, 0) and the start distance of a nearest search.
    static TFeature Create(const Vector2& position)
    {
        TFeature feature;
        feature.Position = position;
        feature.Distance = MathHelper::MaxValueF;
        return feature;
    }
    /// A feature with the given position, normal and distance.
    static TFeature Create2(const Vector2& position, const Vector2& normal, float distance)
    {
        TFeature feature;
        feature.Init(position, normal, distance);
        return feature;
    }

    /// Sets position, normal and distance to zero.
    void Reset()
    {
        Position.SetParts(0.0f, 0.0f);
        Normal.SetParts(0.0f, 0.0f);
        Distance = 0.0f;
    }
    /// Sets position, normal and distance.
    void Init(const Vector2& position, const Vector2& normal, float distance)
    {
        Position.Set(position);
        Normal.Set(normal);
        Distance = distance;
    }
};

}  // namespace velmoor
