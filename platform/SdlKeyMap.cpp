/*
 * Maps SDL key and button numbers to the codes that Input stores. Letters, digits and function
 * keys form unbroken runs on both sides and are shifted by an offset; the rest go through a
 * switch. The fallback 0 lies outside Input's valid range, so feeding it there changes nothing.
 */
#include "platform/SdlKeyMap.h"

#include <SDL.h>

#include "platform/Input.h"

namespace velmoor::platform {

int KeyFromSdlKeycode(int32_t sdlKeycode)
{
    // SDL names letter keys by their lower-case character: SDLK_d is 3 after SDLK_a, which gives
    // 65 + 3 = 68, Key::D.
    if (sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z) {
        return Key::A + (sdlKeycode - SDLK_a);
    }
    if (sdlKeycode >= SDLK_0 && sdlKeycode <= SDLK_9) {
        return Key::Digit0 + (sdlKeycode - SDLK_0);
    }
    if (sdlKeycode >= SDLK_F1 && sdlKeycode <= SDLK_F12) {
        return Key::F1 + (sdlKeycode - SDLK_F1);
    }
    switch (sdlKeycode) {
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    // Left and right modifiers share one code, so Input cannot tell them apart.
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return Key::Shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return Key::Control;
    case SDLK_LALT:
    case SDLK_RALT: return Key::Alt;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_SPACE: return Key::Space;
    case SDLK_LEFT: return Key::Left;
    case SDLK_UP: return Key::Up;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_DOWN: return Key::Down;
    default: return 0;
    }
}

int MouseButtonFromSdl(int sdlButton)
{
    // The numbers cannot be passed straight on: SDL counts the middle button as 2 and the right as
    // 3, the reverse of MouseButton.
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return MouseButton::Left;
    case SDL_BUTTON_RIGHT: return MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
    default: return 0;
    }
}

}  // namespace velmoor::platform
