#pragma once

#include <cstddef>

#include "engine/math/TMatrix.h"
#include "engine/math/Vector2.h"

namespace velmoor {

// Transforms a polygon's vertices by a matrix and bounds the result, with exactly the results of
// Vector2::TransformRef per vertex and of the scalar refit (start from the first vertex, take a
// value when it is strictly smaller or larger), NaN and signed zeros included. With SSE2, two
// vertices go through the same operations per lane at a time.
class TVertexTransform {
public:
    struct Bounds {
        float minX, minY, maxX, maxY;
    };
    // count > 0. The box goes out through memory in one piece: returned in registers, its halves
    // were put back together through the stack by the caller, a load that waited on two stores.
    static void TransformAndBound(const Vector2* local, Vector2* world, size_t count, const TMatrix& m, Bounds& box);

private:
    // The scalar refit of vertices already transformed, starting from `first` (the first vertex
    // as first transformed: a world list that is the local list itself sees it transformed twice).
    static Bounds _Bound(const Vector2* world, size_t count, const Vector2& first);
};

}  // namespace velmoor
