#pragma once

#include <cstdint>

namespace velmoor::platform {

// Waits for real time to pass (a real Clock's Sleep). Desktop: blocks the thread. Browser: does
// nothing, since the page's requestAnimationFrame paces the frames and blocking its one thread
// would freeze the page (platform/web/RealTimeSleep.cpp, chosen by the build).
void SleepRealTime(uint32_t milliseconds);

}  // namespace velmoor::platform
