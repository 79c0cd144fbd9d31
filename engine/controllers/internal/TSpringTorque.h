#pragma once

#include <cmath>

#include "engine/math/MathHelper.h"

namespace velmoor::controllers_detail {

// sign(t) * min(|t|, maxTorque), with the sign of 0 being 0.
inline float LimitTorque(float torque, float maxTorque)
{
    const float sign = torque > 0.0f ? 1.0f : (torque < 0.0f ? -1.0f : 0.0f);
    return sign * MathHelper::Min(std::fabs(torque), maxTorque);
}

}  // namespace velmoor::controllers_detail
