#pragma once

namespace velmoor {

/// How two geometries' friction coefficients combine.
struct FrictionType {
    /// The friction of a pair is the mean of the two coefficients (the default).
    static constexpr int Average = 0;
    /// The friction of a pair is the smaller of the two coefficients.
    static constexpr int Minimum = 1;
};

}  // namespace velmoor
