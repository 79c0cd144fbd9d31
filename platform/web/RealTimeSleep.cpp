#include "platform/RealTimeSleep.h"

namespace velmoor::platform {

// The browser paces the frames (requestAnimationFrame); a wait here would only block the page.
void SleepRealTime(uint32_t) {}

}  // namespace velmoor::platform
