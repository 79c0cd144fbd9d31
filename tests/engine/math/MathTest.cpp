/*
 * Checks the engine's 2-D vectors, scalar helpers, unit conversion and 4x4 matrices against
 * hand-worked values, against identities such as matrix times inverse, and against reference
 * computations: std::to_chars for float text and a scalar cofactor expansion for the inverse.
 * Points are treated as row vectors on the left of the matrix, so translation sits in the fourth
 * row and the left factor of a product acts first. Two small builders supply the matrices that
 * several tests share. The in-place tests pass one object as both input and output, which exposes
 * a routine that overwrites a field it still has to read.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/math/Calculator.h"
#include "engine/math/MathHelper.h"
#include "engine/math/TConvertUnits.h"
#include "engine/math/TMatrix.h"
#include "engine/math/Vector2.h"

namespace velmoor {
namespace {

// Walks both matrices as sixteen consecutive floats starting at M11, so it relies on the fields
// being declared row by row with no gaps. Index k becomes row k / 4 + 1 and column k % 4 + 1: k =
// 7 is reported as M24. EXPECT rather than ASSERT lets one call report several wrong elements, and
// a NaN fails too because it lies within no tolerance.
void ExpectMatrixNear(const TMatrix& actual, const TMatrix& expected, float tolerance)
{
    const float* a = &actual.M11;
    const float* e = &expected.M11;
    for (int k = 0; k < 16; ++k) {
        EXPECT_NEAR(a[k], e[k], tolerance) << "element M" << (k / 4 + 1) << (k % 4 + 1);
    }
}

// A rigid transform: rotation then translation, as bodies and geometries build theirs.
TMatrix RigidTransform(float radians, float x, float y)
{
    TMatrix rotation;
    TMatrix::CreateRotationZRef(radians, rotation);
    TMatrix translation;
    TMatrix::CreateTranslation(x, y, 0, translation);
    TMatrix result;
    // The left factor acts first, so the point is rotated about the origin and then moved. With a
    // quarter turn and an offset of (10, 20), (1, 0) becomes (0, 1) and then (10, 21). With the
    // factors swapped the offset would be rotated as well, giving (-20, 11).
    TMatrix::Multiply(rotation, translation, result);
    return result;
}

// An invertible matrix (determinant -207) whose last column is not 0, 0, 0, 1, so it exercises the
// terms that a plain 2-D transform would leave at zero.
TMatrix General()
{
    return TMatrix::Create(2, -1, 0.5f, 3, 1, 4, -2, 0, 0, 1, 3, -1, 5, -3, 2, 1);
}

// --- Vector2 ---------------------------------------------------------------------------------

TEST(Vector2Test, SharedVectorsAreHandedOutAsCopies)
{
    Vector2 a = Vector2::Zero();
    const Vector2 b = Vector2::Zero();
    EXPECT_NE(&a, &b);
    a.SetParts(5, 5);
    EXPECT_EQ(b, Vector2(0, 0));
    EXPECT_EQ(Vector2::Zero(), Vector2(0, 0));
    Vector2 one = Vector2::One();
    one.Scale(3);
    EXPECT_EQ(Vector2::One(), Vector2(1, 1));
    EXPECT_EQ(Vector2::UnitX(), Vector2(1, 0));
    EXPECT_EQ(Vector2::UnitY(), Vector2(0, 1));
    // Running the initialisation again after the constants have been handed out must leave them at
    // their usual values.
    Vector2::InitVector2();
    EXPECT_EQ(Vector2::One(), Vector2(1, 1));
}

TEST(Vector2Test, InPlaceOperationsChain)
{
    Vector2 v(1, 2);
    // Step by step: (1, 2) becomes (2, 3), (4, 6), (3, 6), (6, 3) and finally (2, 1). Each call
    // has to return the object itself, since a returned copy would leave v at the result of the
    // first Add.
    Vector2& same = v.Add(Vector2(1, 1)).Scale(2).Subtract(Vector2(1, 0)).Multiply(Vector2(2, 0.5f)).Divide(Vector2(3, 3));
    EXPECT_EQ(&same, &v);
    EXPECT_EQ(v, Vector2(2, 1));
}

TEST(Vector2Test, LengthsDistancesAndProducts)
{
    const Vector2 a(3, 4);
    const Vector2 b(-1, 1);
    // The inputs are chosen so that the results are exact in binary and can be compared with ==: a
    // has length 5, and a - b = (4, 3) has length 5 as well.
    EXPECT_EQ(a.Length(), 5.0f);
    EXPECT_EQ(a.LengthSquared(), 25.0f);
    EXPECT_EQ(Vector2::Distance(a, b), 5.0f);
    EXPECT_EQ(Vector2::DistanceSquared(a, b), 25.0f);
    EXPECT_EQ(Vector2::Dot(a, b), 1.0f);
    EXPECT_EQ(Vector2::AddVectors(a, b), Vector2(2, 5));
    EXPECT_EQ(Vector2::SubtractVectors(a, b), Vector2(4, 3));
    EXPECT_EQ(Vector2::DividVectors(a, Vector2(2, 8)), Vector2(1.5f, 0.5f));
    EXPECT_EQ(Vector2::MultiplyVectors(a, b), Vector2(-3, 4));
    EXPECT_EQ(Vector2::ScaleVector(a, -2), Vector2(-6, -8));
    // A quarter of the way from a to b: 3 + 0.25 * -4 = 2 and 4 + 0.25 * -3 = 3.25.
    EXPECT_EQ(Vector2::Lerp(a, b, 0.25f), Vector2(2, 3.25f));
}

TEST(Vector2Test, NormalizeGivesUnitLengthAndZeroGivesNonFinite)
{
    Vector2 v(3, -4);
    v.Normalize();
    EXPECT_FLOAT_EQ(v.X, 0.6f);
    EXPECT_FLOAT_EQ(v.Y, -0.8f);
    Vector2 out;
    Vector2::NormalizeRef(Vector2(0, 10), out);
    EXPECT_EQ(out, Vector2(0, 1));

    // A zero vector has no direction, and the result is expected to be non-finite rather than
    // zero. A caller that may hold a zero vector has to test for it before normalising.
    Vector2 zero;
    zero.Normalize();
    EXPECT_FALSE(std::isfinite(zero.X));
    Vector2::NormalizeRef(Vector2(), out);
    EXPECT_FALSE(std::isfinite(out.Y));
}

TEST(Vector2Test, RefOperationsMayWriteIntoAnInput)
{
    Vector2 a(1, 2);
    const Vector2 b(10, 20);
    Vector2::AddVectorsRef(a, b, a);
    EXPECT_EQ(a, Vector2(11, 22));
    // All three arguments are one object here, so each component must be read from both operands
    // before it is stored.
    Vector2::SubtractVectorsRef(a, a, a);
    EXPECT_EQ(a, Vector2(0, 0));

    Vector2 c(2, 4);
    Vector2::LerpRef(c, b, 0.5f, c);
    EXPECT_EQ(c, Vector2(6, 12));
    Vector2::ScaleRef(c, 0.5f, c);
    EXPECT_EQ(c, Vector2(3, 6));
    // The length has to be taken before either component is stored. The ratio Y / X staying at 2
    // shows that both were divided by the same length.
    Vector2::NormalizeRef(c, c);
    EXPECT_NEAR(c.Length(), 1.0f, 1e-6f);
    EXPECT_NEAR(c.Y / c.X, 2.0f, 1e-6f);

    // Transforming in place: Y must be computed from the original X.
    const TMatrix m = RigidTransform(0.5f, 7, -3);
    Vector2 p(2, 5);
    Vector2 expected;
    Vector2::TransformRef(p, m, expected);
    Vector2::TransformRef(p, m, p);
    EXPECT_EQ(p, expected);
    Vector2 n(2, 5);
    Vector2::TransformNormalRef(n, m, expected);
    Vector2::TransformNormalRef(n, m, n);
    EXPECT_EQ(n, expected);
}

TEST(Vector2Test, TransformAppliesTranslationButNormalsDoNot)
{
    // The linear part has four different entries, so swapped rows and columns would show: (1, 1)
    // gives 1 + 3 and 2 + 4, where the transposed matrix would give 1 + 2 and 3 + 4. The fourth
    // row adds (10, 20) for points only.
    const TMatrix m = TMatrix::Create(1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 1, 0, 10, 20, 0, 1);
    Vector2 out;
    Vector2::TransformRef(Vector2(1, 1), m, out);
    EXPECT_EQ(out, Vector2(1 + 3 + 10, 2 + 4 + 20));
    Vector2::TransformNormalRef(Vector2(1, 1), m, out);
    EXPECT_EQ(out, Vector2(4, 6));
}

TEST(Vector2Test, EqualsIsExactAndToStringFormats)
{
    const float sum = 0.1f + 0.2f;
    // The expectation comes from == itself, so the test holds whichever way the sum rounds; Equals
    // must agree with it and allow no tolerance.
    EXPECT_EQ(Vector2(sum, 0).Equals(Vector2(0.3f, 0)), sum == 0.3f ? 1 : 0);
    EXPECT_EQ(Vector2(1, 2).Equals(Vector2(1, 2)), 1);
    // 2.0000002f is the very next float above 2, so a difference in the last bit already counts as
    // unequal.
    EXPECT_EQ(Vector2(1, 2).Equals(Vector2(1, 2.0000002f)), 0);
    EXPECT_EQ(Vector2(1.5f, -2).ToString(), "{X: 1.5 Y: -2}");
    EXPECT_EQ(Vector2().ToString(), "{X: 0 Y: 0}");
}

// FloatToString is built without std::to_chars (not every standard library the engine is built
// with has it for float); it must write what to_chars writes: the shortest text that reads back,
// fixed or scientific, whichever is shorter.
TEST(Vector2Test, FloatToStringWritesWhatToCharsWrites)
{
    const auto expected = [](float value) {
        char buffer[64];
        // to_chars writes no terminating zero, so the end of the text must be taken from
        // result.ptr.
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        return std::string(buffer, result.ptr);
    };
    const auto fromBits = [](uint32_t bits) {
        float value;
        // memcpy reinterprets the bits without breaking the aliasing rules, which a pointer cast
        // would do.
        std::memcpy(&value, &bits, sizeof value);
        return value;
    };
    // Hand-picked edges: both zeros, the limits, the smallest subnormal, the infinities, and
    // values near the change of notation. 100000 is shorter as 1e+05, while 0.001 and 1e-03 tie at
    // five characters and a tie goes to fixed notation.
    std::vector<float> values = {0.0f, -0.0f, 1.0f, 0.1f, 0.3f, 1.5f, -2.0f, 100000.0f, 123456.0f, 1e-4f,
                                 0.001f, 3.40282e38f, std::numeric_limits<float>::max(),
                                 std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min(),
                                 std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                                 16777216.0f, 9.999999e-5f, 0.016666668f, 512.0f, 1024.0f / 3.0f};
    // Every power of two (where the neighbours are unevenly far) and the floats beside it.
    for (int exponent = 1; exponent < 255; ++exponent) {
        for (int delta = -1; delta <= 1; ++delta) {
            // A delta of -1 becomes 0xFFFFFFFF when cast, and the unsigned addition wraps round to
            // subtract one. With exponent 1 that yields the largest subnormal; exponents stop at
            // 254 because 255 encodes infinities and NaNs.
            values.push_back(fromBits((static_cast<uint32_t>(exponent) << 23) + static_cast<uint32_t>(delta)));
        }
    }
    // Bit patterns from a fixed sequence, NaNs left out (to_chars writes their payload's sign).
    uint32_t state = 12345u;
    // The unsigned arithmetic wraps by definition and the start value is fixed, so every run tests
    // the same floats and a failure can be repeated.
    for (int i = 0; i < 200000; ++i) {
        state = state * 1664525u + 1013904223u;
        const float value = fromBits(state);
        if (!std::isnan(value)) {
            values.push_back(value);
        }
    }
    int mismatches = 0;
    for (const float value : values) {
        const std::string written = FloatToString(value);
        // The order of the two conditions matters: the counter advances on every mismatch, but
        // only the first ten are printed. The final check on the count still sees the rest.
        if (written != expected(value) && ++mismatches <= 10) {
            ADD_FAILURE() << "value " << expected(value) << " written as " << written;
        }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(FloatToString(std::numeric_limits<float>::quiet_NaN()), "nan");
}

// --- MathHelper -------------------------------------------------------------------------------

TEST(MathHelperTest, Clamp)
{
    // In the row with reversed bounds, 0.5 lies below min 1 and above max 0, so the row shows
    // which bound is applied last. Checking min first and max second would give 0 instead of 1.
    const struct {
        float value, min, max, result;
    } cases[] = {
        {5, 0, 1, 1}, {-1, 0, 1, 0}, {0.5f, 0, 1, 0.5f}, {0.5f, 1, 0, 1},  // min > max: min wins
        {0, 0, 1, 0}, {1, 0, 1, 1},   {-7, -7, -7, -7},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MathHelper::Clamp(c.value, c.min, c.max), c.result) << c.value << " in [" << c.min << ", " << c.max << "]";
    }
}

TEST(MathHelperTest, LerpSmoothStepAndDistance)
{
    EXPECT_EQ(MathHelper::Lerp(2, 6, 0.25f), 3.0f);
    EXPECT_EQ(MathHelper::Lerp(2, 6, 1.5f), 8.0f);  // t is not clamped
    EXPECT_EQ(MathHelper::SmoothStep(0, 100, 0.5f), 50.0f);
    EXPECT_EQ(MathHelper::SmoothStep(0, 100, 1), 100.0f);
    EXPECT_EQ(MathHelper::SmoothStep(0, 100, 0), 0.0f);
    // The weight is t * t * (3 - 2t): 0.0625 * 2.5 = 0.15625, which of 100 is 15.625.
    EXPECT_FLOAT_EQ(MathHelper::SmoothStep(0, 100, 0.25f), 15.625f);
    EXPECT_FLOAT_EQ(MathHelper::SmoothStep(0, 100, 2), -400.0f);  // weight 4 * (3 - 4), not clamped
    EXPECT_EQ(MathHelper::Distance(3, -2), 5.0f);
    EXPECT_EQ(MathHelper::Distance(-2, 3), 5.0f);
}

TEST(MathHelperTest, AngleConversionsAndConstants)
{
    // The two ratio names hold the opposite of what they say.
    EXPECT_EQ(MathHelper::DegreesToRadiansRatio, 57.2957802f);
    EXPECT_EQ(MathHelper::RadiansToDegreesratio, 0.0174532924f);
    // Only the constants' names are reversed; the functions convert the right way, one radian
    // giving about 57.3 degrees. Swapping the constants' values to suit their names would have to
    // go together with a change in whatever reads them.
    EXPECT_EQ(MathHelper::ToDegrees(1), 57.2957802f);
    EXPECT_EQ(MathHelper::ToRadians(180), 180 * 0.0174532924f);
    EXPECT_FLOAT_EQ(MathHelper::ToRadians(180), MathHelper::TwoPi / 2);
    EXPECT_EQ(MathHelper::MaxValueF, 3.40282002e+38f);
    // MinValueF is positive, so it cannot serve as a starting value below all negative numbers.
    EXPECT_GT(MathHelper::MinValueF, 0.0f);
    // Written as a subtraction because 2147483648 does not fit in an int, so the literal with a
    // minus sign would have a wider type.
    EXPECT_EQ(MathHelper::MinValueInt, -2147483647 - 1);
    EXPECT_TRUE(std::isinf(MathHelper::PositiveInfinityF));

    EXPECT_NEAR(MathHelper::SinDeg(30), 0.5f, 1e-7f);
    EXPECT_NEAR(MathHelper::CosDeg(60), 0.5f, 1e-7f);
    EXPECT_NEAR(MathHelper::Atan2Deg(1, 1), 45.0f, 1e-5f);
    // The first argument is y. The signs of both arguments select the quadrant: y = 1, x = -1
    // gives 135, where the arctangent of y / x alone would give -45. The next case has x = 0,
    // where that quotient does not exist.
    EXPECT_NEAR(MathHelper::Atan2Deg(1, -1), 135.0f, 1e-5f);
    EXPECT_NEAR(MathHelper::Atan2Deg(-1, 0), -90.0f, 1e-5f);
}

// --- Calculator -------------------------------------------------------------------------------

TEST(CalculatorTest, CrossProducts)
{
    const Vector2 a(2, 3);
    EXPECT_EQ(Calculator::CrossVV(a, Vector2(5, 7)), 2.0f * 7 - 3.0f * 5);
    // For a vector (x, y) and scalar s, CrossVF gives (s * y, -s * x) and CrossFV gives (-s * y, s
    // * x), so the order of the arguments decides the sign.
    EXPECT_EQ(Calculator::CrossVF(a, 2), Vector2(6, -4));
    EXPECT_EQ(Calculator::CrossFV(2, a), Vector2(-6, 4));
    Vector2 out;
    Calculator::CrossVFRef(a, 2, out);
    EXPECT_EQ(out, Vector2(6, -4));
    Calculator::CrossFVRef(2, a, out);
    EXPECT_EQ(out, Vector2(-6, 4));
    // The two scalar products are each other's negation, and CrossVV(v, CrossFV(1, v)) = |v|^2.
    EXPECT_EQ(Calculator::CrossVF(a, -1.5f), Calculator::CrossFV(1.5f, a));
    // CrossFV(1, a) is a turned by a quarter, (-3, 2), and the cross product is 2 * 2 - 3 * -3 =
    // 13, the squared length of a.
    EXPECT_EQ(Calculator::CrossVV(a, Calculator::CrossFV(1, a)), a.LengthSquared());
}

TEST(CalculatorTest, TruncateRef)
{
    // Longer than max: capped, and the argument itself is normalised.
    Vector2 v(3, 4);
    Vector2 out;
    // The length 5 exceeds 2, so (3, 4) is reduced to (0.6, 0.8) and doubled. Because v is changed
    // along the way, a caller that still needs the original must pass a copy.
    Calculator::TruncateRef(v, 2, out);
    EXPECT_FLOAT_EQ(out.X, 1.2f);
    EXPECT_FLOAT_EQ(out.Y, 1.6f);
    EXPECT_FLOAT_EQ(v.X, 0.6f);
    EXPECT_FLOAT_EQ(v.Y, 0.8f);

    // Shorter than max: the same vector comes out.
    Vector2 shorter(0.3f, 0.4f);
    Calculator::TruncateRef(shorter, 10, out);
    EXPECT_FLOAT_EQ(out.X, 0.3f);
    EXPECT_FLOAT_EQ(out.Y, 0.4f);

    // Zero vector: zero result, argument untouched (no division by zero).
    Vector2 zero;
    // Preset to a value that cannot be the answer, so a return that never wrote the result would
    // be noticed.
    out.SetParts(9, 9);
    Calculator::TruncateRef(zero, 5, out);
    EXPECT_EQ(out, Vector2(0, 0));
    EXPECT_EQ(zero, Vector2(0, 0));

    // Negative max: the unnormalised vector scaled by that value.
    Vector2 w(3, 4);
    // The result has length 10, not 2: a negative limit acts as a plain factor, and here the
    // argument keeps its value.
    Calculator::TruncateRef(w, -2, out);
    EXPECT_EQ(out, Vector2(-6, -8));
    EXPECT_EQ(w, Vector2(3, 4));
}

TEST(ConvertUnitsTest, RatioAndReciprocal)
{
    // Relies on the ratio being 50 on entry, since nothing has set it in this test.
    EXPECT_EQ(TConvertUnits::ToDisplayUnits(2), 100.0f);
    EXPECT_FLOAT_EQ(TConvertUnits::ToSimUnits(100), 2.0f);
    TConvertUnits::SetDisplayUnitsToSimUnitsRatio(4);
    EXPECT_EQ(TConvertUnits::ToDisplayUnitsVector(Vector2(1, -2)), Vector2(4, -8));
    // A ratio of 4 has the exact reciprocal 0.25, which is why == is good enough here but not for
    // the division by 50 above.
    EXPECT_EQ(TConvertUnits::ToSimUnitsVector(Vector2(8, 2)), Vector2(2, 0.5f));
    // The ratio is static state that outlives the test, so it is put back for later conversions
    // and for a repeated run of this test.
    TConvertUnits::SetDisplayUnitsToSimUnitsRatio(50);
    EXPECT_EQ(TConvertUnits::ToDisplayUnits(1), 50.0f);
}

// --- TMatrix ----------------------------------------------------------------------------------

TEST(TMatrixTest, NewMatrixIsZeroAndIdentityIsACopy)
{
    // A new matrix is all zeros, not the identity; used as a transform before being filled, it
    // would collapse every point to the origin.
    const TMatrix zero;
    const float* z = &zero.M11;
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(z[k], 0.0f);
    }
    TMatrix identity = TMatrix::Identity();
    EXPECT_EQ(identity, TMatrix::Create(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1));
    identity.M41 = 5;
    EXPECT_EQ(TMatrix::Identity().M41, 0.0f);
}

TEST(TMatrixTest, CreateKeepsFieldOrder)
{
    // Sixteen different values reveal any swapped argument. The order is row by row, so the fifth
    // value lands in M21 and the thirteenth in M41.
    const TMatrix m = TMatrix::Create(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    EXPECT_EQ(m.M12, 2.0f);
    EXPECT_EQ(m.M21, 5.0f);
    EXPECT_EQ(m.M34, 12.0f);
    EXPECT_EQ(m.M41, 13.0f);
    EXPECT_EQ(m.M44, 16.0f);
    EXPECT_EQ(m.ToString(), "| 1 2 3 4 |\n| 5 6 7 8 |\n| 9 10 11 12 |\n| 13 14 15 16 |\n\n");
    EXPECT_EQ(m.Copy(), m);
    TMatrix target;
    m.CopyTo(target);
    EXPECT_EQ(target, m);
}

TEST(TMatrixTest, RotationConvention)
{
    // Local (x, y) maps to (x cos - y sin, x sin + y cos): with y down, positive turns clockwise.
    const float angle = MathHelper::PiOver2;
    const TMatrix m = TMatrix::CreateRotationZ(angle);
    Vector2 out;
    Vector2::TransformRef(Vector2(1, 0), m, out);
    EXPECT_NEAR(out.X, 0, 1e-6f);
    EXPECT_NEAR(out.Y, 1, 1e-6f);
    Vector2::TransformRef(Vector2(0, 1), m, out);
    EXPECT_NEAR(out.X, -1, 1e-6f);
    EXPECT_NEAR(out.Y, 0, 1e-6f);

    const float theta = 0.4f;
    const TMatrix r = TMatrix::CreateRotationZ(theta);
    EXPECT_NEAR(r.M11, std::cos(theta), 1e-6f);
    EXPECT_NEAR(r.M12, std::sin(theta), 1e-6f);
    // These are exact while the comparison with std::cos and std::sin is not: the paired entries
    // must hold one and the same sine and cosine.
    EXPECT_EQ(r.M21, -r.M12);
    EXPECT_EQ(r.M22, r.M11);
    EXPECT_EQ(r.M33, 1.0f);
    EXPECT_EQ(r.M44, 1.0f);
    EXPECT_EQ(r.M13, 0.0f);
    EXPECT_EQ(r.M41, 0.0f);

    // The Ref form writes all sixteen fields.
    TMatrix filled = TMatrix::Create(9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9);
    TMatrix::CreateRotationZRef(theta, filled);
    EXPECT_EQ(filled, r);
}

TEST(TMatrixTest, TranslationMovesPoints)
{
    // Starts from a full matrix, because CreateTranslation must also overwrite the fields that end
    // up as 0 or 1.
    TMatrix t = General();
    TMatrix::CreateTranslation(3, -4, 2, t);
    TMatrix expected = TMatrix::Identity();
    expected.M41 = 3;
    expected.M42 = -4;
    expected.M43 = 2;
    EXPECT_EQ(t, expected);

    Vector2 out;
    Vector2::TransformRef(Vector2(1, 0), RigidTransform(MathHelper::PiOver2, 10, 20), out);
    EXPECT_NEAR(out.X, 10, 1e-5f);
    EXPECT_NEAR(out.Y, 21, 1e-5f);
}

TEST(TMatrixTest, InverseTimesOriginalIsIdentity)
{
    const TMatrix cases[] = {RigidTransform(0.7f, 120, -35), RigidTransform(-2.5f, 0.5f, 3), General(), TMatrix::Identity()};
    for (const TMatrix& m : cases) {
        SCOPED_TRACE(m.ToString());
        const TMatrix inverse = TMatrix::Invert(m);
        TMatrix product;
        // Both orders are checked, since rounding errors in the computed inverse need not be alike
        // on the left and on the right.
        TMatrix::Multiply(inverse, m, product);
        ExpectMatrixNear(product, TMatrix::Identity(), 1e-5f);
        TMatrix::Multiply(m, inverse, product);
        ExpectMatrixNear(product, TMatrix::Identity(), 1e-5f);

        // General() is the case that stops here, its M14 being 3; the rigid transforms and the
        // identity go on.
        if (m.M14 != 0 || m.M24 != 0 || m.M34 != 0 || m.M44 != 1) {
            continue;  // not an affine 2-D transform: points do not round-trip through TransformRef
        }
        // A world point taken back to local coordinates.
        Vector2 world;
        Vector2 local;
        Vector2::TransformRef(Vector2(2, -7), m, world);
        Vector2::TransformRef(world, inverse, local);
        // The tolerance is wider than above because an offset such as 120 is added and then taken
        // away again, which costs low-order digits of the small coordinates.
        EXPECT_NEAR(local.X, 2, 1e-3f);
        EXPECT_NEAR(local.Y, -7, 1e-3f);
    }
}

// The cofactor expansion one element at a time, as the engine's plain build computes it.
TMatrix CofactorInverse(const TMatrix& m)
{
    // b0 to b5 are the 2x2 determinants of rows three and four, a0 to a5 those of rows one and
    // two; sharing them saves expanding a 3x3 determinant for each element. The grouping of terms
    // fixes the rounding, so an algebraically equal rewrite could change the last bits and break
    // the comparison below.
    const float b0 = m.M33 * m.M44 - m.M34 * m.M43, b1 = m.M32 * m.M44 - m.M34 * m.M42;
    const float b2 = m.M32 * m.M43 - m.M33 * m.M42, b3 = m.M31 * m.M44 - m.M34 * m.M41;
    const float b4 = m.M31 * m.M43 - m.M33 * m.M41, b5 = m.M31 * m.M42 - m.M32 * m.M41;
    const float a0 = m.M13 * m.M24 - m.M14 * m.M23, a1 = m.M12 * m.M24 - m.M14 * m.M22;
    const float a2 = m.M12 * m.M23 - m.M13 * m.M22, a3 = m.M11 * m.M24 - m.M14 * m.M21;
    const float a4 = m.M11 * m.M23 - m.M13 * m.M21, a5 = m.M11 * m.M22 - m.M12 * m.M21;
    // The names c11 to c44 give the position in the inverse, so the transposition is already done:
    // c12 is the cofactor of M21. For General(), b0 = 5, b1 = -2 and b2 = 11, so c11 = 4 * 5 - (-2
    // * -2) + 0 * 11 = 16.
    const float c11 = m.M22 * b0 - m.M23 * b1 + m.M24 * b2, c21 = -(m.M21 * b0 - m.M23 * b3 + m.M24 * b4);
    const float c31 = m.M21 * b1 - m.M22 * b3 + m.M24 * b5, c41 = -(m.M21 * b2 - m.M22 * b4 + m.M23 * b5);
    const float c12 = -(m.M12 * b0 - m.M13 * b1 + m.M14 * b2), c22 = m.M11 * b0 - m.M13 * b3 + m.M14 * b4;
    const float c32 = -(m.M11 * b1 - m.M12 * b3 + m.M14 * b5), c42 = m.M11 * b2 - m.M12 * b4 + m.M13 * b5;
    const float c13 = m.M42 * a0 - m.M43 * a1 + m.M44 * a2, c23 = -(m.M41 * a0 - m.M43 * a3 + m.M44 * a4);
    const float c33 = m.M41 * a1 - m.M42 * a3 + m.M44 * a5, c43 = -(m.M41 * a2 - m.M42 * a4 + m.M43 * a5);
    const float c14 = -(m.M32 * a0 - m.M33 * a1 + m.M34 * a2), c24 = m.M31 * a0 - m.M33 * a3 + m.M34 * a4;
    const float c34 = -(m.M31 * a1 - m.M32 * a3 + m.M34 * a5), c44 = m.M31 * a2 - m.M32 * a4 + m.M33 * a5;
    // The determinant is the first column of m times the first row of cofactors: for General(), 2
    // * 16 + 1 * -29 + 0 * 6 + 5 * -42 = -207. A zero determinant makes inv infinite or NaN, and
    // this is passed on unchecked.
    const float inv = 1.0f / (m.M11 * c11 + m.M21 * c12 + m.M31 * c13 + m.M41 * c14);
    return TMatrix{c11 * inv, c12 * inv, c13 * inv, c14 * inv, c21 * inv, c22 * inv, c23 * inv, c24 * inv,
                   c31 * inv, c32 * inv, c33 * inv, c34 * inv, c41 * inv, c42 * inv, c43 * inv, c44 * inv};
}

// The vector form must keep every bit of the element-wise one, the signs of zeros included: geometries' contacts are found through it and the golden hashes rest on them.
TEST(TMatrixTest, InverseHasTheBitsOfTheCofactorExpansion)
{
    // The zero matrix belongs here too: its zero cofactors times an infinite reciprocal give NaN
    // throughout, which takes the NaN branch below.
    std::vector<TMatrix> cases = {RigidTransform(0.7f, 120, -35), RigidTransform(-2.5f, 0.5f, 3), General(),
                                  TMatrix::Identity(), TMatrix{}};
    for (float angle : {0.0f, -0.0f, MathHelper::PiOver2, 2 * MathHelper::PiOver2, -MathHelper::PiOver2}) {
        for (float x : {0.0f, -0.0f, 512.0f, -3.25f}) {
            cases.push_back(RigidTransform(angle, x, -x));
            // The sign has to be set by hand because the row-times-column sums add +0 to it, and
            // -0 + 0 is +0.
            cases.back().M21 = -cases.back().M12;  // -0 where the sine is +0
        }
    }
    uint32_t seed = 12345u;
    // Dropping the low eight bits leaves 0 to 2^24 - 1; subtracting 2^23 and dividing by 65536
    // gives values from -128 to just under 128. Each such integer fits a float's 24-bit
    // significand, so the conversion is exact. The seed is captured by reference so that
    // successive calls continue one sequence.
    auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(static_cast<int32_t>(seed >> 8) - (1 << 23)) / 65536.0f;
    };
    for (int i = 0; i < 200; ++i) {
        TMatrix m;
        float* e = &m.M11;
        for (int k = 0; k < 16; ++k) {
            // In every third matrix k = 2, 7 and 12 are zeroed, which are M13, M24 and M41, so
            // zero products also occur among ordinary values.
            e[k] = i % 3 == 0 && k % 5 == 2 ? 0.0f : next();
        }
        cases.push_back(m);
    }
    // An infinity and a NaN must spread to the same elements in both forms; a shortcut that
    // skipped a multiplication by zero would differ, since zero times infinity is NaN.
    TMatrix special = General();
    special.M23 = std::numeric_limits<float>::infinity();
    special.M32 = std::numeric_limits<float>::quiet_NaN();
    cases.push_back(special);
    for (const TMatrix& m : cases) {
        SCOPED_TRACE(m.ToString());
        const TMatrix expected = CofactorInverse(m);
        const TMatrix inverse = TMatrix::Invert(m);
        const float* got = &inverse.M11;
        const float* want = &expected.M11;
        for (int k = 0; k < 16; ++k) {
            SCOPED_TRACE(k);
            if (std::isnan(want[k])) {
                EXPECT_TRUE(std::isnan(got[k]));  // which NaN comes out is the processor's choice
                continue;
            }
            uint32_t gotBits = 0, wantBits = 0;
            // The bits are compared because == on floats treats +0 and -0 as equal.
            std::memcpy(&gotBits, &got[k], sizeof gotBits);
            std::memcpy(&wantBits, &want[k], sizeof wantBits);
            EXPECT_EQ(gotBits, wantBits) << got[k] << " against " << want[k];
        }
    }
}

TEST(TMatrixTest, InvertOfSingularMatrixIsNotFinite)
{
    const TMatrix singular;  // all zeros: no guard against a zero determinant
    // No error is reported for a matrix without an inverse, so the caller must either know that
    // one exists or check that the result is finite.
    const TMatrix inverse = TMatrix::Invert(singular);
    EXPECT_FALSE(std::isfinite(inverse.M11));
}

TEST(TMatrixTest, OperationsMayWriteIntoAnInput)
{
    const TMatrix a = General();
    const TMatrix b = RigidTransform(0.3f, 4, 5);

    TMatrix fresh;
    TMatrix::Multiply(a, b, fresh);
    TMatrix aliasA = a;
    // Storing M11 early would spoil M12, which still needs the old M11 of the left operand. The
    // right operand, and both operands at once, are tried next because each has its own fields
    // that could be overwritten too soon.
    TMatrix::Multiply(aliasA, b, aliasA);
    EXPECT_EQ(aliasA, fresh);
    TMatrix aliasB = b;
    TMatrix::Multiply(a, aliasB, aliasB);
    EXPECT_EQ(aliasB, fresh);
    TMatrix square = a;
    TMatrix expectedSquare;
    TMatrix::Multiply(a, a, expectedSquare);
    TMatrix::Multiply(square, square, square);
    EXPECT_EQ(square, expectedSquare);

    TMatrix inverse = a;
    TMatrix::InvertRef(inverse, inverse);
    EXPECT_EQ(inverse, TMatrix::Invert(a));

    TMatrix transposed = a;
    // Each mirrored pair has to be exchanged through a saved value: M12 becomes 1, yet its old
    // value -1 must still arrive in M21.
    TMatrix::Transpose(transposed, transposed);
    EXPECT_EQ(transposed, TMatrix::Create(2, 1, 0, 5, -1, 4, 1, -3, 0.5f, -2, 3, 2, 3, 0, -1, 1));

    TMatrix sum = a;
    // Doubling a float is exact short of overflow, so the sum can be compared without a tolerance.
    TMatrix::AddRef(sum, sum, sum);
    TMatrix doubled = a;
    float* d = &doubled.M11;
    for (int k = 0; k < 16; ++k) {
        d[k] *= 2;
    }
    EXPECT_EQ(sum, doubled);
}

TEST(TMatrixTest, MultiplyIsRowTimesColumn)
{
    const TMatrix a = TMatrix::Create(1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    const TMatrix b = TMatrix::Create(5, 6, 0, 0, 7, 8, 0, 0, 0, 0, 1, 0, 1, 1, 0, 1);
    TMatrix out;
    TMatrix::Multiply(a, b, out);
    // The first element is 1 * 5 + 2 * 7 = 19; the factors in the other order would give 5 * 1 + 6
    // * 3 = 23. The fourth row of b passes through unchanged because the fourth row of a is that
    // of the identity.
    EXPECT_EQ(out, TMatrix::Create(19, 22, 0, 0, 43, 50, 0, 0, 0, 0, 1, 0, 1, 1, 0, 1));
}

TEST(TMatrixTest, RightAndUpVectors)
{
    TMatrix m = General();
    const Vector3 right = m.GetRight();
    EXPECT_EQ(right.X, 2.0f);
    EXPECT_EQ(right.Y, -1.0f);
    EXPECT_EQ(right.Z, 0.5f);
    // Right is the first three fields of row one and up those of row two. The setters leave the
    // fourth column alone, which the M14 check at the end shows by still finding 3.
    m.SetUp(Vector3{7, 8, 9});
    EXPECT_EQ(m.M21, 7.0f);
    EXPECT_EQ(m.M22, 8.0f);
    EXPECT_EQ(m.M23, 9.0f);
    EXPECT_EQ(m.M24, 0.0f);
    const Vector3 up = m.GetUp();
    EXPECT_EQ(up.Z, 9.0f);
    m.SetRight(Vector3{});
    EXPECT_EQ(m.M11, 0.0f);
    EXPECT_EQ(m.M14, 3.0f);
}

}  // namespace
}  // namespace velmoor
