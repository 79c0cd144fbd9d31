#pragma once

#include <cstdint>
#include <limits>

namespace velmoor {

/// Scalar helpers. Trigonometry goes through the degree functions below, because the engine
/// routes every sine, cosine and arc tangent through ToDegrees/ToRadians.
class MathHelper {
public:
    /// Degrees per radian, 180 / π (whatever its name says).
    static constexpr float DegreesToRadiansRatio = 57.2957802f;  // degrees per radian
    /// Radians per degree (π / 180).
    static constexpr float RadiansToDegreesratio = 0.0174532924f;  // radians per degree
    /// 2π.
    static constexpr float TwoPi = 6.28318548f;
    /// π / 2.
    static constexpr float PiOver2 = 1.57079637f;
    /// π / 4.
    static constexpr float PiOver4 = 0.785398185f;
    /// 3.40282e38, just below the largest float: a break point never reached, a limit that does not bind.
    static constexpr float MaxValueF = 3.40282002e+038f;
    /// About 1e-38, a tiny positive float (the bilinear interpolator's floor).
    static constexpr float MinValueF = 9.99999935e-039f;
    /// The largest 32-bit integer.
    static constexpr int32_t MaxValueInt = 2147483647;
    /// The smallest 32-bit integer.
    static constexpr int32_t MinValueInt = -2147483647 - 1;
    /// Positive infinity.
    static constexpr float PositiveInfinityF = std::numeric_limits<float>::infinity();

    /// a + t·(b − a).
    static float Lerp(float a, float b, float t) { return a + t * (b - a); }
    /// Lerp from a to b with the smooth step t²·(3 − 2t) in place of t.
    static float SmoothStep(float a, float b, float t) { return Lerp(a, b, t * t * (3.0f - 2.0f * t)); }
    /// The larger of a and b.
    static float Max(float a, float b) { return a > b ? a : b; }
    /// The smaller of a and b.
    static float Min(float a, float b) { return a < b ? a : b; }
    /// value limited to [min, max].
    static float Clamp(float value, float min, float max) { return Max(min, Min(value, max)); }
    /// |b − a|.
    static float Distance(float a, float b);
    /// Degrees to radians.
    static float ToRadians(float degrees) { return degrees * RadiansToDegreesratio; }
    /// Radians to degrees.
    static float ToDegrees(float radians) { return radians * DegreesToRadiansRatio; }

    /// The platform's degree trigonometry, in single precision.
    static float SinDeg(float degrees);
    /// The cosine of an angle in degrees, in single precision.
    static float CosDeg(float degrees);
    /// Both at once, the same values as SinDeg and CosDeg give.
    static void SinCosDeg(float degrees, float& sine, float& cosine);
    /// Arc tangent of y / x in degrees, in (-180, 180].
    static float Atan2Deg(float y, float x);
};

}  // namespace velmoor
