#include "platform/FramePacer.h"

#include <algorithm>
#include <cmath>

#include "platform/PlatformError.h"

namespace velmoor::platform {

FramePace PaceFrame(double nowMilliseconds, double nextSlotMilliseconds, double periodMilliseconds)
{
    // Slots are sums of a period that binary floating point cannot hold exactly (1000 / 60): a
    // slot that should fall on a whole millisecond may come out a hair above it. The tolerance keeps
    // such a hair from costing a whole extra millisecond.
    constexpr double kTolerance = 1.0e-6;
    if (nowMilliseconds < nextSlotMilliseconds - kTolerance) {
        const double wait = std::ceil(nextSlotMilliseconds - nowMilliseconds - kTolerance);
        return {static_cast<uint32_t>(wait), nextSlotMilliseconds + periodMilliseconds};
    }
    const double missed =
        std::floor(std::max(0.0, nowMilliseconds - nextSlotMilliseconds + kTolerance) / periodMilliseconds);
    return {0, nextSlotMilliseconds + (missed + 1.0) * periodMilliseconds};
}

FramePacer::FramePacer(int framesPerSecond)
{
    if (framesPerSecond <= 0) {
        throw PlatformError("The refresh rate must be positive");
    }
    _period = 1000.0 / framesPerSecond;
}

uint32_t FramePacer::Pace(uint32_t nowMilliseconds)
{
    if (!_started) {
        _started = true;
        _lastReading = nowMilliseconds;
        _timeline = 0.0;
        _nextSlot = 0.0;
    } else {
        _timeline += static_cast<double>(static_cast<uint32_t>(nowMilliseconds - _lastReading));
        _lastReading = nowMilliseconds;
    }
    const FramePace pace = PaceFrame(_timeline, _nextSlot, _period);
    _nextSlot = pace.nextSlotMilliseconds;
    return pace.waitMilliseconds;
}

}  // namespace velmoor::platform
