#pragma once

#include <chrono>
#include <cstdint>

namespace velmoor::platform {

// The millisecond clock. Readings are 32-bit and wrap around after 2^32 ms (about 49.7 days);
// differences taken in uint32_t arithmetic stay correct across the wrap.
//
// A real clock counts wall time from its creation. A virtual clock only moves when its owner
// sets or advances it; Sleep on a virtual clock advances it instead of blocking, so a headless
// run paced to 100 frames per second sees exactly 10 ms pass per frame.
class Clock {
public:
    static Clock Real();
    static Clock Virtual(uint32_t startMilliseconds = 0);

    bool IsVirtual() const { return _virtual; }
    uint32_t GetMilliseconds() const;

    // Virtual clocks only; a real clock throws PlatformError.
    void Set(uint32_t milliseconds);
    void Advance(uint32_t milliseconds);

    // Real: blocks the thread for the given time (in the browser build it returns at once: the page
    // paces the frames). Virtual: advances the clock by it.
    void Sleep(uint32_t milliseconds);

    // Milliseconds from `earlier` to `later`, correct across one wrap of the 32-bit counter.
    static uint32_t Elapsed(uint32_t earlier, uint32_t later) { return later - earlier; }

private:
    Clock(bool isVirtual, uint32_t start);

    bool _virtual;
    uint32_t _virtualNow;
    std::chrono::steady_clock::time_point _realStart;
};

}  // namespace velmoor::platform
