#include "engine/collision/internal/TBatchedContactSolver.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/collision/TArbiterList.h"
#include "engine/collision/internal/TSolverStorage.h"
#include "engine/dynamics/TGeom.h"
#include "engine/math/internal/Prefetch.h"

#if defined(__SSE2__) && !defined(VELMOOR_NO_SIMD)
#include <emmintrin.h>
#define VELMOOR_BATCHED_SSE2 1
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
// Groups of eight lanes also have a 256-bit form, chosen at run time where the processor has AVX.
#include <immintrin.h>
#define VELMOOR_BATCHED_AVX 1
#define VELMOOR_TARGET_AVX __attribute__((target("avx")))
#endif
#endif

namespace velmoor {

namespace {

// Four lanes of floats. The SSE2 and the plain forms do the same IEEE operations lane by lane
// (no fused multiply-add, Max and Min as MathHelper's a > b ? a : b and a < b ? a : b), so both
// give the same bits.
#if VELMOOR_BATCHED_SSE2
struct F4 {
    __m128 v;
};
inline F4 Load(const float* p) { return {_mm_load_ps(p)}; }
inline void Store(float* p, F4 a) { _mm_store_ps(p, a.v); }
inline F4 Zero() { return {_mm_setzero_ps()}; }
inline F4 operator+(F4 a, F4 b) { return {_mm_add_ps(a.v, b.v)}; }
inline F4 operator-(F4 a, F4 b) { return {_mm_sub_ps(a.v, b.v)}; }
inline F4 operator*(F4 a, F4 b) { return {_mm_mul_ps(a.v, b.v)}; }
inline F4 operator-(F4 a) { return {_mm_xor_ps(a.v, _mm_set1_ps(-0.0f))}; }
inline F4 Max(F4 a, F4 b) { return {_mm_max_ps(a.v, b.v)}; }
inline F4 Min(F4 a, F4 b) { return {_mm_min_ps(a.v, b.v)}; }
inline F4 Splat(float x) { return {_mm_set1_ps(x)}; }
inline F4 Reciprocal(F4 a) { return {_mm_div_ps(_mm_set1_ps(1.0f), a.v)}; }
// A mask of the lanes where x or y is not zero; Select takes a where the mask is set, else b.
inline F4 NonZero(F4 x, F4 y)
{
    const __m128 zero = _mm_setzero_ps();
    return {_mm_or_ps(_mm_cmpneq_ps(x.v, zero), _mm_cmpneq_ps(y.v, zero))};
}
inline F4 Select(F4 mask, F4 a, F4 b) { return {_mm_or_ps(_mm_and_ps(mask.v, a.v), _mm_andnot_ps(mask.v, b.v))}; }

// Three rows (x, y, w) of one quad of four bodies' records (quad 0: the velocities, 1: the bias
// velocities), and back; the fourth float of a record's quad is scratch.
inline void Gather(const float* records, const int32_t* slots, F4& x, F4& y, F4& w)
{
    const __m128 r0 = _mm_load_ps(records + 8 * slots[0]);
    const __m128 r1 = _mm_load_ps(records + 8 * slots[1]);
    const __m128 r2 = _mm_load_ps(records + 8 * slots[2]);
    const __m128 r3 = _mm_load_ps(records + 8 * slots[3]);
    const __m128 t0 = _mm_unpacklo_ps(r0, r1);
    const __m128 t1 = _mm_unpacklo_ps(r2, r3);
    const __m128 t2 = _mm_unpackhi_ps(r0, r1);
    const __m128 t3 = _mm_unpackhi_ps(r2, r3);
    x.v = _mm_movelh_ps(t0, t1);
    y.v = _mm_movehl_ps(t1, t0);
    w.v = _mm_movelh_ps(t2, t3);
}

inline void Scatter(float* records, const int32_t* slots, F4 x, F4 y, F4 w)
{
    const __m128 t0 = _mm_unpacklo_ps(x.v, y.v);
    const __m128 t1 = _mm_unpackhi_ps(x.v, y.v);
    const __m128 t2 = _mm_unpacklo_ps(w.v, w.v);
    const __m128 t3 = _mm_unpackhi_ps(w.v, w.v);
    // Lane order: where two lanes write one slot (only ever the sink), the last one stays.
    _mm_store_ps(records + 8 * slots[0], _mm_movelh_ps(t0, t2));
    _mm_store_ps(records + 8 * slots[1], _mm_movehl_ps(t2, t0));
    _mm_store_ps(records + 8 * slots[2], _mm_movelh_ps(t1, t3));
    _mm_store_ps(records + 8 * slots[3], _mm_movehl_ps(t3, t1));
}
#else
struct F4 {
    float v[4];
};
template <typename Op>
inline F4 Map(F4 a, F4 b, Op op)
{
    F4 r;
    for (int i = 0; i < 4; ++i) r.v[i] = op(a.v[i], b.v[i]);
    return r;
}
inline F4 Load(const float* p)
{
    F4 r;
    std::memcpy(r.v, p, sizeof r.v);
    return r;
}
inline void Store(float* p, F4 a) { std::memcpy(p, a.v, sizeof a.v); }
inline F4 Zero() { return F4{{0.0f, 0.0f, 0.0f, 0.0f}}; }
inline F4 operator+(F4 a, F4 b) { return Map(a, b, [](float x, float y) { return x + y; }); }
inline F4 operator-(F4 a, F4 b) { return Map(a, b, [](float x, float y) { return x - y; }); }
inline F4 operator*(F4 a, F4 b) { return Map(a, b, [](float x, float y) { return x * y; }); }
inline F4 operator-(F4 a) { return Map(a, a, [](float x, float) { return -x; }); }
inline F4 Max(F4 a, F4 b) { return Map(a, b, [](float x, float y) { return x > y ? x : y; }); }
inline F4 Min(F4 a, F4 b) { return Map(a, b, [](float x, float y) { return x < y ? x : y; }); }
inline F4 Splat(float x) { return F4{{x, x, x, x}}; }
inline F4 Reciprocal(F4 a) { return Map(a, a, [](float x, float) { return 1.0f / x; }); }
inline F4 NonZero(F4 x, F4 y)
{
    return Map(x, y, [](float p, float q) { return p != 0.0f || q != 0.0f ? 1.0f : 0.0f; });
}
inline F4 Select(F4 mask, F4 a, F4 b)
{
    F4 r;
    for (int i = 0; i < 4; ++i) r.v[i] = mask.v[i] != 0.0f ? a.v[i] : b.v[i];
    return r;
}

inline void Gather(const float* records, const int32_t* slots, F4& x, F4& y, F4& w)
{
    for (int lane = 0; lane < 4; ++lane) {
        const float* record = records + 8 * slots[lane];
        x.v[lane] = record[0];
        y.v[lane] = record[1];
        w.v[lane] = record[2];
    }
}

inline void Scatter(float* records, const int32_t* slots, F4 x, F4 y, F4 w)
{
    for (int lane = 0; lane < 4; ++lane) {
        float* record = records + 8 * slots[lane];
        record[0] = x.v[lane];
        record[1] = y.v[lane];
        record[2] = w.v[lane];
        record[3] = w.v[lane];
    }
}
#endif

#if VELMOOR_BATCHED_AVX
// Eight lanes of floats: the same operations as F4's (add, subtract, multiply, divide, the sign
// flip, max and min, no fused multiply-add), so every lane gets the same bits as in a quad.
struct F8 {
    __m256 v;
};
VELMOOR_TARGET_AVX inline F8 Load8(const float* p) { return {_mm256_load_ps(p)}; }
VELMOOR_TARGET_AVX inline void Store8(float* p, F8 a) { _mm256_store_ps(p, a.v); }
VELMOOR_TARGET_AVX inline F8 operator+(F8 a, F8 b) { return {_mm256_add_ps(a.v, b.v)}; }
VELMOOR_TARGET_AVX inline F8 operator-(F8 a, F8 b) { return {_mm256_sub_ps(a.v, b.v)}; }
VELMOOR_TARGET_AVX inline F8 operator*(F8 a, F8 b) { return {_mm256_mul_ps(a.v, b.v)}; }
VELMOOR_TARGET_AVX inline F8 operator-(F8 a) { return {_mm256_xor_ps(a.v, _mm256_set1_ps(-0.0f))}; }
VELMOOR_TARGET_AVX inline F8 Max(F8 a, F8 b) { return {_mm256_max_ps(a.v, b.v)}; }
VELMOOR_TARGET_AVX inline F8 Min(F8 a, F8 b) { return {_mm256_min_ps(a.v, b.v)}; }
VELMOOR_TARGET_AVX inline F8 Reciprocal(F8 a) { return {_mm256_div_ps(_mm256_set1_ps(1.0f), a.v)}; }
VELMOOR_TARGET_AVX inline F8 NonZero(F8 x, F8 y)
{
    const __m256 zero = _mm256_setzero_ps();  // _CMP_NEQ_UQ is what _mm_cmpneq_ps compares
    return {_mm256_or_ps(_mm256_cmp_ps(x.v, zero, _CMP_NEQ_UQ), _mm256_cmp_ps(y.v, zero, _CMP_NEQ_UQ))};
}
VELMOOR_TARGET_AVX inline F8 Select(F8 mask, F8 a, F8 b)
{
    return {_mm256_or_ps(_mm256_and_ps(mask.v, a.v), _mm256_andnot_ps(mask.v, b.v))};
}

// As Gather and Scatter, for eight bodies: lanes 0-3 in the low half, 4-7 in the high half.
VELMOOR_TARGET_AVX inline __m256 LoadLanes(const float* records, const int32_t* slots, int lane)
{
    return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_load_ps(records + 8 * slots[lane])),
                                _mm_load_ps(records + 8 * slots[lane + 4]), 1);
}

VELMOOR_TARGET_AVX inline void Gather8(const float* records, const int32_t* slots, F8& x, F8& y, F8& w)
{
    const __m256 r0 = LoadLanes(records, slots, 0), r1 = LoadLanes(records, slots, 1);
    const __m256 r2 = LoadLanes(records, slots, 2), r3 = LoadLanes(records, slots, 3);
    const __m256 t0 = _mm256_unpacklo_ps(r0, r1);
    const __m256 t1 = _mm256_unpacklo_ps(r2, r3);
    const __m256 t2 = _mm256_unpackhi_ps(r0, r1);
    const __m256 t3 = _mm256_unpackhi_ps(r2, r3);
    x.v = _mm256_shuffle_ps(t0, t1, _MM_SHUFFLE(1, 0, 1, 0));
    y.v = _mm256_shuffle_ps(t0, t1, _MM_SHUFFLE(3, 2, 3, 2));
    w.v = _mm256_shuffle_ps(t2, t3, _MM_SHUFFLE(1, 0, 1, 0));
}

VELMOOR_TARGET_AVX inline void Scatter8(float* records, const int32_t* slots, F8 x, F8 y, F8 w)
{
    const __m256 t0 = _mm256_unpacklo_ps(x.v, y.v);
    const __m256 t1 = _mm256_unpackhi_ps(x.v, y.v);
    const __m256 t2 = _mm256_unpacklo_ps(w.v, w.v);
    const __m256 t3 = _mm256_unpackhi_ps(w.v, w.v);
    const __m256 r[4] = {_mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(1, 0, 1, 0)),
                         _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(3, 2, 3, 2)),
                         _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(1, 0, 1, 0)),
                         _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(3, 2, 3, 2))};
    // Lane order: where two lanes write one slot (only ever the sink), the last one stays.
    for (int lane = 0; lane < 4; ++lane) {
        _mm_store_ps(records + 8 * slots[lane], _mm256_castps256_ps128(r[lane]));
    }
    for (int lane = 0; lane < 4; ++lane) {
        _mm_store_ps(records + 8 * slots[lane + 4], _mm256_extractf128_ps(r[lane], 1));
    }
}

bool ProcessorHasAvx()
{
    static const bool has = __builtin_cpu_supports("avx");
    return has;
}
#endif
}  // namespace

// One group's iteration: every point of every lane with the contact model of
// TContactImpulse::Solve (normal, bias, friction). The relative speed along a direction d is
// written v.d + w (r x d) with the cross products of the fill, and an impulse's turn as
// lambda (r x d) times the inverse inertia. The bias rows touch only the bias velocities, which
// the other rows never read, so they run as a pass of their own after the velocity rows of all
// points. The quads share no body that changes: their rows alternate, two chains of dependent
// operations side by side that the processor overlaps. An empty lane or point has zero normal,
// cross products and masses and moves nothing.
template <int Quads>
void TBatchedContactSolver::_SolveGroup(TLaneBody* bodies, const TGroup& group, TPointBlock* blocks)
{
    float* velocities = bodies[0].v;
    float* biasVelocities = bodies[0].vb;
    const F4 zero = Zero();
    const int pointCount = group.pointCount;
    {
        F4 ax[Quads], ay[Quads], aw[Quads], bx[Quads], by[Quads], bw[Quads];
        for (int q = 0; q < Quads; ++q) {
            Gather(velocities, group.readA + kLanes * q, ax[q], ay[q], aw[q]);
            Gather(velocities, group.readB + kLanes * q, bx[q], by[q], bw[q]);
        }
        for (int p = 0; p < pointCount; ++p) {
            for (int q = 0; q < Quads; ++q) {
                // Normal impulse, accumulated and kept non-negative.
                TPointBlock& k = blocks[p];
                const F4 nx = Load(k.nx + kLanes * q), ny = Load(k.ny + kLanes * q);
                const F4 rn1 = Load(k.rn1 + kLanes * q), rn2 = Load(k.rn2 + kLanes * q);
                const F4 dvx = bx[q] - ax[q], dvy = by[q] - ay[q];
                const F4 vn = (dvx * nx + dvy * ny) + (bw[q] * rn2 - aw[q] * rn1);
                F4 dPn = Load(k.massNormal + kLanes * q) * -(vn + Load(k.bounce + kLanes * q));
                const F4 pn0 = Load(k.normalImpulse + kLanes * q);
                const F4 pn = Max(pn0 + dPn, zero);
                Store(k.normalImpulse + kLanes * q, pn);
                dPn = pn - pn0;
                const F4 px = nx * dPn, py = ny * dPn;
                const F4 imB = Load(group.imB + kLanes * q), imA = Load(group.imA + kLanes * q);
                bx[q] = bx[q] + px * imB;
                by[q] = by[q] + py * imB;
                bw[q] = bw[q] + (rn2 * dPn) * Load(group.iiB + kLanes * q);
                ax[q] = ax[q] - px * imA;
                ay[q] = ay[q] - py * imA;
                aw[q] = aw[q] - (rn1 * dPn) * Load(group.iiA + kLanes * q);
            }
            for (int q = 0; q < Quads; ++q) {
                // Friction, bounded by the accumulated normal impulse; the tangent is (ny, -nx).
                TPointBlock& k = blocks[p];
                const F4 nx = Load(k.nx + kLanes * q), ny = Load(k.ny + kLanes * q);
                const F4 rt1 = Load(k.rt1 + kLanes * q), rt2 = Load(k.rt2 + kLanes * q);
                const F4 dvx = bx[q] - ax[q], dvy = by[q] - ay[q];
                const F4 vt = (dvx * ny - dvy * nx) + (bw[q] * rt2 - aw[q] * rt1);
                const F4 maxPt = Load(group.friction + kLanes * q) * Load(k.normalImpulse + kLanes * q);
                const F4 pt0 = Load(k.tangentImpulse + kLanes * q);
                const F4 pt = Max(-maxPt, Min(pt0 + Load(k.massTangent + kLanes * q) * -vt, maxPt));
                Store(k.tangentImpulse + kLanes * q, pt);
                const F4 dPt = pt - pt0;
                const F4 px = ny * dPt, py = -(nx * dPt);
                const F4 imB = Load(group.imB + kLanes * q), imA = Load(group.imA + kLanes * q);
                bx[q] = bx[q] + px * imB;
                by[q] = by[q] + py * imB;
                bw[q] = bw[q] + (rt2 * dPt) * Load(group.iiB + kLanes * q);
                ax[q] = ax[q] - px * imA;
                ay[q] = ay[q] - py * imA;
                aw[q] = aw[q] - (rt1 * dPt) * Load(group.iiA + kLanes * q);
            }
        }
        for (int q = 0; q < Quads; ++q) {
            Scatter(velocities, group.writeA + kLanes * q, ax[q], ay[q], aw[q]);
            Scatter(velocities, group.writeB + kLanes * q, bx[q], by[q], bw[q]);
        }
    }
    {
        F4 ax[Quads], ay[Quads], aw[Quads], bx[Quads], by[Quads], bw[Quads];
        for (int q = 0; q < Quads; ++q) {
            Gather(biasVelocities, group.readA + kLanes * q, ax[q], ay[q], aw[q]);
            Gather(biasVelocities, group.readB + kLanes * q, bx[q], by[q], bw[q]);
        }
        for (int p = 0; p < pointCount; ++p) {
            for (int q = 0; q < Quads; ++q) {
                // Bias impulse, on the bias velocities only.
                TPointBlock& k = blocks[p];
                const F4 nx = Load(k.nx + kLanes * q), ny = Load(k.ny + kLanes * q);
                const F4 rn1 = Load(k.rn1 + kLanes * q), rn2 = Load(k.rn2 + kLanes * q);
                const F4 dvx = bx[q] - ax[q], dvy = by[q] - ay[q];
                const F4 vn = (dvx * nx + dvy * ny) + (bw[q] * rn2 - aw[q] * rn1);
                F4 dP = Load(k.massNormal + kLanes * q) * (Load(k.bias + kLanes * q) - vn);
                const F4 p0 = Load(k.normalImpulseBias + kLanes * q);
                const F4 pb = Max(p0 + dP, zero);
                Store(k.normalImpulseBias + kLanes * q, pb);
                dP = pb - p0;
                const F4 px = nx * dP, py = ny * dP;
                const F4 imB = Load(group.imB + kLanes * q), imA = Load(group.imA + kLanes * q);
                bx[q] = bx[q] + px * imB;
                by[q] = by[q] + py * imB;
                bw[q] = bw[q] + (rn2 * dP) * Load(group.iiB + kLanes * q);
                ax[q] = ax[q] - px * imA;
                ay[q] = ay[q] - py * imA;
                aw[q] = aw[q] - (rn1 * dP) * Load(group.iiA + kLanes * q);
            }
        }
        for (int q = 0; q < Quads; ++q) {
            Scatter(biasVelocities, group.writeA + kLanes * q, ax[q], ay[q], aw[q]);
            Scatter(biasVelocities, group.writeB + kLanes * q, bx[q], by[q], bw[q]);
        }
    }
}

#if VELMOOR_BATCHED_AVX
// _SolveGroup<2> with each row of both quads in one 256-bit register: the same operations lane by
// lane, so the same bits, in half the instructions. With sixteen such registers there is room
// for the bias velocities beside the velocities, so the bias rows go between the normal and the
// friction rows of each point, the sequential solver's order: a second chain of dependent
// operations beside the first.
VELMOOR_TARGET_AVX void TBatchedContactSolver::_SolveGroupWide(TLaneBody* bodies, const TGroup& group,
                                                               TPointBlock* blocks)
{
    const F8 zero{_mm256_setzero_ps()};
    const int pointCount = group.pointCount;
    F8 ax, ay, aw, bx, by, bw;
    F8 sx, sy, sw, tx, ty, tw;  // the bias velocities of A and B
    Gather8(bodies[0].v, group.readA, ax, ay, aw);
    Gather8(bodies[0].v, group.readB, bx, by, bw);
    Gather8(bodies[0].vb, group.readA, sx, sy, sw);
    Gather8(bodies[0].vb, group.readB, tx, ty, tw);
    for (int p = 0; p < pointCount; ++p) {
        TPointBlock& k = blocks[p];
        {
            // Normal impulse, accumulated and kept non-negative.
            const F8 nx = Load8(k.nx), ny = Load8(k.ny);
            const F8 rn1 = Load8(k.rn1), rn2 = Load8(k.rn2);
            const F8 dvx = bx - ax, dvy = by - ay;
            const F8 vn = (dvx * nx + dvy * ny) + (bw * rn2 - aw * rn1);
            F8 dPn = Load8(k.massNormal) * -(vn + Load8(k.bounce));
            const F8 pn0 = Load8(k.normalImpulse);
            const F8 pn = Max(pn0 + dPn, zero);
            Store8(k.normalImpulse, pn);
            dPn = pn - pn0;
            const F8 px = nx * dPn, py = ny * dPn;
            const F8 imB = Load8(group.imB), imA = Load8(group.imA);
            bx = bx + px * imB;
            by = by + py * imB;
            bw = bw + (rn2 * dPn) * Load8(group.iiB);
            ax = ax - px * imA;
            ay = ay - py * imA;
            aw = aw - (rn1 * dPn) * Load8(group.iiA);
        }
        {
            // Bias impulse, on the bias velocities only.
            const F8 nx = Load8(k.nx), ny = Load8(k.ny);
            const F8 rn1 = Load8(k.rn1), rn2 = Load8(k.rn2);
            const F8 dvx = tx - sx, dvy = ty - sy;
            const F8 vn = (dvx * nx + dvy * ny) + (tw * rn2 - sw * rn1);
            F8 dP = Load8(k.massNormal) * (Load8(k.bias) - vn);
            const F8 p0 = Load8(k.normalImpulseBias);
            const F8 pb = Max(p0 + dP, zero);
            Store8(k.normalImpulseBias, pb);
            dP = pb - p0;
            const F8 px = nx * dP, py = ny * dP;
            const F8 imB = Load8(group.imB), imA = Load8(group.imA);
            tx = tx + px * imB;
            ty = ty + py * imB;
            tw = tw + (rn2 * dP) * Load8(group.iiB);
            sx = sx - px * imA;
            sy = sy - py * imA;
            sw = sw - (rn1 * dP) * Load8(group.iiA);
        }
        {
            // Friction, bounded by the accumulated normal impulse; the tangent is (ny, -nx).
            const F8 nx = Load8(k.nx), ny = Load8(k.ny);
            const F8 rt1 = Load8(k.rt1), rt2 = Load8(k.rt2);
            const F8 dvx = bx - ax, dvy = by - ay;
            const F8 vt = (dvx * ny - dvy * nx) + (bw * rt2 - aw * rt1);
            const F8 maxPt = Load8(group.friction) * Load8(k.normalImpulse);
            const F8 pt0 = Load8(k.tangentImpulse);
            const F8 pt = Max(-maxPt, Min(pt0 + Load8(k.massTangent) * -vt, maxPt));
            Store8(k.tangentImpulse, pt);
            const F8 dPt = pt - pt0;
            const F8 px = ny * dPt, py = -(nx * dPt);
            const F8 imB = Load8(group.imB), imA = Load8(group.imA);
            bx = bx + px * imB;
            by = by + py * imB;
            bw = bw + (rt2 * dPt) * Load8(group.iiB);
            ax = ax - px * imA;
            ay = ay - py * imA;
            aw = aw - (rt1 * dPt) * Load8(group.iiA);
        }
    }
    Scatter8(bodies[0].v, group.writeA, ax, ay, aw);
    Scatter8(bodies[0].v, group.writeB, bx, by, bw);
    Scatter8(bodies[0].vb, group.writeA, sx, sy, sw);
    Scatter8(bodies[0].vb, group.writeB, tx, ty, tw);
}
#endif

// The pre-step of a group with the sequential solver's formulas (the offsets, the masses along
// the normal and the tangent, the bias velocity from the separation, the bounce velocity, then
// the warm start), lane by lane and point after point. The fill left the contacts' positions in
// the rows of the cross products; lanes holds per lane the restitution and the bodies' positions.
// An empty lane or point (zero normal) gets zero cross products and masses.
template <int Quads>
void TBatchedContactSolver::_PrepareGroup(TLaneBody* bodies, const TGroup& group, TPointBlock* blocks,
                                          const float (*lanes)[kGroupLanes], float biasScale,
                                          float allowedPenetration)
{
    float* velocities = bodies[0].v;
    const F4 zero = Zero(), scale = Splat(biasScale), allowed = Splat(allowedPenetration);
    F4 ax[Quads], ay[Quads], aw[Quads], bx[Quads], by[Quads], bw[Quads];
    for (int q = 0; q < Quads; ++q) {
        Gather(velocities, group.readA + kLanes * q, ax[q], ay[q], aw[q]);
        Gather(velocities, group.readB + kLanes * q, bx[q], by[q], bw[q]);
    }
    const int pointCount = group.pointCount;
    for (int p = 0; p < pointCount; ++p) {
        for (int q = 0; q < Quads; ++q) {
            TPointBlock& k = blocks[p];
            const int o = kLanes * q;
            const F4 imA = Load(group.imA + o), iiA = Load(group.iiA + o);
            const F4 imB = Load(group.imB + o), iiB = Load(group.iiB + o);
            const F4 nx = Load(k.nx + o), ny = Load(k.ny + o);
            const F4 real = NonZero(nx, ny);
            // r1 and r2 as Vector2::SubtractVectorsRef, and what TContactImpulse::Prepare makes of them.
            const F4 x = Load(k.rn1 + o), y = Load(k.rn2 + o);
            const F4 r1x = x - Load(lanes[1] + o), r1y = y - Load(lanes[2] + o);
            const F4 r2x = x - Load(lanes[3] + o), r2y = y - Load(lanes[4] + o);
            // r x n and r x t, t = (ny, -nx): the speed along n and t that a turn gives. They are
            // also r.t and -(r.n), the offsets' parts along the two directions.
            const F4 rn1 = Select(real, r1x * ny - r1y * nx, zero);
            const F4 rn2 = Select(real, r2x * ny - r2y * nx, zero);
            const F4 rt1 = Select(real, -(r1x * nx + r1y * ny), zero);
            const F4 rt2 = Select(real, -(r2x * nx + r2y * ny), zero);
            Store(k.rn1 + o, rn1);
            Store(k.rn2 + o, rn2);
            Store(k.rt1 + o, rt1);
            Store(k.rt2 + o, rt2);
            const F4 rr1 = r1x * r1x + r1y * r1y, rr2 = r2x * r2x + r2y * r2y;
            // r.n is -rt and r.t is rn: kNormal = mA + mB + iA (r1.r1 - (r1.n)^2) + iB (r2.r2 - (r2.n)^2).
            const F4 mass = imA + imB;
            const F4 kNormal = (mass + iiA * (rr1 - rt1 * rt1)) + iiB * (rr2 - rt2 * rt2);
            const F4 kTangent = (mass + iiA * (rr1 - rn1 * rn1)) + iiB * (rr2 - rn2 * rn2);
            Store(k.massNormal + o, Select(real, Reciprocal(kNormal), zero));
            Store(k.massTangent + o, Select(real, Reciprocal(kTangent), zero));
            Store(k.bias + o, scale * Min(zero, Load(k.bias + o) + allowed));

            const F4 dvx = bx[q] - ax[q], dvy = by[q] - ay[q];
            const F4 vn = (dvx * nx + dvy * ny) + (bw[q] * rn2 - aw[q] * rn1);
            Store(k.bounce + o, vn * Load(lanes[0] + o));
            Store(k.normalImpulseBias + o, zero);

            // Warm start: P = n pn + t pt, t = (ny, -nx).
            const F4 pn = Load(k.normalImpulse + o), pt = Load(k.tangentImpulse + o);
            const F4 px = nx * pn + ny * pt;
            const F4 py = ny * pn - nx * pt;
            bx[q] = bx[q] + px * imB;
            by[q] = by[q] + py * imB;
            bw[q] = bw[q] + (rn2 * pn + rt2 * pt) * iiB;
            ax[q] = ax[q] - px * imA;
            ay[q] = ay[q] - py * imA;
            aw[q] = aw[q] - (rn1 * pn + rt1 * pt) * iiA;
        }
    }
    for (int q = 0; q < Quads; ++q) {
        Scatter(velocities, group.writeA + kLanes * q, ax[q], ay[q], aw[q]);
        Scatter(velocities, group.writeB + kLanes * q, bx[q], by[q], bw[q]);
    }
}

#if VELMOOR_BATCHED_AVX
// _PrepareGroup<2> with each row of both quads in one 256-bit register (the same bits).
VELMOOR_TARGET_AVX void TBatchedContactSolver::_PrepareGroupWide(TLaneBody* bodies, const TGroup& group,
                                                                 TPointBlock* blocks, const float (*lanes)[kGroupLanes],
                                                                 float biasScale, float allowedPenetration)
{
    float* velocities = bodies[0].v;
    const F8 zero{_mm256_setzero_ps()}, scale{_mm256_set1_ps(biasScale)}, allowed{_mm256_set1_ps(allowedPenetration)};
    F8 ax, ay, aw, bx, by, bw;
    Gather8(velocities, group.readA, ax, ay, aw);
    Gather8(velocities, group.readB, bx, by, bw);
    const int pointCount = group.pointCount;
    for (int p = 0; p < pointCount; ++p) {
        TPointBlock& k = blocks[p];
        const F8 imA = Load8(group.imA), iiA = Load8(group.iiA);
        const F8 imB = Load8(group.imB), iiB = Load8(group.iiB);
        const F8 nx = Load8(k.nx), ny = Load8(k.ny);
        const F8 real = NonZero(nx, ny);
        // r1 and r2 as Vector2::SubtractVectorsRef, and what TContactImpulse::Prepare makes of them.
        const F8 x = Load8(k.rn1), y = Load8(k.rn2);
        const F8 r1x = x - Load8(lanes[1]), r1y = y - Load8(lanes[2]);
        const F8 r2x = x - Load8(lanes[3]), r2y = y - Load8(lanes[4]);
        // r x n and r x t, t = (ny, -nx): the speed along n and t that a turn gives. They are
        // also r.t and -(r.n), the offsets' parts along the two directions.
        const F8 rn1 = Select(real, r1x * ny - r1y * nx, zero);
        const F8 rn2 = Select(real, r2x * ny - r2y * nx, zero);
        const F8 rt1 = Select(real, -(r1x * nx + r1y * ny), zero);
        const F8 rt2 = Select(real, -(r2x * nx + r2y * ny), zero);
        Store8(k.rn1, rn1);
        Store8(k.rn2, rn2);
        Store8(k.rt1, rt1);
        Store8(k.rt2, rt2);
        const F8 rr1 = r1x * r1x + r1y * r1y, rr2 = r2x * r2x + r2y * r2y;
        // r.n is -rt and r.t is rn: kNormal = mA + mB + iA (r1.r1 - (r1.n)^2) + iB (r2.r2 - (r2.n)^2).
        const F8 mass = imA + imB;
        const F8 kNormal = (mass + iiA * (rr1 - rt1 * rt1)) + iiB * (rr2 - rt2 * rt2);
        const F8 kTangent = (mass + iiA * (rr1 - rn1 * rn1)) + iiB * (rr2 - rn2 * rn2);
        Store8(k.massNormal, Select(real, Reciprocal(kNormal), zero));
        Store8(k.massTangent, Select(real, Reciprocal(kTangent), zero));
        Store8(k.bias, scale * Min(zero, Load8(k.bias) + allowed));

        const F8 dvx = bx - ax, dvy = by - ay;
        const F8 vn = (dvx * nx + dvy * ny) + (bw * rn2 - aw * rn1);
        Store8(k.bounce, vn * Load8(lanes[0]));
        Store8(k.normalImpulseBias, zero);

        // Warm start: P = n pn + t pt, t = (ny, -nx).
        const F8 pn = Load8(k.normalImpulse), pt = Load8(k.tangentImpulse);
        const F8 px = nx * pn + ny * pt;
        const F8 py = ny * pn - nx * pt;
        bx = bx + px * imB;
        by = by + py * imB;
        bw = bw + (rn2 * pn + rt2 * pt) * iiB;
        ax = ax - px * imA;
        ay = ay - py * imA;
        aw = aw - (rn1 * pn + rt1 * pt) * iiA;
    }
    Scatter8(velocities, group.writeA, ax, ay, aw);
    Scatter8(velocities, group.writeB, bx, by, bw);
}
#endif

inline int32_t TBatchedContactSolver::_IndexOf(TBody& body)
{
    if (body._solverIndex < 0) {
        body._solverIndex = static_cast<int32_t>(_bodies.size());
        TLaneBody record;
        record.v[0] = body._linearVelocity.X;
        record.v[1] = body._linearVelocity.Y;
        record.v[2] = body._angularVelocity;
        record.v[3] = 0.0f;
        record.vb[0] = body._linearVelocityBias.X;
        record.vb[1] = body._linearVelocityBias.Y;
        record.vb[2] = body._angularVelocityBias;
        record.vb[3] = 0.0f;
        _bodies.push_back(record);
        TSlot slot;
        slot.owner = &body;
        slot.position = body.GetPosition();
        slot.im = body._inverseMass;
        slot.ii = body._inverseMomentOfInertia;
        slot.colours = slot.im == 0.0f && slot.ii == 0.0f ? kUnmovable : 0u;
        _slots.push_back(slot);
    }
    return body._solverIndex;
}

void TBatchedContactSolver::PreStep(const TArbiterList& arbiters, float inverseDt, float allowedPenetration,
                                    float biasFactor)
{
    const size_t arbiterCount = static_cast<size_t>(arbiters.Count());
    MakeRoom(_bodies, 2 * arbiterCount + 1);
    MakeRoom(_slots, 2 * arbiterCount + 1);
    MakeRoom(_pairs, arbiterCount);
    MakeRoom(_contacts, 2 * arbiterCount);  // most pairs have two points; more grows it

    _bodies.push_back(TLaneBody{});  // the sink: zero velocities, masses and inertia
    _slots.push_back(TSlot{nullptr, Vector2(), 0.0f, 0.0f, kUnmovable});

    // The pairs in list order, each coloured as it comes: the first colour that neither of its
    // moving bodies has taken yet. counts: the pairs of each colour's classes (a local array, so
    // that the compiler knows no other write of the loop touches it).
    std::array<int32_t, kColours * kCountClasses + 1> counts{};
    constexpr uint32_t kAllColours = kColours >= 32 ? ~0u : (1u << kColours) - 1u;
    const auto arbiterList = arbiters.begin();
    const int arbiterTotal = arbiters.Count();
    for (int i = 0; i < arbiterTotal; ++i) {
        // The arbiters, their geometries and bodies lie anywhere in memory: ask for them a few
        // pairs ahead.
        if (i + 8 < arbiterTotal) {
            Prefetch(arbiterList[i + 8].get());
        }
        if (i + 4 < arbiterTotal) {
            Prefetch(arbiterList[i + 4]->GetGeomA());
            Prefetch(arbiterList[i + 4]->GetGeomB());
        }
        if (i + 2 < arbiterTotal) {
            const TArbiter& ahead = *arbiterList[i + 2];
            Prefetch(ahead.GetGeomA()->GetBody().get());
            Prefetch(ahead.GetGeomB()->GetBody().get());
        }
        const TArbiter& arbiter = *arbiterList[i];
        const TGeom& geomA = *arbiter.GetGeomA();
        const TGeom& geomB = *arbiter.GetGeomB();
        if (geomA.GetcollisionResponseEnabled() == 0 || geomB.GetcollisionResponseEnabled() == 0) {
            continue;
        }
        TPair pair;
        pair.bodyA = _IndexOf(*geomA.GetBody());
        pair.bodyB = _IndexOf(*geomB.GetBody());
        pair.firstContact = static_cast<int32_t>(_contacts.size());
        pair.contactCount = arbiter.GetContactCount();
        pair.friction = arbiter.GetFrictionCoefficientCombined();
        pair.restitution = (geomA.GetRestitutionCoefficient() + geomB.GetRestitutionCoefficient()) * 0.5f;
        pair.colour = kColours;
        if (pair.bodyA != pair.bodyB) {  // one body on both sides: only the one-by-one order fits
            uint32_t& coloursA = _slots[static_cast<size_t>(pair.bodyA)].colours;
            uint32_t& coloursB = _slots[static_cast<size_t>(pair.bodyB)].colours;
            const uint32_t free = ~(coloursA | coloursB) & kAllColours;  // kUnmovable is not a colour
            if (free != 0) {
                pair.colour = std::countr_zero(free);
                const uint32_t bit = 1u << pair.colour;
                if ((coloursA & kUnmovable) == 0) coloursA |= bit;
                if ((coloursB & kUnmovable) == 0) coloursB |= bit;
            }
        }
        pair.key = pair.colour == kColours ? kColours * kCountClasses
                                           : pair.colour * kCountClasses + _CountClass(pair.contactCount);
        counts[static_cast<size_t>(pair.key)] += 1;
        const TContactList& list = arbiter.GetContactList();
        for (int32_t j = 0; j < pair.contactCount; ++j) {
            _contacts.push_back(&list[j]);
        }
        _pairs.push_back(pair);
    }

    // Pair indices by colour (the overflow last), by class within a colour, each in list order.
    _colourCount = 0;
    int32_t start = 0;
    for (int colour = 0; colour < kColours; ++colour) {
        _colourStart[static_cast<size_t>(colour)] = start;
        for (int c = 0; c < kCountClasses; ++c) {
            const size_t key = static_cast<size_t>(colour * kCountClasses + c);
            const int32_t n = counts[key];
            counts[key] = start;  // from here on: where the next pair of the class goes
            start += n;
        }
        if (start > _colourStart[static_cast<size_t>(colour)]) {
            _colourCount = colour + 1;
        }
    }
    _colourStart[kColours] = start;
    _colourStart[kColours + 1] = start + counts[kColours * kCountClasses];
    counts[kColours * kCountClasses] = start;
    MakeRoom(_pairOrder, _pairs.size());
    _pairOrder.resize(_pairs.size());
    int32_t* order = _pairOrder.data();
    const TPair* pairs = _pairs.data();
    const size_t pairCount = _pairs.size();
    for (size_t i = 0; i < pairCount; ++i) {
        order[counts[static_cast<size_t>(pairs[i].key)]++] = static_cast<int32_t>(i);
    }
    _classEnds = counts;  // now where each class ends

    _LayOut();
    _Prepare(inverseDt, allowedPenetration, biasFactor);
}

void TBatchedContactSolver::_LayOut()
{
    // Groups of up to eight pairs of one colour in two quads (one quad when four or fewer are
    // left); pairs without points, last in their colour, need no lane. A pair's point j goes to
    // its group's block j, in its lane; the blocks get the contacts as they are, and the
    // pre-step works out the rest. The overflow gets constraints.
    MakeRoom(_groups, _pairs.size() / 4 + kColours);
    // A group has no more blocks than its pairs have points. The blocks are only ever added to
    // (zeroed group by group here), so that making room costs nothing from step to step.
    const size_t room = _contacts.size();
    if (_blocks.size() < room) {
        MakeRoom(_blocks, room);
        _blocks.resize(room);
        MakeRoom(_blockContacts, room * kGroupLanes);
        _blockContacts.resize(room * kGroupLanes);
    }
    TPointBlock* blocks = _blocks.data();
    int32_t blockCount = 0;
    for (int colour = 0; colour < kColours; ++colour) {
        const int32_t first = _colourStart[static_cast<size_t>(colour)];
        // The end of the pairs with points (the class of those without comes last).
        const int32_t end = _classEnds[static_cast<size_t>(colour * kCountClasses + kCountClasses - 2)];
        for (int32_t groupStart = first; groupStart < end; groupStart += kGroupLanes) {
            _groups.emplace_back();
            TGroup& group = _groups.back();
            const int32_t lanes = std::min<int32_t>(kGroupLanes, end - groupStart);
            group.quads = lanes > kLanes ? 2 : 1;
            group.lanes = lanes;
            group.firstBlock = blockCount;
            group.pointCount = 0;
            const TPair* pairs[kGroupLanes];
            for (int lane = 0; lane < lanes; ++lane) {
                const TPair& pair = _pairs[static_cast<size_t>(_pairOrder[static_cast<size_t>(groupStart + lane)])];
                pairs[lane] = &pair;
                const TSlot& slotA = _slots[static_cast<size_t>(pair.bodyA)];
                const TSlot& slotB = _slots[static_cast<size_t>(pair.bodyB)];
                group.friction[lane] = pair.friction;
                group.imA[lane] = slotA.im;
                group.iiA[lane] = slotA.ii;
                group.imB[lane] = slotB.im;
                group.iiB[lane] = slotB.ii;
                group.readA[lane] = pair.bodyA;
                group.readB[lane] = pair.bodyB;
                group.writeA[lane] = (slotA.colours & kUnmovable) != 0 ? 0 : pair.bodyA;
                group.writeB[lane] = (slotB.colours & kUnmovable) != 0 ? 0 : pair.bodyB;
                group.prepare[0][lane] = pair.restitution;
                group.prepare[1][lane] = slotA.position.X;
                group.prepare[2][lane] = slotA.position.Y;
                group.prepare[3][lane] = slotB.position.X;
                group.prepare[4][lane] = slotB.position.Y;
                group.pointCount = std::max(group.pointCount, pair.contactCount);
            }
            for (int lane = lanes; lane < kGroupLanes; ++lane) {
                // An empty lane: reads lane 0's bodies (the sink is never read, so no group waits
                // for another's writes to it), writes the sink, moves nothing.
                group.friction[lane] = 0.0f;
                group.imA[lane] = group.iiA[lane] = group.imB[lane] = group.iiB[lane] = 0.0f;
                group.readA[lane] = group.readA[0];
                group.readB[lane] = group.readB[0];
                group.writeA[lane] = group.writeB[lane] = 0;
                for (auto& row : group.prepare) {
                    row[lane] = 0.0f;
                }
            }

            TPointBlock* groupBlocks = blocks + blockCount;
            TContact** contacts = &_blockContacts[static_cast<size_t>(blockCount) * kGroupLanes];
            std::memset(static_cast<void*>(groupBlocks), 0, static_cast<size_t>(group.pointCount) * sizeof(TPointBlock));
            std::fill_n(contacts, static_cast<size_t>(group.pointCount) * kGroupLanes, nullptr);
            for (int lane = 0; lane < lanes; ++lane) {
                const TPair& pair = *pairs[lane];
                for (int32_t j = 0; j < pair.contactCount; ++j) {
                    TContact& c = *_contacts[static_cast<size_t>(pair.firstContact + j)];
                    contacts[j * kGroupLanes + lane] = &c;
                    // The contact as it is (its position for now in the rows of the cross products).
                    TPointBlock& k = groupBlocks[j];
                    k.nx[lane] = c.Normal.X;
                    k.ny[lane] = c.Normal.Y;
                    k.rn1[lane] = c.Position.X;
                    k.rn2[lane] = c.Position.Y;
                    k.bias[lane] = c.Seperation;
                    k.normalImpulse[lane] = c._normalImpulse;
                    k.tangentImpulse[lane] = c._tangentImpulse;
                }
            }
            blockCount += group.pointCount;
        }
    }

    const int32_t overflowCount = _colourStart[kColours + 1] - _colourStart[kColours];
    MakeRoom(_overflow, static_cast<size_t>(overflowCount));
    int32_t constraint = 0;
    for (int32_t i = _colourStart[kColours]; i < _colourStart[kColours + 1]; ++i) {
        const TPair& pair = _pairs[static_cast<size_t>(_pairOrder[static_cast<size_t>(i)])];
        TOverflowPair entry;
        entry.bodyA = pair.bodyA;
        entry.bodyB = pair.bodyB;
        entry.firstConstraint = constraint;
        entry.endConstraint = constraint + pair.contactCount;
        entry.friction = pair.friction;
        entry.pair = _pairOrder[static_cast<size_t>(i)];
        constraint = entry.endConstraint;
        _overflow.push_back(entry);
    }
    MakeRoom(_overflowConstraints, static_cast<size_t>(constraint));
    _overflowConstraints.resize(static_cast<size_t>(constraint));
}

void TBatchedContactSolver::_Prepare(float inverseDt, float allowedPenetration, float biasFactor)
{
    // The masses, the bias and bounce velocities and the warm start, group after group, colour
    // after colour as the iterations go.
    TLaneBody* bodies = _bodies.data();
    TPointBlock* blocks = _blocks.data();
    const float biasScale = -biasFactor * inverseDt;
    for (const TGroup& group : _groups) {
        TPointBlock* first = blocks + group.firstBlock;
#if VELMOOR_BATCHED_AVX
        if (_wideLanes && ProcessorHasAvx()) {  // a group of one quad too: its other lanes are empty
            _PrepareGroupWide(bodies, group, first, group.prepare, biasScale, allowedPenetration);
            continue;
        }
#endif
        if (group.quads == 2) {
            _PrepareGroup<2>(bodies, group, first, group.prepare, biasScale, allowedPenetration);
        } else {
            _PrepareGroup<1>(bodies, group, first, group.prepare, biasScale, allowedPenetration);
        }
    }
    _PrepareOverflow(inverseDt, allowedPenetration, biasFactor);
}

TSolverBody TBatchedContactSolver::_SolverBody(int32_t slot) const
{
    const TLaneBody& record = _bodies[static_cast<size_t>(slot)];
    TSolverBody body;
    body.v = Vector2(record.v[0], record.v[1]);
    body.w = record.v[2];
    body.vb = Vector2(record.vb[0], record.vb[1]);
    body.wb = record.vb[2];
    body.im = _slots[static_cast<size_t>(slot)].im;
    body.ii = _slots[static_cast<size_t>(slot)].ii;
    return body;
}

void TBatchedContactSolver::_TakeSolverBody(int32_t slot, const TSolverBody& body)
{
    TLaneBody& record = _bodies[static_cast<size_t>(slot)];
    record.v[0] = body.v.X;
    record.v[1] = body.v.Y;
    record.v[2] = body.w;
    record.vb[0] = body.vb.X;
    record.vb[1] = body.vb.Y;
    record.vb[2] = body.wb;
}

void TBatchedContactSolver::_PrepareOverflow(float inverseDt, float allowedPenetration, float biasFactor)
{
    // The sequential solver's pre-step, pair after pair.
    for (const TOverflowPair& entry : _overflow) {
        const TPair& pair = _pairs[static_cast<size_t>(entry.pair)];
        TSolverBody bodyA = _SolverBody(pair.bodyA);
        TSolverBody bodyB = _SolverBody(pair.bodyB);
        TSolverBody& b = pair.bodyA == pair.bodyB ? bodyA : bodyB;
        const Vector2 positionA = _slots[static_cast<size_t>(pair.bodyA)].position;
        const Vector2 positionB = _slots[static_cast<size_t>(pair.bodyB)].position;
        const float mA = bodyA.im, mB = b.im, iA = bodyA.ii, iB = b.ii;
        for (int32_t j = 0; j < pair.contactCount; ++j) {
            const size_t index = static_cast<size_t>(pair.firstContact + j);
            _overflowConstraints[static_cast<size_t>(entry.firstConstraint + j)].Prepare(
                *_contacts[index], positionA, positionB, mA, mB, iA, iB, allowedPenetration, biasFactor, inverseDt,
                pair.restitution, bodyA, b);
        }
        _TakeSolverBody(pair.bodyA, bodyA);
        _TakeSolverBody(pair.bodyB, b);
    }
}

void TBatchedContactSolver::Iterate()
{
    TLaneBody* bodies = _bodies.data();
    TPointBlock* blocks = _blocks.data();
#if VELMOOR_BATCHED_AVX
    if (_wideLanes && ProcessorHasAvx()) {  // a group of one quad too: its other lanes are empty
        for (const TGroup& group : _groups) {
            _SolveGroupWide(bodies, group, blocks + group.firstBlock);
        }
        _SolveOverflow();
        return;
    }
#endif
    for (const TGroup& group : _groups) {
        if (group.quads == 2) {
            _SolveGroup<2>(bodies, group, blocks + group.firstBlock);
        } else {
            _SolveGroup<1>(bodies, group, blocks + group.firstBlock);
        }
    }
    _SolveOverflow();
}

void TBatchedContactSolver::_SolveOverflow()
{
    TConstraint* constraints = _overflowConstraints.data();
    for (const TOverflowPair& pair : _overflow) {
        TConstraint* first = constraints + pair.firstConstraint;
        TConstraint* end = constraints + pair.endConstraint;
        if (pair.bodyA == pair.bodyB) {
            TSolverBody body = _SolverBody(pair.bodyA);
            SolveContactConstraints(first, end, pair.friction, body, body);
            _TakeSolverBody(pair.bodyA, body);
            continue;
        }
        TSolverBody a = _SolverBody(pair.bodyA);
        TSolverBody b = _SolverBody(pair.bodyB);
        SolveContactConstraints(first, end, pair.friction, a, b);
        _TakeSolverBody(pair.bodyA, a);
        _TakeSolverBody(pair.bodyB, b);
    }
}

void TBatchedContactSolver::_StoreContacts(bool iterated) const
{
    for (const TGroup& group : _groups) {
        for (int32_t p = 0; p < group.pointCount; ++p) {
            const size_t block = static_cast<size_t>(group.firstBlock + p);
            const TPointBlock& k = _blocks[block];
            for (int lane = 0; lane < group.lanes; ++lane) {
                TContact* c = _blockContacts[block * kGroupLanes + static_cast<size_t>(lane)];
                if (c == nullptr) {
                    continue;
                }
                c->_massNormal = k.massNormal[lane];
                c->_massTangent = k.massTangent[lane];
                c->_normalVelocityBias = k.bias[lane];
                c->_bounceVelocity = k.bounce[lane];
                c->_normalImpulse = k.normalImpulse[lane];
                c->_normalImpulseBias = k.normalImpulseBias[lane];
                c->_tangentImpulse = k.tangentImpulse[lane];
                if (iterated) {
                    // The offsets as the pre-step worked them out, to the bit.
                    Vector2::SubtractVectorsRef(c->Position, _slots[static_cast<size_t>(group.readA[lane])].position, c->_r1);
                    Vector2::SubtractVectorsRef(c->Position, _slots[static_cast<size_t>(group.readB[lane])].position, c->_r2);
                }
            }
        }
    }
    for (const TOverflowPair& entry : _overflow) {
        const TPair& pair = _pairs[static_cast<size_t>(entry.pair)];
        for (int32_t j = 0; j < pair.contactCount; ++j) {
            _overflowConstraints[static_cast<size_t>(entry.firstConstraint + j)].StoreTo(
                *_contacts[static_cast<size_t>(pair.firstContact + j)], iterated);
        }
    }
}

void TBatchedContactSolver::_LoadContacts()
{
    for (const TGroup& group : _groups) {
        for (int32_t p = 0; p < group.pointCount; ++p) {
            const size_t block = static_cast<size_t>(group.firstBlock + p);
            TPointBlock& k = _blocks[block];
            for (int lane = 0; lane < group.lanes; ++lane) {
                const TContact* c = _blockContacts[block * kGroupLanes + static_cast<size_t>(lane)];
                if (c == nullptr) {
                    continue;
                }
                k.massNormal[lane] = c->_massNormal;
                k.massTangent[lane] = c->_massTangent;
                k.bias[lane] = c->_normalVelocityBias;
                k.bounce[lane] = c->_bounceVelocity;
                k.normalImpulse[lane] = c->_normalImpulse;
                k.normalImpulseBias[lane] = c->_normalImpulseBias;
                k.tangentImpulse[lane] = c->_tangentImpulse;
            }
        }
    }
    for (const TOverflowPair& entry : _overflow) {
        const TPair& pair = _pairs[static_cast<size_t>(entry.pair)];
        for (int32_t j = 0; j < pair.contactCount; ++j) {
            _overflowConstraints[static_cast<size_t>(entry.firstConstraint + j)].LoadFrom(
                *_contacts[static_cast<size_t>(pair.firstContact + j)]);
        }
    }
}

void TBatchedContactSolver::Publish(bool iterated) const
{
    _StoreContacts(iterated);
    for (size_t i = 1; i < _bodies.size(); ++i) {
        const TLaneBody& record = _bodies[i];
        TBody& body = *_slots[i].owner;
        body._linearVelocity = Vector2(record.v[0], record.v[1]);
        body._angularVelocity = record.v[2];
        body._linearVelocityBias = Vector2(record.vb[0], record.vb[1]);
        body._angularVelocityBias = record.vb[2];
    }
}

void TBatchedContactSolver::Reload()
{
    _LoadContacts();
    for (size_t i = 1; i < _bodies.size(); ++i) {
        const TBody& body = *_slots[i].owner;
        TLaneBody& record = _bodies[i];
        record.v[0] = body._linearVelocity.X;
        record.v[1] = body._linearVelocity.Y;
        record.v[2] = body._angularVelocity;
        record.vb[0] = body._linearVelocityBias.X;
        record.vb[1] = body._linearVelocityBias.Y;
        record.vb[2] = body._angularVelocityBias;
        _slots[i].im = body._inverseMass;
        _slots[i].ii = body._inverseMomentOfInertia;
    }
    // The lanes take the masses as the joints left them (which pairs are coloured as unmovable
    // stays as the pre-step found it).
    for (TGroup& group : _groups) {
        for (int lane = 0; lane < group.lanes; ++lane) {
            const TSlot& slotA = _slots[static_cast<size_t>(group.readA[lane])];
            const TSlot& slotB = _slots[static_cast<size_t>(group.readB[lane])];
            group.imA[lane] = slotA.im;
            group.iiA[lane] = slotA.ii;
            group.imB[lane] = slotB.im;
            group.iiB[lane] = slotB.ii;
        }
    }
}

void TBatchedContactSolver::Finish(bool iterated)
{
    if (_bodies.empty()) {
        return;
    }
    Publish(iterated);
    for (size_t i = 1; i < _slots.size(); ++i) {
        _slots[i].owner->_solverIndex = -1;
    }
    _bodies.clear();
    _slots.clear();
    _pairs.clear();
    _pairOrder.clear();
    _groups.clear();
    _overflow.clear();
    _overflowConstraints.clear();
    _contacts.clear();
    _colourCount = 0;
}

}  // namespace velmoor
