#pragma once

#include <string_view>

namespace velmoor::platform {

// Translation of the browser's key and button names into the codes of Input (Key::...,
// MouseButton::...): a KeyboardEvent's `code` (the key's place on the keyboard, as "KeyA",
// "ArrowLeft", "F1", "Space") and a MouseEvent's `button` (0 left, 1 middle, 2 right). Keys the
// layer does not know give 0 (never queried).
int KeyFromDomCode(std::string_view code);
int MouseButtonFromDom(int domButton);

}  // namespace velmoor::platform
