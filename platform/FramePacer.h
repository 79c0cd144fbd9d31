#pragma once

#include <cstdint>

namespace velmoor::platform {

// One pacing decision: how long to wait before showing the frame, and when the next frame is due.
struct FramePace {
    uint32_t waitMilliseconds;
    double nextSlotMilliseconds;
};

// The pacing rule of Present, as a pure function. Frames are due on a grid of slots `period`
// milliseconds apart; `nextSlot` is the slot this frame aims for. When the frame is early it waits
// until that slot (rounded up to whole milliseconds) and the next slot is one period later, so the
// fraction of a period that whole milliseconds cannot express is carried into the next frame.
// When the frame is on time or late it does not wait at all, and the next slot is the first slot
// of the grid after `now` (frames that were missed are dropped, not caught up).
FramePace PaceFrame(double nowMilliseconds, double nextSlotMilliseconds, double periodMilliseconds);

// Applies PaceFrame to readings of the wrapping 32-bit millisecond clock. The first frame never
// waits and starts the slot grid.
class FramePacer {
public:
    explicit FramePacer(int framesPerSecond);

    // Returns the milliseconds to wait before presenting the frame at clock reading `now`.
    uint32_t Pace(uint32_t nowMilliseconds);

    double GetPeriod() const { return _period; }

private:
    double _period;
    bool _started = false;
    uint32_t _lastReading = 0;
    double _timeline = 0.0;  // milliseconds since the first frame, unwrapped
    double _nextSlot = 0.0;  // on the same timeline
};

}  // namespace velmoor::platform
