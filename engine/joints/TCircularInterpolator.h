#pragma once

#include <memory>

#include "engine/math/MathHelper.h"
#include "engine/math/TObject.h"
#include "engine/math/Vector2.h"

namespace velmoor {

/// Maps a direction (x, y), components between -1 and 1, to a value by blending four values
/// placed at +X, +Y, -X and -Y around the circle; the result is clamped to [minvalue, maxValue].
class TCircularInterpolator : public TObject {
public:
    /// An interpolator with value1 to value4 at +X, +Y, −X, −Y, results clamped to [minimum, maximum].
    static std::shared_ptr<TCircularInterpolator> Create(float value1, float value2, float value3, float value4,
                                                         float minimum, float maximum);
    /// GetValue of the direction v.
    float GetValueFromVector(const Vector2& v) { return GetValue(v.X, v.Y); }
    /// The blended value for the direction (x, y), clamped.
    float GetValue(float x, float y);

    std::string ToString() const override { return "TCircularInterpolator"; }

    /// Scratch of the last GetValue: the value blended around the circle towards the direction.
    float circleValue1 = 0.0f;
    /// Scratch of the last GetValue: the value blended towards the opposite direction.
    float circleValue2 = 0.0f;
    /// The value at +X.
    float value1 = 0.0f;
    /// The value at +Y.
    float value2 = 0.0f;
    /// The value at −X.
    float value3 = 0.0f;
    /// The value at −Y.
    float value4 = 0.0f;
    /// The largest result.
    float maxValue = MathHelper::MaxValueF;
    /// The smallest result (the name is spelt as it always was).
    float minvalue = 1e-38f;
    /// 2 / π, for the blend.
    float twoOverPi = 0.6366197f;
};

}  // namespace velmoor
