/*
 * Holds TSinCosFloat::Compute to the library's double sine and cosine narrowed to float, asking
 * for equal bits rather than near values. Hand-picked arguments go through ExpectLibraryBits,
 * while a sweep over float degrees makes the same comparison itself so that it can stop early. The
 * last test ties MathHelper::SinCosDeg to SinDeg and CosDeg in the same way.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/math/MathHelper.h"
#include "engine/math/internal/TSinCosFloat.h"

namespace velmoor {
namespace {

constexpr double kDegreesToRadians = 3.14159265358979323846 / 180.0;

// Copies the representation with memcpy, which avoids the aliasing trouble of a pointer cast.
// Comparing bits is stricter than ==: 0.0f gives 0x00000000 and -0.0f gives 0x80000000, so a lost
// sign of zero shows up.
uint32_t Bits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The same bits as the library's double sine and cosine rounded to float (NaN: any NaN).
void ExpectLibraryBits(double x)
{
    float sine = 0.0f;
    float cosine = 0.0f;
    TSinCosFloat::Compute(x, sine, cosine);
    const float wantedSine = static_cast<float>(std::sin(x));
    const float wantedCosine = static_cast<float>(std::cos(x));
    // Infinity lands here as well as NaN, since its sine and cosine are NaN. NaN has many bit
    // patterns, so only NaN-ness is compared.
    if (std::isnan(wantedSine)) {
        EXPECT_TRUE(std::isnan(sine) && std::isnan(cosine)) << x;
        return;
    }
    EXPECT_EQ(Bits(sine), Bits(wantedSine)) << std::hexfloat << x;
    EXPECT_EQ(Bits(cosine), Bits(wantedCosine)) << std::hexfloat << x;
}

TEST(SinCosFloatTest, HardArgumentsGiveTheLibrarysBits)
{
    const struct {
        const char* name;
        double x;
    } cases[] = {
        {"zero", 0.0},
        {"negative zero", -0.0},
        {"tiny", 1e-30},
        {"right angle (cosine near zero)", 90.0 * kDegreesToRadians},
        {"half turn (sine near zero)", 180.0 * kDegreesToRadians},
        {"three quarters", -270.0 * kDegreesToRadians},
        {"full turn", 360.0 * kDegreesToRadians},
        {"many turns", 123456.0 * 360.0 * kDegreesToRadians},
        {"just inside the fast range", 1048575.9},
        {"beyond the fast range", 3.0e7},
        {"huge", 1e300},
        {"infinity", std::numeric_limits<double>::infinity()},
        {"NaN", std::numeric_limits<double>::quiet_NaN()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectLibraryBits(c.x);
    }
}

TEST(SinCosFloatTest, ASweepOfFloatDegreesGivesTheLibrarysBits)
{
    // Every 4,099th float up to a million degrees, both signs, as the rotation matrix asks.
    const float limit = 1.0e6f;
    const uint32_t last = Bits(limit);
    int mismatches = 0;
    // For non-negative floats a larger bit pattern means a larger value, so counting in bits walks
    // from zero through the subnormals up to the limit.
    for (uint32_t bits = 0; bits <= last && mismatches < 5; bits += 4099) {
        for (const uint32_t sign : {0u, 0x80000000u}) {
            const uint32_t pattern = bits | sign;
            float degrees;
            std::memcpy(&degrees, &pattern, sizeof degrees);
            // The constant is a double, so the float is widened before the multiplication and the
            // product is not rounded to float.
            const double x = degrees * kDegreesToRadians;
            float sine = 0.0f;
            float cosine = 0.0f;
            TSinCosFloat::Compute(x, sine, cosine);
            if (Bits(sine) != Bits(static_cast<float>(std::sin(x))) ||
                Bits(cosine) != Bits(static_cast<float>(std::cos(x)))) {
                ++mismatches;
                ADD_FAILURE() << "degrees " << std::hexfloat << degrees;
            }
        }
    }
}

TEST(SinCosFloatTest, SinCosDegAgreesWithSinDegAndCosDeg)
{
    for (const float degrees : {0.0f, 30.0f, 45.0f, 90.0f, 137.25f, -200.5f, 359.999f, 7200.125f}) {
        SCOPED_TRACE(degrees);
        float sine = 0.0f;
        float cosine = 0.0f;
        MathHelper::SinCosDeg(degrees, sine, cosine);
        EXPECT_EQ(Bits(sine), Bits(MathHelper::SinDeg(degrees)));
        EXPECT_EQ(Bits(cosine), Bits(MathHelper::CosDeg(degrees)));
    }
}

}  // namespace
}  // namespace velmoor
