#pragma once

#include <cstdint>
#include <memory>

namespace velmoor {

// The engine's millisecond clock: a 32-bit wrapping count from a monotonic source.
int32_t EngineClockMilliseconds();

// A developer aid: Stop prints "time: " and the milliseconds since Start.
class TStopWatch {
public:
    void Start();
    void Stop();
    static void StartTimer();
    static void EndTimer();
    // Creates the shared stopwatch anew (engine start-up).
    static void InitShared();

    int32_t ms = 0;
    int32_t time = 0;

private:
    static std::unique_ptr<TStopWatch> s_shared;
};

}  // namespace velmoor
