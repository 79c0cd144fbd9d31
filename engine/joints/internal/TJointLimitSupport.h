#pragma once

#include "engine/math/MathHelper.h"

namespace velmoor::joints_detail {

// The one-sided limit shared by the angle-limit joints (on an angle) and the slider joint (on a
// distance): which limit is violated, by how much, and an accumulated impulse that may only push
// the value back inside.

// Sets the violated flags for value against [lower, upper] and returns the error: how far value
// lies beyond the violated limit, or 0 inside the range or within slop of the limit. The
// accumulated impulse is dropped when value comes back inside or crosses to the other limit.
inline float UpdateLimitState(float value, float lower, float upper, float slop, int& upperViolated,
                              int& lowerViolated, float& accumulated)
{
    if (value > upper) {
        if (lowerViolated) {
            lowerViolated = 0;
            accumulated = 0.0f;
        }
        upperViolated = 1;
        return value >= upper + slop ? value - upper : 0.0f;
    }
    if (value >= lower) {
        lowerViolated = 0;
        upperViolated = 0;
        accumulated = 0.0f;
        return 0.0f;
    }
    if (upperViolated) {
        upperViolated = 0;
        accumulated = 0.0f;
    }
    lowerViolated = 1;
    return value <= lower - slop ? value - lower : 0.0f;
}

// Adds impulse to accumulated, clamped to <= 0 beyond the upper limit and >= 0 beyond the lower
// one, and returns the part actually added; previous keeps the accumulated value before.
inline float AccumulateClamped(float impulse, int upperViolated, float& accumulated, float& previous)
{
    previous = accumulated;
    const float sum = previous + impulse;
    accumulated = upperViolated ? MathHelper::Min(sum, 0.0f) : MathHelper::Max(sum, 0.0f);
    return accumulated - previous;
}

}  // namespace velmoor::joints_detail
