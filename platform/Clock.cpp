/*
 * Reads time from one of two sources, fixed at construction by a flag that the later calls branch
 * on: the steady clock's distance from a stored start, or a counter moved by hand.
 */
#include "platform/Clock.h"

#include "platform/PlatformError.h"
#include "platform/RealTimeSleep.h"

namespace velmoor::platform {

Clock::Clock(bool isVirtual, uint32_t start)
    : _virtual(isVirtual), _virtualNow(start), _realStart(std::chrono::steady_clock::now())
{
}

Clock Clock::Real() { return Clock(false, 0); }

Clock Clock::Virtual(uint32_t startMilliseconds) { return Clock(true, startMilliseconds); }

uint32_t Clock::GetMilliseconds() const
{
    if (_virtual) {
        return _virtualNow;
    }
    // The steady clock is monotonic, so adjusting the system time cannot make readings jump back.
    const auto elapsed = std::chrono::steady_clock::now() - _realStart;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    return static_cast<uint32_t>(static_cast<uint64_t>(ms));  // keeps the low 32 bits: wraps
}

void Clock::Set(uint32_t milliseconds)
{
    if (!_virtual) {
        throw PlatformError("Only a virtual clock can be set");
    }
    _virtualNow = milliseconds;
}

void Clock::Advance(uint32_t milliseconds)
{
    if (!_virtual) {
        throw PlatformError("Only a virtual clock can be advanced");
    }
    // From 4294967290, advancing by 10 gives 4, and Elapsed between the two still yields 10.
    _virtualNow += milliseconds;  // unsigned arithmetic wraps at 2^32
}

void Clock::Sleep(uint32_t milliseconds)
{
    if (_virtual) {
        // Wraps just as Advance does.
        _virtualNow += milliseconds;
    } else {
        SleepRealTime(milliseconds);
    }
}

}  // namespace velmoor::platform
