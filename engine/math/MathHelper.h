#pragma once

#include <cstdint>
#include <limits>

namespace velmoor {

// Scalar helpers. Trigonometry goes through the degree functions below, because the engine
// routes every sine, cosine and arc tangent through ToDegrees/ToRadians.
class MathHelper {
public:
    static constexpr float DegreesToRadiansRatio = 57.2957802f;  // degrees per radian
    static constexpr float RadiansToDegreesratio = 0.0174532924f;  // radians per degree
    static constexpr float TwoPi = 6.28318548f;
    static constexpr float PiOver2 = 1.57079637f;
    static constexpr float PiOver4 = 0.785398185f;
    static constexpr float MaxValueF = 3.40282002e+038f;
    static constexpr float MinValueF = 9.99999935e-039f;
    static constexpr int32_t MaxValueInt = 2147483647;
    static constexpr int32_t MinValueInt = -2147483647 - 1;
    static constexpr float PositiveInfinityF = std::numeric_limits<float>::infinity();

    static float Lerp(float a, float b, float t) { return a + t * (b - a); }
    static float SmoothStep(float a, float b, float t) { return Lerp(a, b, t * t * (3.0f - 2.0f * t)); }
    static float Max(float a, float b) { return a > b ? a : b; }
    static float Min(float a, float b) { return a < b ? a : b; }
    static float Clamp(float value, float min, float max) { return Max(min, Min(value, max)); }
    static float Distance(float a, float b);
    static float ToRadians(float degrees) { return degrees * RadiansToDegreesratio; }
    static float ToDegrees(float radians) { return radians * DegreesToRadiansRatio; }

    // The platform's degree trigonometry, in single precision.
    static float SinDeg(float degrees);
    static float CosDeg(float degrees);
    // Both at once, the same values as SinDeg and CosDeg give.
    static void SinCosDeg(float degrees, float& sine, float& cosine);
    // Arc tangent of y / x in degrees, in (-180, 180].
    static float Atan2Deg(float y, float x);
};

}  // namespace velmoor
