/*
 * Blends four values placed around a circle into one number for a two-axis input. GetValue finds
 * the quadrant, interpolates along the arc and along the opposite arc, mixes the two results and
 * clamps the outcome. The arc results are kept in members, so even a lookup modifies the object
 * and one instance must not be used from several threads at once.
 */
#include "engine/joints/TCircularInterpolator.h"

namespace velmoor {

namespace {
constexpr float kPi = 3.14159274f;
}

std::shared_ptr<TCircularInterpolator> TCircularInterpolator::Create(float value1, float value2, float value3,
                                                                     float value4, float minimum, float maximum)
{
    auto interpolator = std::make_shared<TCircularInterpolator>();
    interpolator->value1 = value1;
    interpolator->value2 = value2;
    interpolator->value3 = value3;
    interpolator->value4 = value4;
    interpolator->minvalue = minimum;
    interpolator->maxValue = maximum;
    return interpolator;
}

float TCircularInterpolator::GetValue(float x, float y)
{
    float r = 0.0f;
    const float t = MathHelper::Distance(x, y);
    const float theta = MathHelper::ToRadians(MathHelper::Atan2Deg(y, x));

    bool inQuadrant = true;
    if (x > 0.0f && y > 0.0f) {
        const float a = theta * twoOverPi;
        circleValue1 = MathHelper::Lerp(value1, value2, a);
        circleValue2 = MathHelper::Lerp(value3, value4, a);
    } else if (x < 0.0f && y > 0.0f) {
        const float a = (theta - MathHelper::PiOver2) * twoOverPi;
        circleValue1 = MathHelper::Lerp(value2, value3, a);
        circleValue2 = MathHelper::Lerp(value4, value1, a);
    } else if (x < 0.0f && y < 0.0f) {
        // Below the X axis the arctangent is negative, so a full turn is added before the
        // quadrant's start is subtracted. For (-1, -1), -135 degrees becomes 225, less 180 leaves
        // 45, and a is 0.5: halfway from value3 to value4.
        const float a = (theta + MathHelper::TwoPi - kPi) * twoOverPi;
        circleValue1 = MathHelper::Lerp(value3, value4, a);
        circleValue2 = MathHelper::Lerp(value1, value2, a);
    } else if (x > 0.0f && y < 0.0f) {
        const float a = (theta + MathHelper::TwoPi - 3.0f * MathHelper::PiOver2) * twoOverPi;
        circleValue1 = MathHelper::Lerp(value4, value1, a);
        circleValue2 = MathHelper::Lerp(value2, value3, a);
    } else {
        inQuadrant = false;
    }

    // The quadrant tests are strict, so points exactly on an axis are handled by the branches
    // below. There x = 0.5, y = 0 gives a weight of 0.25, a quarter of the way from value1 to
    // value3. At (0, 0), or with a NaN component, no branch applies and r stays 0 until the clamp.
    if (inQuadrant) {
        r = MathHelper::Lerp(circleValue1, circleValue2, (1.0f - t) * 0.5f);
    } else if (x == 0.0f && y > 0.0f) {
        r = MathHelper::Lerp(value2, value4, (1.0f - y) / 2.0f);
    } else if (x == 0.0f && y < 0.0f) {
        r = MathHelper::Lerp(value4, value2, (1.0f + y) / 2.0f);
    } else if (y == 0.0f && x > 0.0f) {
        r = MathHelper::Lerp(value1, value3, (1.0f - x) / 2.0f);
    } else if (y == 0.0f && x < 0.0f) {
        r = MathHelper::Lerp(value3, value1, (1.0f + x) / 2.0f);
    }
    // Should the bounds be crossed, the minimum wins because it is applied last.
    return MathHelper::Max(minvalue, MathHelper::Min(r, maxValue));
}

}  // namespace velmoor
