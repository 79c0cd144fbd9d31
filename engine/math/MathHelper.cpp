/*
 * Gives degree-based trigonometry in float, converting angles with a double constant so that the
 * only narrowing is the final cast.
 */
#include "engine/math/MathHelper.h"

#include <cmath>

#include "engine/math/internal/TSinCosFloat.h"

namespace velmoor {

namespace {
constexpr double kDegreesToRadians = TSinCosFloat::kDegreesToRadians;
}

float MathHelper::Distance(float a, float b) { return std::fabs(b - a); }

// The double constant promotes the product, so std::sin runs in double.
float MathHelper::SinDeg(float degrees) { return static_cast<float>(std::sin(degrees * kDegreesToRadians)); }

float MathHelper::CosDeg(float degrees) { return static_cast<float>(std::cos(degrees * kDegreesToRadians)); }

void MathHelper::SinCosDeg(float degrees, float& sine, float& cosine)
{
    // The library's values, rounded to float, by a cheaper exact path (see TSinCosFloat).
    TSinCosFloat::ComputeDegrees(degrees, sine, cosine);
}

// Two float arguments select the float std::atan2; only the division runs in double.
float MathHelper::Atan2Deg(float y, float x) { return static_cast<float>(std::atan2(y, x) / kDegreesToRadians); }

}  // namespace velmoor
