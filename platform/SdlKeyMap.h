#pragma once

#include <cstdint>

namespace velmoor::platform {

// Translation of SDL's key and button numbers into the codes of Input (Key::..., MouseButton::...).
// Keys the layer does not know give 0 (never queried).
int KeyFromSdlKeycode(int32_t sdlKeycode);
int MouseButtonFromSdl(int sdlButton);

}  // namespace velmoor::platform
