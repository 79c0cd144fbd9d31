#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace velmoor {

/// The engine's millisecond clock: a 32-bit wrapping count from a monotonic source (the steady
/// clock unless TStopWatch::SetClock gave another). The simulator's phase timings read it.
int32_t EngineClockMilliseconds();

/// A developer aid: Stop prints "time: " and the milliseconds since Start.
class TStopWatch {
public:
    /// Notes the clock's milliseconds.
    void Start();
    /// Prints "time: " and the milliseconds since Start (when more than 0) to standard output.
    void Stop();
    /// Start on the shared stopwatch.
    static void StartTimer();
    /// Stop on the shared stopwatch.
    static void EndTimer();
    /// Creates the shared stopwatch anew (engine start-up).
    static void InitShared();
    /// Makes the engine's clock read the given source (a program's virtual clock, so that its
    /// timings are reproducible); an empty function restores the steady clock.
    static void SetClock(std::function<int32_t()> clock);

    /// The clock reading at Start, milliseconds.
    int32_t ms = 0;
    /// The milliseconds between Start and the last Stop.
    int32_t time = 0;

private:
    static std::unique_ptr<TStopWatch> s_shared;
    static std::function<int32_t()> s_clock;

    friend int32_t EngineClockMilliseconds();
};

}  // namespace velmoor
