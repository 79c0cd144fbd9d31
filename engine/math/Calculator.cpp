/*
 * Caps a vector's length; a zero vector skips Normalize, which would turn it into NaN.
 */
#include "engine/math/Calculator.h"

#include "engine/math/MathHelper.h"

namespace velmoor {

void Calculator::TruncateRef(Vector2& v, float max, Vector2& out)
{
    const float m = MathHelper::Min(v.Length(), max);
    if (m > 0.0f) {
        v.Normalize();
    }
    out.X = v.X * m;
    out.Y = v.Y * m;
}

}  // namespace velmoor
