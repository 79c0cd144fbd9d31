/*
 * Takes milliseconds from an installed source or the steady clock, and measures a span by storing
 * one reading and subtracting it from a later one. The static timer calls do this on one shared
 * stopwatch, created on first use, so overlapping timings overwrite each other's start.
 */
#include "engine/simulator/TStopWatch.h"

#include <chrono>
#include <cstdio>

namespace velmoor {

std::unique_ptr<TStopWatch> TStopWatch::s_shared;
std::function<int32_t()> TStopWatch::s_clock;

void TStopWatch::SetClock(std::function<int32_t()> clock) { s_clock = std::move(clock); }

int32_t EngineClockMilliseconds()
{
    if (TStopWatch::s_clock) {
        return TStopWatch::s_clock();
    }
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    return static_cast<int32_t>(static_cast<uint32_t>(ms));
}

void TStopWatch::Start() { ms = EngineClockMilliseconds(); }

void TStopWatch::Stop()
{
    // Unsigned subtraction stays correct across a wrap: from 0xFFFFFFF0 to 0x00000010 gives 32.
    time = static_cast<int32_t>(static_cast<uint32_t>(EngineClockMilliseconds()) - static_cast<uint32_t>(ms));
    if (time > 0) {
        std::printf("time: %d\n", time);
    }
}

void TStopWatch::InitShared() { s_shared = std::make_unique<TStopWatch>(); }

void TStopWatch::StartTimer()
{
    if (!s_shared) InitShared();
    s_shared->Start();
}

void TStopWatch::EndTimer()
{
    if (!s_shared) InitShared();
    s_shared->Stop();
}

}  // namespace velmoor
