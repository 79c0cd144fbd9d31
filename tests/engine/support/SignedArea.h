#pragma once

#include "engine/geometry/TVertices.h"

namespace velmoor::test {

// Half the shoelace sum of x_i * y_n - y_i * x_n: negative for the engine's counter-clockwise
// (y-down) order.
inline float SignedArea(const TVertices& vertices)
{
    const int count = vertices.Count();
    float sum = 0.0f;
    for (int i = 0; i < count; ++i) {
        const Vector2& a = vertices[i];
        const Vector2& b = vertices[(i + 1) % count];
        sum += a.X * b.Y - a.Y * b.X;
    }
    return sum / 2.0f;
}

}  // namespace velmoor::test
