/*
 * Blends four corner values across a rectangle, limiting first the point and then the result.
 */
#include "engine/geometry/TBilinearInterpolator.h"

namespace velmoor {

TBilinearInterpolator TBilinearInterpolator::Create(const Vector2& min, const Vector2& max, float value1,
                                                    float value2, float value3, float value4, float minValue,
                                                    float maxValue)
{
    TBilinearInterpolator interpolator;
    interpolator.SetMin(min);
    interpolator.SetMax(max);
    interpolator._value1 = value1;
    interpolator._value2 = value2;
    interpolator._value3 = value3;
    interpolator._value4 = value4;
    interpolator._minValue = minValue;
    interpolator._maxValue = maxValue;
    return interpolator;
}

// Blends along x on both y sides, then between them along y. With the rectangle (0, 0) to (2, 2),
// values 0, 8, 12, 4 and the point (1, 0.5), the sides give 2 and 10, and fy = 0.25 gives 4 before
// the final clamp.
float TBilinearInterpolator::GetValue(float x, float y) const
{
    x = MathHelper::Clamp(x, _min.X, _max.X);
    y = MathHelper::Clamp(y, _min.Y, _max.Y);
    const float fx = (x - _min.X) / (_max.X - _min.X);
    const float fy = (y - _min.Y) / (_max.Y - _min.Y);
    const float value = MathHelper::Lerp(MathHelper::Lerp(_value1, _value4, fx), MathHelper::Lerp(_value2, _value3, fx), fy);
    return MathHelper::Clamp(value, _minValue, _maxValue);
}

}  // namespace velmoor
