/*
 * Blocks the calling thread for at least the given time; zero returns immediately.
 */
#include "platform/RealTimeSleep.h"

#include <chrono>
#include <thread>

namespace velmoor::platform {

void SleepRealTime(uint32_t milliseconds)
{
    if (milliseconds > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
}

}  // namespace velmoor::platform
