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
    static std::shared_ptr<TCircularInterpolator> Create(float value1, float value2, float value3, float value4,
                                                         float minimum, float maximum);
    float GetValueFromVector(const Vector2& v) { return GetValue(v.X, v.Y); }
    float GetValue(float x, float y);

    std::string ToString() const override { return "TCircularInterpolator"; }

    float circleValue1 = 0.0f;
    float circleValue2 = 0.0f;
    float value1 = 0.0f;
    float value2 = 0.0f;
    float value3 = 0.0f;
    float value4 = 0.0f;
    float maxValue = MathHelper::MaxValueF;
    float minvalue = 1e-38f;
    float twoOverPi = 0.6366197f;
};

}  // namespace velmoor
