#pragma once

#include "engine/math/MathHelper.h"
#include "engine/math/TObject.h"
#include "engine/math/Vector2.h"

namespace velmoor {

/// Interpolates four corner values bilinearly over a rectangle; results are clamped to
/// [_minValue, _maxValue]. A stand-alone utility: nothing in the engine calls it.
class TBilinearInterpolator : public TObject {
public:
    /// The smallest value GetValue returns.
    float GetMinValue() const { return _minValue; }
    /// The largest value GetValue returns.
    float GetMaxValue() const { return _maxValue; }
    /// The rectangle's minimum corner.
    Vector2 GetMin() const { return _min; }
    /// The rectangle's maximum corner.
    Vector2 GetMax() const { return _max; }
    /// Sets the rectangle's minimum corner.
    void SetMin(const Vector2& min) { _min.Set(min); }
    /// Sets the rectangle's maximum corner.
    void SetMax(const Vector2& max) { _max.Set(max); }

    /// An interpolator over min–max with value1 at (min.X, min.Y), value2 at (min.X, max.Y), value3 at (max.X, max.Y), value4 at (max.X, min.Y), results clamped to [minValue, maxValue].
    static TBilinearInterpolator Create(const Vector2& min, const Vector2& max, float value1, float value2,
                                        float value3, float value4, float minValue, float maxValue);

    /// GetValue at v.
    float GetValueFromVector(const Vector2& v) const { return GetValue(v.X, v.Y); }
    /// The point is clamped into the rectangle first.
    float GetValue(float x, float y) const;

private:
    Vector2 _max;
    Vector2 _min;
    float _value1 = 0;  // at (min.X, min.Y)
    float _value2 = 0;  // at (min.X, max.Y)
    float _value3 = 0;  // at (max.X, max.Y)
    float _value4 = 0;  // at (max.X, min.Y)
    float _maxValue = MathHelper::MaxValueF;
    // A tiny positive number, so by default no result is zero or negative.
    float _minValue = MathHelper::MinValueF;
};

}  // namespace velmoor
