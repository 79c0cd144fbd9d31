#pragma once

namespace velmoor {

// How two geometries' friction coefficients combine.
struct FrictionType {
    static constexpr int Average = 0;
    static constexpr int Minimum = 1;
};

}  // namespace velmoor
