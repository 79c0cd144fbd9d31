#include "engine/math/internal/TVertexTransform.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velmoor {

static_assert(sizeof(Vector2) == 2 * sizeof(float), "vertices are read as pairs of floats");

TVertexTransform::Bounds TVertexTransform::_Bound(const Vector2* world, size_t count, const Vector2& first)
{
    Bounds b{first.X, first.Y, first.X, first.Y};
    for (size_t i = 0; i < count; ++i) {
        const Vector2& v = world[i];
        if (v.X < b.minX) b.minX = v.X;
        if (v.X > b.maxX) b.maxX = v.X;
        if (v.Y < b.minY) b.minY = v.Y;
        if (v.Y > b.maxY) b.maxY = v.Y;
    }
    return b;
}

void TVertexTransform::TransformAndBound(const Vector2* local, Vector2* world, size_t count, const TMatrix& m,
                                         Bounds& box)
{
#if defined(__SSE2__)
    // Lanes hold x, y, x, y of two vertices: x' = (x M11 + y M21) + M41, y' = (x M12 + y M22) + M42.
    const __m128 m1 = _mm_setr_ps(m.M11, m.M12, m.M11, m.M12);
    const __m128 m2 = _mm_setr_ps(m.M21, m.M22, m.M21, m.M22);
    const __m128 t = _mm_setr_ps(m.M41, m.M42, m.M41, m.M42);
    const float* in = &local[0].X;
    float* out = &world[0].X;
    Vector2::TransformRef(local[0], m, world[0]);
    const Vector2 first = world[0];
    // Every lane starts from the first vertex, as the scalar refit does; min(v, low) keeps low
    // unless v < low, and max(v, high) keeps high unless v > high, NaN included.
    __m128 low = _mm_setr_ps(first.X, first.Y, first.X, first.Y);
    __m128 high = low;
    size_t i = 0;
    for (; i + 2 <= count; i += 2) {
        const __m128 v = _mm_loadu_ps(in + 2 * i);
        const __m128 xs = _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 2, 0, 0));
        const __m128 ys = _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 3, 1, 1));
        const __m128 r = _mm_add_ps(_mm_add_ps(_mm_mul_ps(xs, m1), _mm_mul_ps(ys, m2)), t);
        _mm_storeu_ps(out + 2 * i, r);
        low = _mm_min_ps(r, low);
        high = _mm_max_ps(r, high);
    }
    if (i < count) {
        Vector2::TransformRef(local[i], m, world[i]);
        const __m128 r = _mm_setr_ps(world[i].X, world[i].Y, world[i].X, world[i].Y);
        low = _mm_min_ps(r, low);
        high = _mm_max_ps(r, high);
    }
    // The two lanes of each coordinate hold the extremes of the even and the odd vertices (equal
    // to the first vertex's value where it is NaN), so their extreme is the scalar one: lane 0 of
    // min(upper, lower) is upper < lower ? upper : lower, and the same for max ...
    const __m128 lowPair = _mm_min_ps(_mm_movehl_ps(low, low), low);
    const __m128 highPair = _mm_max_ps(_mm_movehl_ps(high, high), high);
    const __m128 b = _mm_movelh_ps(lowPair, highPair);  // minX, minY, maxX, maxY
    // ... except which zero it is: the scalar refit keeps the first of -0 and +0 it meets.
    if (_mm_movemask_ps(_mm_cmpeq_ps(b, _mm_setzero_ps())) != 0) {
        box = _Bound(world, count, first);
        return;
    }
    static_assert(sizeof(Bounds) == 4 * sizeof(float), "the box is stored as four floats");
    _mm_storeu_ps(&box.minX, b);
#else
    Vector2::TransformRef(local[0], m, world[0]);
    const Vector2 first = world[0];
    for (size_t i = 0; i < count; ++i) {
        Vector2::TransformRef(local[i], m, world[i]);
    }
    box = _Bound(world, count, first);
#endif
}

}  // namespace velmoor
