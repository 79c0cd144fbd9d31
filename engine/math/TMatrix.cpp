/*
 * Builds, combines, inverts and prints 4 x 4 float matrices stored row by row, with translation in
 * the fourth row, so that a point is a row vector multiplied from the left. Results go through an
 * out parameter; the by-value variants wrap these. Inputs are read completely before out is
 * written, so out may be the same object as an input. Inversion has an SSE2 and a scalar branch
 * that must stay equal operation for operation. The static identity is the one piece of shared
 * state, and no other function here reads it.
 */
#include "engine/math/TMatrix.h"

#include "engine/math/MathHelper.h"
#include "engine/math/internal/TSinCosFloat.h"
#include "engine/math/Vector2.h"

#include <cstdint>

#if defined(__SSE2__) && !defined(VELMOOR_NO_SIMD)
#include <emmintrin.h>
#endif

namespace velmoor {

namespace {
// Sets the diagonal alone, so the result is an identity just as long as a default-constructed
// TMatrix starts with zeros elsewhere.
TMatrix MakeIdentity()
{
    TMatrix m;
    m.M11 = m.M22 = m.M33 = m.M44 = 1.0f;
    return m;
}
}  // namespace

// If this is filled at run time, it happens during static initialisation, whose order across
// source files is not fixed: start-up code elsewhere may run first and should not count on it.
TMatrix TMatrix::s_identity = MakeIdentity();

// s_identity is writable, so this puts it back to a known value whatever it held before.
void TMatrix::InitIdentity() { s_identity = MakeIdentity(); }

// Passes the arguments on by position: the members must stay declared in the order M11, M12 ...
// M44 for each value to land in its own element.
TMatrix TMatrix::Create(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24,
                        float m31, float m32, float m33, float m34, float m41, float m42, float m43, float m44)
{
    return TMatrix{m11, m12, m13, m14, m21, m22, m23, m24, m31, m32, m33, m34, m41, m42, m43, m44};
}

TMatrix TMatrix::CreateRotationZ(float radians)
{
    TMatrix m;
    CreateRotationZRef(radians, m);
    return m;
}

// For a row vector the rows (c, s) and (-s, c) give (x·c - y·s, x·s + y·c). With radians = π/2,
// degrees is about 90, c about 0 and s about 1, so (1, 0) turns to (0, 1).
void TMatrix::CreateRotationZRef(float radians, TMatrix& out)
{
    const float degrees = MathHelper::ToDegrees(radians);
    float s = 0.0f;
    float c = 0.0f;
    TSinCosFloat::ComputeDegrees(degrees, s, c);  // MathHelper::SinCosDeg, inline here
    // Written row by row, whole: callers read the rows straight back, and a read that spans two
    // separate element stores waits for both to reach memory.
    out = TMatrix{c, s, 0.0f, 0.0f, -s, c, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
}

void TMatrix::CreateTranslation(float x, float y, float z, TMatrix& out)
{
    // Starts from a fresh identity, so whatever out held is lost, and the result does not depend
    // on s_identity having been set up.
    out = MakeIdentity();
    out.M41 = x;
    out.M42 = y;
    out.M43 = z;
}

// Inverts by dividing the transposed cofactors by the determinant. A change to the order of
// operations in one branch has to be made in the other too, or builds with and without SIMD drift
// apart in the last bits.
void TMatrix::InvertRef(const TMatrix& m, TMatrix& out)
{
#if defined(__SSE2__) && !defined(VELMOOR_NO_SIMD)
    // The cofactor expansion below, four elements at a time: every element goes through the
    // same products, differences, sums and negations in the same order, so the bits are the
    // same. A geometry inverts its matrix every step it moves.
    static_assert(sizeof(TMatrix) == 16 * sizeof(float), "a matrix is four rows of four floats");
    // Each load takes four floats starting at the first element of a row, so it needs the row's
    // members adjacent and in order; the size check above would not notice a reordering. The
    // unaligned form puts no 16-byte demand on the caller's matrix.
    const __m128 r1 = _mm_loadu_ps(&m.M11), r2 = _mm_loadu_ps(&m.M21);
    const __m128 r3 = _mm_loadu_ps(&m.M31), r4 = _mm_loadu_ps(&m.M41);
    // (b0, b1, b2, b3), (a0, a1, a2, a3) and (b4, b5, a4, a5).
    const __m128 b03 = _mm_sub_ps(_mm_mul_ps(_mm_shuffle_ps(r3, r3, _MM_SHUFFLE(0, 1, 1, 2)),
                                             _mm_shuffle_ps(r4, r4, _MM_SHUFFLE(3, 2, 3, 3))),
                                  _mm_mul_ps(_mm_shuffle_ps(r3, r3, _MM_SHUFFLE(3, 2, 3, 3)),
                                             _mm_shuffle_ps(r4, r4, _MM_SHUFFLE(0, 1, 1, 2))));
    const __m128 a03 = _mm_sub_ps(_mm_mul_ps(_mm_shuffle_ps(r1, r1, _MM_SHUFFLE(0, 1, 1, 2)),
                                             _mm_shuffle_ps(r2, r2, _MM_SHUFFLE(3, 2, 3, 3))),
                                  _mm_mul_ps(_mm_shuffle_ps(r1, r1, _MM_SHUFFLE(3, 2, 3, 3)),
                                             _mm_shuffle_ps(r2, r2, _MM_SHUFFLE(0, 1, 1, 2))));
    // The two halves come from different rows: the low lanes mix rows 3 and 4 for the b terms, the
    // high lanes rows 1 and 2 for the a terms.
    const __m128 ba45 = _mm_sub_ps(_mm_mul_ps(_mm_shuffle_ps(r3, r1, _MM_SHUFFLE(0, 0, 0, 0)),
                                              _mm_shuffle_ps(r4, r2, _MM_SHUFFLE(1, 2, 1, 2))),
                                   _mm_mul_ps(_mm_shuffle_ps(r3, r1, _MM_SHUFFLE(1, 2, 1, 2)),
                                              _mm_shuffle_ps(r4, r2, _MM_SHUFFLE(0, 0, 0, 0))));
    // (bk, bk, ak, ak): lanes 1 and 2 of a row of the result take the b terms, 3 and 4 the a terms.
    const __m128 p0 = _mm_shuffle_ps(b03, a03, _MM_SHUFFLE(0, 0, 0, 0));
    const __m128 p1 = _mm_shuffle_ps(b03, a03, _MM_SHUFFLE(1, 1, 1, 1));
    const __m128 p2 = _mm_shuffle_ps(b03, a03, _MM_SHUFFLE(2, 2, 2, 2));
    const __m128 p3 = _mm_shuffle_ps(b03, a03, _MM_SHUFFLE(3, 3, 3, 3));
    const __m128 p4 = _mm_shuffle_ps(ba45, ba45, _MM_SHUFFLE(2, 2, 0, 0));
    const __m128 p5 = _mm_shuffle_ps(ba45, ba45, _MM_SHUFFLE(3, 3, 1, 1));
    // Column k as (M2k, M1k, M4k, M3k).
    const __m128 t0 = _mm_unpacklo_ps(r2, r1), t1 = _mm_unpacklo_ps(r4, r3);
    const __m128 t2 = _mm_unpackhi_ps(r2, r1), t3 = _mm_unpackhi_ps(r4, r3);
    const __m128 col1 = _mm_movelh_ps(t0, t1), col2 = _mm_movehl_ps(t1, t0);
    const __m128 col3 = _mm_movelh_ps(t2, t3), col4 = _mm_movehl_ps(t3, t2);
    // A lane holding INT32_MIN has just the sign bit set. Flipping that bit by xor matches the
    // scalar unary minus even for zero, where 0 - x would give +0 instead of -0.
    const __m128 negateOdd = _mm_castsi128_ps(_mm_setr_epi32(0, INT32_MIN, 0, INT32_MIN));
    const __m128 negateEven = _mm_castsi128_ps(_mm_setr_epi32(INT32_MIN, 0, INT32_MIN, 0));
    // Computes (x1·y1 - x2·y2) + x3·y3 in each lane, then applies the signs. The grouping matters,
    // since float addition is not associative.
    auto cofactors = [](__m128 x1, __m128 y1, __m128 x2, __m128 y2, __m128 x3, __m128 y3, __m128 sign) {
        const __m128 sum = _mm_add_ps(_mm_sub_ps(_mm_mul_ps(x1, y1), _mm_mul_ps(x2, y2)), _mm_mul_ps(x3, y3));
        return _mm_xor_ps(sum, sign);
    };
    const __m128 c1 = cofactors(col2, p0, col3, p1, col4, p2, negateOdd);   // c11 c12 c13 c14
    const __m128 c2 = cofactors(col1, p0, col3, p3, col4, p4, negateEven);  // c21 c22 c23 c24
    const __m128 c3 = cofactors(col1, p1, col2, p3, col4, p5, negateOdd);   // c31 c32 c33 c34
    const __m128 c4 = cofactors(col1, p2, col2, p4, col3, p5, negateEven);  // c41 c42 c43 c44

    float c[4];
    _mm_storeu_ps(c, c1);
    // Row 1 of the cofactors times column 1 of m. This must read m before the stores below, which
    // overwrite it when out is m.
    const float det = m.M11 * c[0] + m.M21 * c[1] + m.M31 * c[2] + m.M41 * c[3];
    const __m128 inv = _mm_set1_ps(1.0f / det);
    _mm_storeu_ps(&out.M11, _mm_mul_ps(c1, inv));
    _mm_storeu_ps(&out.M21, _mm_mul_ps(c2, inv));
    _mm_storeu_ps(&out.M31, _mm_mul_ps(c3, inv));
    _mm_storeu_ps(&out.M41, _mm_mul_ps(c4, inv));
#else
    // Cofactor expansion over 2 x 2 sub-determinants of the lower and upper halves.
    const float b0 = m.M33 * m.M44 - m.M34 * m.M43;
    const float b1 = m.M32 * m.M44 - m.M34 * m.M42;
    const float b2 = m.M32 * m.M43 - m.M33 * m.M42;
    const float b3 = m.M31 * m.M44 - m.M34 * m.M41;
    const float b4 = m.M31 * m.M43 - m.M33 * m.M41;
    const float b5 = m.M31 * m.M42 - m.M32 * m.M41;
    // Each a term uses the same two columns as the b term of the same number, taken from rows 1
    // and 2: a1 and b1 both use columns 2 and 4.
    const float a0 = m.M13 * m.M24 - m.M14 * m.M23;
    const float a1 = m.M12 * m.M24 - m.M14 * m.M22;
    const float a2 = m.M12 * m.M23 - m.M13 * m.M22;
    const float a3 = m.M11 * m.M24 - m.M14 * m.M21;
    const float a4 = m.M11 * m.M23 - m.M13 * m.M21;
    const float a5 = m.M11 * m.M22 - m.M12 * m.M21;

    // The names give the place in the result, already transposed: c12 is the minor of m without
    // row 2 and column 1. The sign is negative where row plus column is odd.
    const float c11 = m.M22 * b0 - m.M23 * b1 + m.M24 * b2;
    const float c21 = -(m.M21 * b0 - m.M23 * b3 + m.M24 * b4);
    const float c31 = m.M21 * b1 - m.M22 * b3 + m.M24 * b5;
    // For an identity with M41 = 5, b4 is 0 - 1·5 = -5, so c41 is -(0 - 1·(-5) + 0) = -5, and the
    // inverse moves back by 5.
    const float c41 = -(m.M21 * b2 - m.M22 * b4 + m.M23 * b5);
    const float c12 = -(m.M12 * b0 - m.M13 * b1 + m.M14 * b2);
    const float c22 = m.M11 * b0 - m.M13 * b3 + m.M14 * b4;
    const float c32 = -(m.M11 * b1 - m.M12 * b3 + m.M14 * b5);
    const float c42 = m.M11 * b2 - m.M12 * b4 + m.M13 * b5;
    const float c13 = m.M42 * a0 - m.M43 * a1 + m.M44 * a2;
    const float c23 = -(m.M41 * a0 - m.M43 * a3 + m.M44 * a4);
    const float c33 = m.M41 * a1 - m.M42 * a3 + m.M44 * a5;
    const float c43 = -(m.M41 * a2 - m.M42 * a4 + m.M43 * a5);
    const float c14 = -(m.M32 * a0 - m.M33 * a1 + m.M34 * a2);
    const float c24 = m.M31 * a0 - m.M33 * a3 + m.M34 * a4;
    const float c34 = -(m.M31 * a1 - m.M32 * a3 + m.M34 * a5);
    const float c44 = m.M31 * a2 - m.M32 * a4 + m.M33 * a5;

    // Determinant along the first column of m (no test for zero: a singular matrix gives non-finite values).
    const float det = m.M11 * c11 + m.M21 * c12 + m.M31 * c13 + m.M41 * c14;
    const float inv = 1.0f / det;
    out = TMatrix{c11 * inv, c12 * inv, c13 * inv, c14 * inv, c21 * inv, c22 * inv, c23 * inv, c24 * inv,
                  c31 * inv, c32 * inv, c33 * inv, c34 * inv, c41 * inv, c42 * inv, c43 * inv, c44 * inv};
#endif
}

TMatrix TMatrix::Invert(const TMatrix& m)
{
    TMatrix out;
    InvertRef(m, out);
    return out;
}

void TMatrix::Transpose(const TMatrix& m, TMatrix& out)
{
    out = TMatrix{m.M11, m.M21, m.M31, m.M41, m.M12, m.M22, m.M32, m.M42,
                  m.M13, m.M23, m.M33, m.M43, m.M14, m.M24, m.M34, m.M44};
}

// With row vectors, a acts first and b second. If a turns by 90 degrees and b moves by (5, 0), the
// point (1, 0) goes to (0, 1) and then (5, 1); with the operands swapped it ends at (0, 6).
void TMatrix::Multiply(const TMatrix& a, const TMatrix& b, TMatrix& out)
{
    // The whole product is formed in a temporary first; writing element by element would spoil
    // later sums when out is a or b.
    out = TMatrix{
        a.M11 * b.M11 + a.M12 * b.M21 + a.M13 * b.M31 + a.M14 * b.M41,
        a.M11 * b.M12 + a.M12 * b.M22 + a.M13 * b.M32 + a.M14 * b.M42,
        a.M11 * b.M13 + a.M12 * b.M23 + a.M13 * b.M33 + a.M14 * b.M43,
        a.M11 * b.M14 + a.M12 * b.M24 + a.M13 * b.M34 + a.M14 * b.M44,
        a.M21 * b.M11 + a.M22 * b.M21 + a.M23 * b.M31 + a.M24 * b.M41,
        a.M21 * b.M12 + a.M22 * b.M22 + a.M23 * b.M32 + a.M24 * b.M42,
        a.M21 * b.M13 + a.M22 * b.M23 + a.M23 * b.M33 + a.M24 * b.M43,
        a.M21 * b.M14 + a.M22 * b.M24 + a.M23 * b.M34 + a.M24 * b.M44,
        a.M31 * b.M11 + a.M32 * b.M21 + a.M33 * b.M31 + a.M34 * b.M41,
        a.M31 * b.M12 + a.M32 * b.M22 + a.M33 * b.M32 + a.M34 * b.M42,
        a.M31 * b.M13 + a.M32 * b.M23 + a.M33 * b.M33 + a.M34 * b.M43,
        a.M31 * b.M14 + a.M32 * b.M24 + a.M33 * b.M34 + a.M34 * b.M44,
        a.M41 * b.M11 + a.M42 * b.M21 + a.M43 * b.M31 + a.M44 * b.M41,
        a.M41 * b.M12 + a.M42 * b.M22 + a.M43 * b.M32 + a.M44 * b.M42,
        a.M41 * b.M13 + a.M42 * b.M23 + a.M43 * b.M33 + a.M44 * b.M43,
        a.M41 * b.M14 + a.M42 * b.M24 + a.M43 * b.M34 + a.M44 * b.M44,
    };
}

void TMatrix::AddRef(const TMatrix& a, const TMatrix& b, TMatrix& out)
{
    out = TMatrix{a.M11 + b.M11, a.M12 + b.M12, a.M13 + b.M13, a.M14 + b.M14, a.M21 + b.M21, a.M22 + b.M22,
                  a.M23 + b.M23, a.M24 + b.M24, a.M31 + b.M31, a.M32 + b.M32, a.M33 + b.M33, a.M34 + b.M34,
                  a.M41 + b.M41, a.M42 + b.M42, a.M43 + b.M43, a.M44 + b.M44};
}

std::string TMatrix::ToString() const
{
    const float rows[4][4] = {{M11, M12, M13, M14}, {M21, M22, M23, M24}, {M31, M32, M33, M34}, {M41, M42, M43, M44}};
    std::string text;
    for (const auto& row : rows) {
        text += "| " + FloatToString(row[0]) + " " + FloatToString(row[1]) + " " + FloatToString(row[2]) + " " +
                FloatToString(row[3]) + " |\n";
    }
    // Every row already ends with a newline, so this one leaves a blank line after the matrix.
    return text + "\n";
}

}  // namespace velmoor
