#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/geometry/TAABB.h"
#include "engine/math/TMatrix.h"
#include "engine/math/Vector2.h"

#if defined(__SSE2__) && !defined(VELMOOR_NO_SIMD)
#include <emmintrin.h>
#endif

namespace velmoor {

// The narrow phase's first question for a vertex: does it land in the other geometry's grid box
// at all? Most do not. This answers it for four vertices at once: bit i of the result is set
// exactly when vertex i, taken into the grid's frame, passes TAABB::Contains (the same bounds,
// computed as Contains computes them, and the same strict comparisons), so the lookups of the
// vertices whose bit is set need not test the box again. The transform is TransformRef's
// arithmetic, lane by lane. Without SSE2 every bit is set, and kExact tells the caller to test.
struct TVertexBoxFilter {
#if defined(__SSE2__) && !defined(VELMOOR_NO_SIMD)
    static constexpr bool kExact = true;
#else
    static constexpr bool kExact = false;
#endif

    TVertexBoxFilter(const TMatrix& toLocal, const TAABB& box)
    {
#if defined(__SSE2__) && !defined(VELMOOR_NO_SIMD)
        _m11 = _mm_set1_ps(toLocal.M11), _m21 = _mm_set1_ps(toLocal.M21), _m41 = _mm_set1_ps(toLocal.M41);
        _m12 = _mm_set1_ps(toLocal.M12), _m22 = _mm_set1_ps(toLocal.M22), _m42 = _mm_set1_ps(toLocal.M42);
        _lowX = _mm_set1_ps(box._min.X + box._epsilon), _lowY = _mm_set1_ps(box._min.Y + box._epsilon);
        _highX = _mm_set1_ps(box._max.X - box._epsilon), _highY = _mm_set1_ps(box._max.Y - box._epsilon);
#else
        (void)toLocal;
        (void)box;
#endif
    }

    // vertices[0 .. 3] must exist. The four vertices in the grid's frame (TransformRef's bits) go
    // to local[0 .. 3] when a bit is set, so that their lookups need not transform them again.
    uint32_t FourInBox(const Vector2* vertices, const TMatrix& toLocal, Vector2* local) const
    {
#if defined(__SSE2__) && !defined(VELMOOR_NO_SIMD)
        (void)toLocal;
        __m128 lx, ly;
        const uint32_t mask = _InBox(vertices, lx, ly);
        if (mask != 0) {
            _mm_storeu_ps(&local[0].X, _mm_unpacklo_ps(lx, ly));
            _mm_storeu_ps(&local[2].X, _mm_unpackhi_ps(lx, ly));
        }
        return mask;
#else
        for (int i = 0; i < 4; ++i) {
            Vector2::TransformRef(vertices[i], toLocal, local[i]);
        }
        return 0xfu;
#endif
    }

private:
#if defined(__SSE2__) && !defined(VELMOOR_NO_SIMD)
    uint32_t _InBox(const Vector2* vertices, __m128& lx, __m128& ly) const
    {
        static_assert(sizeof(Vector2) == 2 * sizeof(float), "vertices are packed pairs of floats");
        const float* p = &vertices[0].X;
        const __m128 first = _mm_loadu_ps(p), second = _mm_loadu_ps(p + 4);
        const __m128 x = _mm_shuffle_ps(first, second, _MM_SHUFFLE(2, 0, 2, 0));
        const __m128 y = _mm_shuffle_ps(first, second, _MM_SHUFFLE(3, 1, 3, 1));
        lx = _mm_add_ps(_mm_add_ps(_mm_mul_ps(x, _m11), _mm_mul_ps(y, _m21)), _m41);
        ly = _mm_add_ps(_mm_add_ps(_mm_mul_ps(x, _m12), _mm_mul_ps(y, _m22)), _m42);
        const __m128 inX = _mm_and_ps(_mm_cmpgt_ps(lx, _lowX), _mm_cmplt_ps(lx, _highX));
        const __m128 inY = _mm_and_ps(_mm_cmpgt_ps(ly, _lowY), _mm_cmplt_ps(ly, _highY));
        return static_cast<uint32_t>(_mm_movemask_ps(_mm_and_ps(inX, inY)));
    }
#endif

#if defined(__SSE2__) && !defined(VELMOOR_NO_SIMD)
    __m128 _m11, _m21, _m41, _m12, _m22, _m42;
    __m128 _lowX, _lowY, _highX, _highY;
#endif
};

}  // namespace velmoor
