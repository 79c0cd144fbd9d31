#pragma once

#include <cstdint>

#include "engine/math/internal/BitCast.h"

namespace velmoor {

// A stub packed into one integer for the per-step sort: the value's bits mapped so that unsigned
// order is float order (bits 63..32), whether it is an end stub (bit 31: a begin sorts before an
// end at equal values) and the wrapper index (bits 30..0). Sorting by the upper 33 bits with a
// stable sort gives the stub arrays' order exactly, for every value but NaN (NaN is in no order;
// the collider sorts by the float values when one is present).
class TStubKey {
public:
    static constexpr uint64_t kWrapperMask = 0x7fffffffu;

    static uint64_t Make(float value, uint32_t end, uint32_t wrapper)
    {
        // + 0.0f turns -0 into +0: the two are equal as floats and must be equal here.
        const uint32_t bits = BitCast<uint32_t>(value + 0.0f);
        const uint32_t ordered = (bits & 0x80000000u) != 0 ? ~bits : (bits | 0x80000000u);
        return (static_cast<uint64_t>(ordered) << 32) | (static_cast<uint64_t>(end) << 31) | wrapper;
    }
    static int Wrapper(uint64_t key) { return static_cast<int>(key & kWrapperMask); }
    static uint32_t End(uint64_t key) { return static_cast<uint32_t>(key >> 31) & 1u; }
    static bool IsBegin(uint64_t key) { return End(key) == 0; }
    static bool SortsBefore(uint64_t a, uint64_t b) { return (a >> 31) < (b >> 31); }
};

}  // namespace velmoor
