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

TVertexTransform::Bounds TVertexTransform::TransformAndBound(const Vector2* local, Vector2* world, size_t count,
                                                             const TMatrix& m)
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
    alignas(16) float lows[4];
    alignas(16) float highs[4];
    _mm_store_ps(lows, low);
    _mm_store_ps(highs, high);
    // The two lanes of each coordinate hold the extremes of the even and the odd vertices (equal
    // to the first vertex's value where it is NaN), so their extreme is the scalar one ...
    Bounds b{lows[2] < lows[0] ? lows[2] : lows[0], lows[3] < lows[1] ? lows[3] : lows[1],
             highs[2] > highs[0] ? highs[2] : highs[0], highs[3] > highs[1] ? highs[3] : highs[1]};
    // ... except which zero it is: the scalar refit keeps the first of -0 and +0 it meets.
    if (b.minX == 0.0f || b.minY == 0.0f || b.maxX == 0.0f || b.maxY == 0.0f) {
        return _Bound(world, count, first);
    }
    return b;
#else
    Vector2::TransformRef(local[0], m, world[0]);
    const Vector2 first = world[0];
    for (size_t i = 0; i < count; ++i) {
        Vector2::TransformRef(local[i], m, world[i]);
    }
    return _Bound(world, count, first);
#endif
}

}  // namespace velmoor
