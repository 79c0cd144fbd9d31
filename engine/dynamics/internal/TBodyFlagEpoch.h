#pragma once

#include <atomic>
#include <cstdint>

namespace velmoor {

// Advances whenever any body's enabled or static flag is set. The broad phase copies those flags
// for its pair filter; when the epoch moved since it last looked, it reads every geometry again
// (a body does not know its geometries, and the flags change rarely).
class TBodyFlagEpoch {
public:
    static void Advance() { s_epoch.fetch_add(1, std::memory_order_relaxed); }
    static uint32_t Current() { return s_epoch.load(std::memory_order_relaxed); }

private:
    static inline std::atomic<uint32_t> s_epoch{0};
};

}  // namespace velmoor
