#include "engine/collision/internal/TBatchedContactSolver.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/collision/TArbiterList.h"
#include "engine/collision/internal/TSolverStorage.h"
#include "engine/dynamics/TGeom.h"

#if defined(__SSE2__) && !defined(VELMOOR_NO_SIMD)
#include <emmintrin.h>
#define VELMOOR_BATCHED_SSE2 1
#endif

namespace velmoor {

static_assert(sizeof(TSolverBody) == 8 * sizeof(float), "a solver body is eight floats: v, w, vb, wb, im, ii");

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

inline void Transpose(__m128& r0, __m128& r1, __m128& r2, __m128& r3)
{
    const __m128 t0 = _mm_unpacklo_ps(r0, r1);
    const __m128 t1 = _mm_unpacklo_ps(r2, r3);
    const __m128 t2 = _mm_unpackhi_ps(r0, r1);
    const __m128 t3 = _mm_unpackhi_ps(r2, r3);
    r0 = _mm_movelh_ps(t0, t1);
    r1 = _mm_movehl_ps(t1, t0);
    r2 = _mm_movelh_ps(t2, t3);
    r3 = _mm_movehl_ps(t3, t2);
}

// The eight floats of four bodies as eight rows of four lanes: vx, vy, w, vbx, vby, wb, im, ii.
inline void Gather(const TSolverBody* bodies, const int32_t* slots, F4* out)
{
    const float* b0 = &bodies[slots[0]].v.X;
    const float* b1 = &bodies[slots[1]].v.X;
    const float* b2 = &bodies[slots[2]].v.X;
    const float* b3 = &bodies[slots[3]].v.X;
    __m128 r0 = _mm_loadu_ps(b0), r1 = _mm_loadu_ps(b1), r2 = _mm_loadu_ps(b2), r3 = _mm_loadu_ps(b3);
    __m128 s0 = _mm_loadu_ps(b0 + 4), s1 = _mm_loadu_ps(b1 + 4), s2 = _mm_loadu_ps(b2 + 4), s3 = _mm_loadu_ps(b3 + 4);
    Transpose(r0, r1, r2, r3);
    Transpose(s0, s1, s2, s3);
    out[0].v = r0, out[1].v = r1, out[2].v = r2, out[3].v = r3;
    out[4].v = s0, out[5].v = s1, out[6].v = s2, out[7].v = s3;
}

inline void Scatter(TSolverBody* bodies, const int32_t* slots, const F4* in)
{
    __m128 r0 = in[0].v, r1 = in[1].v, r2 = in[2].v, r3 = in[3].v;
    __m128 s0 = in[4].v, s1 = in[5].v, s2 = in[6].v, s3 = in[7].v;
    Transpose(r0, r1, r2, r3);
    Transpose(s0, s1, s2, s3);
    // Lane order: where two lanes write one slot (only ever the sink), the last one stays.
    float* b0 = &bodies[slots[0]].v.X;
    _mm_storeu_ps(b0, r0), _mm_storeu_ps(b0 + 4, s0);
    float* b1 = &bodies[slots[1]].v.X;
    _mm_storeu_ps(b1, r1), _mm_storeu_ps(b1 + 4, s1);
    float* b2 = &bodies[slots[2]].v.X;
    _mm_storeu_ps(b2, r2), _mm_storeu_ps(b2 + 4, s2);
    float* b3 = &bodies[slots[3]].v.X;
    _mm_storeu_ps(b3, r3), _mm_storeu_ps(b3 + 4, s3);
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

inline void Gather(const TSolverBody* bodies, const int32_t* slots, F4* out)
{
    for (int lane = 0; lane < 4; ++lane) {
        float values[8];
        std::memcpy(values, &bodies[slots[lane]], sizeof values);
        for (int row = 0; row < 8; ++row) out[row].v[lane] = values[row];
    }
}

inline void Scatter(TSolverBody* bodies, const int32_t* slots, const F4* in)
{
    for (int lane = 0; lane < 4; ++lane) {
        float values[8];
        for (int row = 0; row < 8; ++row) values[row] = in[row].v[lane];
        std::memcpy(&bodies[slots[lane]], values, sizeof values);
    }
}
#endif

// Rows of a gathered body: velocity, angular velocity, their bias forms, inverse mass and inertia.
enum { kVx, kVy, kW, kVbx, kVby, kWb, kIm, kIi };

}  // namespace

// One group: every point of every lane with the contact model of TContactImpulse::Solve (normal,
// bias, friction). The relative speed along a direction d is written v.d + w (r x d) with the
// cross products of the fill, and an impulse's turn as lambda (r x d) times the inverse inertia;
// the bias rows touch only the bias velocities, so they run after the velocity rows of all
// points. An empty lane or point has zero normal and cross products and moves nothing.
void TBatchedContactSolver::_SolveGroup(TSolverBody* bodies, const TGroup& group, TPointBlock* block)
{
    F4 a[8], b[8];
    Gather(bodies, group.readA, a);
    Gather(bodies, group.readB, b);
    const F4 friction = Load(group.friction);
    auto load = [block](int p, float (TPointBlock::*field)[kLanes]) { return Load(block[p].*field); };
    auto store = [block](int p, float (TPointBlock::*field)[kLanes], F4 value) { Store(block[p].*field, value); };
    const F4 zero = Zero();
    const int pointCount = group.pointCount;
    for (int p = 0; p < pointCount; ++p) {
        const F4 nx = load(p, &TPointBlock::nx), ny = load(p, &TPointBlock::ny);
        const F4 rn1 = load(p, &TPointBlock::rn1), rn2 = load(p, &TPointBlock::rn2);

        // Normal impulse, accumulated and kept non-negative.
        F4 dvx = b[kVx] - a[kVx], dvy = b[kVy] - a[kVy];
        const F4 vn = (dvx * nx + dvy * ny) + (b[kW] * rn2 - a[kW] * rn1);
        F4 dPn = load(p, &TPointBlock::massNormal) * -(vn + load(p, &TPointBlock::bounce));
        const F4 pn0 = load(p, &TPointBlock::normalImpulse);
        const F4 pn = Max(pn0 + dPn, zero);
        store(p, &TPointBlock::normalImpulse, pn);
        dPn = pn - pn0;
        F4 px = nx * dPn, py = ny * dPn;
        b[kVx] = b[kVx] + px * b[kIm];
        b[kVy] = b[kVy] + py * b[kIm];
        b[kW] = b[kW] + (rn2 * dPn) * b[kIi];
        a[kVx] = a[kVx] - px * a[kIm];
        a[kVy] = a[kVy] - py * a[kIm];
        a[kW] = a[kW] - (rn1 * dPn) * a[kIi];

        // Friction, bounded by the accumulated normal impulse; the tangent is (ny, -nx).
        const F4 rt1 = load(p, &TPointBlock::rt1), rt2 = load(p, &TPointBlock::rt2);
        dvx = b[kVx] - a[kVx];
        dvy = b[kVy] - a[kVy];
        const F4 vt = (dvx * ny - dvy * nx) + (b[kW] * rt2 - a[kW] * rt1);
        const F4 maxPt = friction * pn;
        const F4 pt0 = load(p, &TPointBlock::tangentImpulse);
        const F4 pt = Max(-maxPt, Min(pt0 + load(p, &TPointBlock::massTangent) * -vt, maxPt));
        store(p, &TPointBlock::tangentImpulse, pt);
        const F4 dPt = pt - pt0;
        px = ny * dPt;
        py = -(nx * dPt);
        b[kVx] = b[kVx] + px * b[kIm];
        b[kVy] = b[kVy] + py * b[kIm];
        b[kW] = b[kW] + (rt2 * dPt) * b[kIi];
        a[kVx] = a[kVx] - px * a[kIm];
        a[kVy] = a[kVy] - py * a[kIm];
        a[kW] = a[kW] - (rt1 * dPt) * a[kIi];
    }
    for (int p = 0; p < pointCount; ++p) {
        // Bias impulse, on the bias velocities only.
        const F4 nx = load(p, &TPointBlock::nx), ny = load(p, &TPointBlock::ny);
        const F4 rn1 = load(p, &TPointBlock::rn1), rn2 = load(p, &TPointBlock::rn2);
        const F4 dvx = b[kVbx] - a[kVbx], dvy = b[kVby] - a[kVby];
        const F4 vn = (dvx * nx + dvy * ny) + (b[kWb] * rn2 - a[kWb] * rn1);
        F4 dP = load(p, &TPointBlock::massNormal) * (load(p, &TPointBlock::bias) - vn);
        const F4 p0 = load(p, &TPointBlock::normalImpulseBias);
        const F4 pb = Max(p0 + dP, zero);
        store(p, &TPointBlock::normalImpulseBias, pb);
        dP = pb - p0;
        const F4 px = nx * dP, py = ny * dP;
        b[kVbx] = b[kVbx] + px * b[kIm];
        b[kVby] = b[kVby] + py * b[kIm];
        b[kWb] = b[kWb] + (rn2 * dP) * b[kIi];
        a[kVbx] = a[kVbx] - px * a[kIm];
        a[kVby] = a[kVby] - py * a[kIm];
        a[kWb] = a[kWb] - (rn1 * dP) * a[kIi];
    }
    Scatter(bodies, group.writeA, a);
    Scatter(bodies, group.writeB, b);
}

// The pre-step of a group with the sequential solver's formulas (masses along
// the normal and the tangent, the bias velocity from the separation, the bounce velocity, then
// the warm start), lane by lane and point after point. The fill loop left r1.r1, r2.r2 and the
// separation in the mass and bias rows. An empty lane or point (zero normal) gets zero masses.
void TBatchedContactSolver::_PrepareGroup(TSolverBody* bodies, const TGroup& group, TPointBlock* block,
                                          float biasScale, float allowedPenetration)
{
    F4 a[8], b[8];
    Gather(bodies, group.readA, a);
    Gather(bodies, group.readB, b);
    const F4 restitution = Load(group.restitution);
    auto load = [block](int p, float (TPointBlock::*field)[kLanes]) { return Load(block[p].*field); };
    auto store = [block](int p, float (TPointBlock::*field)[kLanes], F4 value) { Store(block[p].*field, value); };
    const F4 zero = Zero(), scale = Splat(biasScale), allowed = Splat(allowedPenetration);
    const F4 mass = a[kIm] + b[kIm];
    const int pointCount = group.pointCount;
    for (int p = 0; p < pointCount; ++p) {
        const F4 nx = load(p, &TPointBlock::nx), ny = load(p, &TPointBlock::ny);
        const F4 rn1 = load(p, &TPointBlock::rn1), rn2 = load(p, &TPointBlock::rn2);
        const F4 rt1 = load(p, &TPointBlock::rt1), rt2 = load(p, &TPointBlock::rt2);
        const F4 rr1 = load(p, &TPointBlock::massNormal), rr2 = load(p, &TPointBlock::massTangent);
        // r.n is -rt and r.t is rn: kNormal = mA + mB + iA (r1.r1 - (r1.n)^2) + iB (r2.r2 - (r2.n)^2).
        const F4 kNormal = (mass + a[kIi] * (rr1 - rt1 * rt1)) + b[kIi] * (rr2 - rt2 * rt2);
        const F4 kTangent = (mass + a[kIi] * (rr1 - rn1 * rn1)) + b[kIi] * (rr2 - rn2 * rn2);
        const F4 real = NonZero(nx, ny);
        store(p, &TPointBlock::massNormal, Select(real, Reciprocal(kNormal), zero));
        store(p, &TPointBlock::massTangent, Select(real, Reciprocal(kTangent), zero));
        store(p, &TPointBlock::bias, scale * Min(zero, load(p, &TPointBlock::bias) + allowed));

        const F4 dvx = b[kVx] - a[kVx], dvy = b[kVy] - a[kVy];
        const F4 vn = (dvx * nx + dvy * ny) + (b[kW] * rn2 - a[kW] * rn1);
        store(p, &TPointBlock::bounce, vn * restitution);
        store(p, &TPointBlock::normalImpulseBias, zero);

        // Warm start: P = n pn + t pt, t = (ny, -nx).
        const F4 pn = load(p, &TPointBlock::normalImpulse), pt = load(p, &TPointBlock::tangentImpulse);
        const F4 px = nx * pn + ny * pt;
        const F4 py = ny * pn - nx * pt;
        b[kVx] = b[kVx] + px * b[kIm];
        b[kVy] = b[kVy] + py * b[kIm];
        b[kW] = b[kW] + (rn2 * pn + rt2 * pt) * b[kIi];
        a[kVx] = a[kVx] - px * a[kIm];
        a[kVy] = a[kVy] - py * a[kIm];
        a[kW] = a[kW] - (rn1 * pn + rt1 * pt) * a[kIi];
    }
    Scatter(bodies, group.writeA, a);
    Scatter(bodies, group.writeB, b);
}

namespace {

}  // namespace

int32_t TBatchedContactSolver::_IndexOf(TBody& body)
{
    if (body._solverIndex < 0) {
        body._solverIndex = static_cast<int32_t>(_bodies.size());
        _bodies.emplace_back(body);
        _bodyOwners.push_back(&body);
        _positions.push_back(body.GetPosition());
    }
    return body._solverIndex;
}

bool TBatchedContactSolver::_IsUnmovable(int32_t slot) const
{
    const TSolverBody& body = _bodies[static_cast<size_t>(slot)];
    return body.im == 0.0f && body.ii == 0.0f;
}

void TBatchedContactSolver::PreStep(const TArbiterList& arbiters, float inverseDt, float allowedPenetration,
                                    float biasFactor)
{
    size_t contactCount = 0;
    for (const auto& arbiter : arbiters) {
        contactCount += static_cast<size_t>(arbiter->GetContactCount());
    }
    const size_t arbiterCount = static_cast<size_t>(arbiters.Count());
    MakeRoom(_bodies, 2 * arbiterCount + 1);
    MakeRoom(_bodyOwners, 2 * arbiterCount + 1);
    MakeRoom(_positions, 2 * arbiterCount + 1);
    MakeRoom(_pairs, arbiterCount);
    MakeRoom(_contacts, contactCount);

    _bodies.emplace_back();  // the sink: zero velocities, masses and inertia
    _bodyOwners.push_back(nullptr);
    _positions.emplace_back();
    for (const auto& arbiterPointer : arbiters) {
        const TArbiter& arbiter = *arbiterPointer;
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
        for (TContact* contact : arbiter.GetContactList()) {
            _contacts.push_back(contact);
        }
        _pairs.push_back(pair);
    }
    _Colour();
    _LayOut();
    _Prepare(inverseDt, allowedPenetration, biasFactor);
}

void TBatchedContactSolver::_Colour()
{
    MakeRoom(_bodyColours, _bodies.size());
    _bodyColours.assign(_bodies.size(), 0u);
    std::array<int32_t, kColours + 1> counts{};
    constexpr uint32_t kAllColours = kColours >= 32 ? ~0u : (1u << kColours) - 1u;
    for (TPair& pair : _pairs) {
        if (pair.bodyA == pair.bodyB) {
            counts[kColours] += 1;  // one body on both sides: only the one-by-one order fits
            continue;
        }
        const bool fixedA = _IsUnmovable(pair.bodyA);
        const bool fixedB = _IsUnmovable(pair.bodyB);
        uint32_t& coloursA = _bodyColours[static_cast<size_t>(pair.bodyA)];
        uint32_t& coloursB = _bodyColours[static_cast<size_t>(pair.bodyB)];
        const uint32_t taken = (fixedA ? 0u : coloursA) | (fixedB ? 0u : coloursB);
        const uint32_t free = ~taken & kAllColours;
        if (free == 0) {
            counts[kColours] += 1;
            continue;
        }
        const int colour = std::countr_zero(free);
        const uint32_t bit = 1u << colour;
        if (!fixedA) coloursA |= bit;
        if (!fixedB) coloursB |= bit;
        pair.colour = colour;
        counts[static_cast<size_t>(colour)] += 1;
    }
    // Pair indices by colour (the overflow last), each colour in list order.
    _colourCount = 0;
    int32_t start = 0;
    for (int colour = 0; colour <= kColours; ++colour) {
        _colourStart[static_cast<size_t>(colour)] = start;
        start += counts[static_cast<size_t>(colour)];
        if (colour < kColours && counts[static_cast<size_t>(colour)] > 0) {
            _colourCount = colour + 1;
        }
    }
    _colourStart[kColours + 1] = start;
    MakeRoom(_pairOrder, _pairs.size());
    _pairOrder.resize(_pairs.size());
    std::array<int32_t, kColours + 1> next{};
    std::copy(_colourStart.begin(), _colourStart.begin() + kColours + 1, next.begin());
    for (size_t i = 0; i < _pairs.size(); ++i) {
        _pairOrder[static_cast<size_t>(next[static_cast<size_t>(_pairs[i].colour)]++)] = static_cast<int32_t>(i);
    }
}

void TBatchedContactSolver::_LayOut()
{
    // Groups of four pairs of one colour; the points of a group's lanes share blocks: a pair's
    // contact j goes to its group's block j, in its lane. The overflow gets constraints.
    size_t groupCount = 0;
    for (int colour = 0; colour < kColours; ++colour) {
        const int32_t n = _colourStart[static_cast<size_t>(colour) + 1] - _colourStart[static_cast<size_t>(colour)];
        groupCount += static_cast<size_t>((n + kLanes - 1) / kLanes);
    }
    MakeRoom(_groups, groupCount);
    const int32_t overflowCount = _colourStart[kColours + 1] - _colourStart[kColours];
    MakeRoom(_overflow, static_cast<size_t>(overflowCount));
    MakeRoom(_offsets, 2 * _contacts.size());
    _offsets.resize(2 * _contacts.size());

    int32_t blockCount = 0;
    for (int colour = 0; colour < kColours; ++colour) {
        const int32_t first = _colourStart[static_cast<size_t>(colour)];
        const int32_t end = _colourStart[static_cast<size_t>(colour) + 1];
        for (int32_t groupStart = first; groupStart < end; groupStart += kLanes) {
            TGroup group{};
            group.firstBlock = blockCount;
            for (int lane = 0; lane < kLanes; ++lane) {
                group.pair[lane] = -1;
                if (groupStart + lane >= end) {
                    continue;  // an empty lane: the sink on both sides, zero friction
                }
                group.pair[lane] = _pairOrder[static_cast<size_t>(groupStart + lane)];
                const TPair& pair = _pairs[static_cast<size_t>(group.pair[lane])];
                group.friction[lane] = pair.friction;
                group.restitution[lane] = pair.restitution;
                group.readA[lane] = pair.bodyA;
                group.readB[lane] = pair.bodyB;
                group.writeA[lane] = _IsUnmovable(pair.bodyA) ? 0 : pair.bodyA;
                group.writeB[lane] = _IsUnmovable(pair.bodyB) ? 0 : pair.bodyB;
                group.pointCount = std::max(group.pointCount, pair.contactCount);
            }
            blockCount += group.pointCount;
            _groups.push_back(group);
        }
    }
    MakeRoom(_blocks, static_cast<size_t>(blockCount));
    _blocks.assign(static_cast<size_t>(blockCount), TPointBlock{});

    size_t overflowContacts = 0;
    for (int32_t i = _colourStart[kColours]; i < _colourStart[kColours + 1]; ++i) {
        const TPair& pair = _pairs[static_cast<size_t>(_pairOrder[static_cast<size_t>(i)])];
        overflowContacts += static_cast<size_t>(pair.contactCount);
    }
    MakeRoom(_overflowConstraints, overflowContacts);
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
    _overflowConstraints.resize(static_cast<size_t>(constraint));
}

void TBatchedContactSolver::_Prepare(float inverseDt, float allowedPenetration, float biasFactor)
{
    // What the points need that no body's velocity changes: the normal, the cross products, and
    // for the pass below r1.r1, r2.r2 and the separation (in the mass and bias rows for now).
    TPointBlock* blocks = _blocks.data();
    for (const TGroup& group : _groups) {
        for (int lane = 0; lane < kLanes; ++lane) {
            if (group.pair[lane] < 0) {
                continue;
            }
            const TPair& pair = _pairs[static_cast<size_t>(group.pair[lane])];
            const Vector2 positionA = _positions[static_cast<size_t>(pair.bodyA)];
            const Vector2 positionB = _positions[static_cast<size_t>(pair.bodyB)];
            for (int32_t j = 0; j < pair.contactCount; ++j) {
                const size_t index = static_cast<size_t>(pair.firstContact + j);
                const TContact& c = *_contacts[index];
                Vector2 r1, r2;
                Vector2::SubtractVectorsRef(c.Position, positionA, r1);
                Vector2::SubtractVectorsRef(c.Position, positionB, r2);
                _offsets[2 * index] = r1;
                _offsets[2 * index + 1] = r2;
                TPointBlock& k = blocks[group.firstBlock + j];
                const float nx = c.Normal.X, ny = c.Normal.Y;
                k.nx[lane] = nx;
                k.ny[lane] = ny;
                // r x n and r x t, t = (ny, -nx): the speed along n and t that a turn gives. They
                // are also r.t and -(r.n), the offsets' parts along the two directions.
                k.rn1[lane] = r1.X * ny - r1.Y * nx;
                k.rn2[lane] = r2.X * ny - r2.Y * nx;
                k.rt1[lane] = -(r1.X * nx + r1.Y * ny);
                k.rt2[lane] = -(r2.X * nx + r2.Y * ny);
                k.massNormal[lane] = Vector2::Dot(r1, r1);
                k.massTangent[lane] = Vector2::Dot(r2, r2);
                k.bias[lane] = c.Seperation;
                k.normalImpulse[lane] = c._normalImpulse;
                k.tangentImpulse[lane] = c._tangentImpulse;
            }
        }
    }
    // Masses, bias and bounce velocities and the warm start, colour after colour as the
    // iterations go.
    TSolverBody* bodies = _bodies.data();
    const float biasScale = -biasFactor * inverseDt;
    for (const TGroup& group : _groups) {
        _PrepareGroup(bodies, group, blocks + group.firstBlock, biasScale, allowedPenetration);
    }
    // The overflow: the sequential solver's pre-step, pair after pair.
    for (const TOverflowPair& entry : _overflow) {
        const TPair& pair = _pairs[static_cast<size_t>(entry.pair)];
        TSolverBody& bodyA = _bodies[static_cast<size_t>(pair.bodyA)];
        TSolverBody& bodyB = _bodies[static_cast<size_t>(pair.bodyB)];
        const Vector2 positionA = _positions[static_cast<size_t>(pair.bodyA)];
        const Vector2 positionB = _positions[static_cast<size_t>(pair.bodyB)];
        const float mA = bodyA.im, mB = bodyB.im, iA = bodyA.ii, iB = bodyB.ii;
        for (int32_t j = 0; j < pair.contactCount; ++j) {
            const size_t index = static_cast<size_t>(pair.firstContact + j);
            _overflowConstraints[static_cast<size_t>(entry.firstConstraint + j)].Prepare(
                *_contacts[index], positionA, positionB, mA, mB, iA, iB, allowedPenetration, biasFactor, inverseDt,
                pair.restitution, bodyA, bodyB);
        }
    }
}

void TBatchedContactSolver::Iterate()
{
    TSolverBody* bodies = _bodies.data();
    TPointBlock* blocks = _blocks.data();
    for (const TGroup& group : _groups) {
        _SolveGroup(bodies, group, blocks + group.firstBlock);
    }
    TConstraint* constraints = _overflowConstraints.data();
    for (const TOverflowPair& pair : _overflow) {
        TConstraint* first = constraints + pair.firstConstraint;
        TConstraint* end = constraints + pair.endConstraint;
        if (pair.bodyA == pair.bodyB) {
            TSolverBody& body = bodies[pair.bodyA];
            SolveContactConstraints(first, end, pair.friction, body, body);
            continue;
        }
        TSolverBody a = bodies[pair.bodyA];
        TSolverBody b = bodies[pair.bodyB];
        SolveContactConstraints(first, end, pair.friction, a, b);
        bodies[pair.bodyA] = a;
        bodies[pair.bodyB] = b;
    }
}

template <typename Visit>
void TBatchedContactSolver::_VisitLaneContacts(Visit visit) const
{
    for (const TGroup& group : _groups) {
        for (int lane = 0; lane < kLanes; ++lane) {
            if (group.pair[lane] < 0) {
                continue;
            }
            const TPair& pair = _pairs[static_cast<size_t>(group.pair[lane])];
            for (int32_t j = 0; j < pair.contactCount; ++j) {
                visit(static_cast<size_t>(pair.firstContact + j), static_cast<size_t>(group.firstBlock + j), lane);
            }
        }
    }
}

void TBatchedContactSolver::_StoreContacts(bool iterated) const
{
    _VisitLaneContacts([this, iterated](size_t index, size_t block, int lane) {
        TContact& c = *_contacts[index];
        const TPointBlock& k = _blocks[block];
        c._massNormal = k.massNormal[lane];
        c._massTangent = k.massTangent[lane];
        c._normalVelocityBias = k.bias[lane];
        c._bounceVelocity = k.bounce[lane];
        c._normalImpulse = k.normalImpulse[lane];
        c._normalImpulseBias = k.normalImpulseBias[lane];
        c._tangentImpulse = k.tangentImpulse[lane];
        if (iterated) {
            c._r1 = _offsets[2 * index];
            c._r2 = _offsets[2 * index + 1];
        }
    });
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
    _VisitLaneContacts([this](size_t index, size_t block, int lane) {
        const TContact& c = *_contacts[index];
        TPointBlock& k = _blocks[block];
        k.massNormal[lane] = c._massNormal;
        k.massTangent[lane] = c._massTangent;
        k.bias[lane] = c._normalVelocityBias;
        k.bounce[lane] = c._bounceVelocity;
        k.normalImpulse[lane] = c._normalImpulse;
        k.normalImpulseBias[lane] = c._normalImpulseBias;
        k.tangentImpulse[lane] = c._tangentImpulse;
    });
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
        _bodies[i].StoreTo(*_bodyOwners[i]);
    }
}

void TBatchedContactSolver::Reload()
{
    _LoadContacts();
    for (size_t i = 1; i < _bodies.size(); ++i) {
        _bodies[i].LoadFrom(*_bodyOwners[i]);
    }
}

void TBatchedContactSolver::Finish(bool iterated)
{
    if (_bodies.empty()) {
        return;
    }
    Publish(iterated);
    for (size_t i = 1; i < _bodyOwners.size(); ++i) {
        _bodyOwners[i]->_solverIndex = -1;
    }
    _bodies.clear();
    _bodyOwners.clear();
    _positions.clear();
    _bodyColours.clear();
    _pairs.clear();
    _pairOrder.clear();
    _groups.clear();
    _offsets.clear();
    _blocks.clear();
    _overflow.clear();
    _overflowConstraints.clear();
    _contacts.clear();
    _colourCount = 0;
}

}  // namespace velmoor
