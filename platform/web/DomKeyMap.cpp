/*
 * Turns the browser's key and button identifiers into Input's codes by trying one rule after
 * another: letters, digits, function keys, then a table of named keys. The first rule that fits
 * returns, and a code that fits none ends as 0. Nothing is kept between calls, so they may come in
 * any order.
 */
#include "platform/web/DomKeyMap.h"

#include "platform/Input.h"

namespace velmoor::platform {

namespace {

// "F1".."F12" gives 1..12, anything else 0.
int FunctionKeyNumber(std::string_view code)
{
    if (code.size() < 2 || code.size() > 3 || code[0] != 'F') {
        return 0;
    }
    int number = 0;
    for (const char c : code.substr(1)) {
        if (c < '0' || c > '9') {
            return 0;
        }
        number = number * 10 + (c - '0');
    }
    // The test on code[1] turns away padded forms: "F05" adds up to 5, which is in range, yet
    // gives 0.
    return number >= 1 && number <= 12 && code[1] != '0' ? number : 0;
}

}  // namespace

int KeyFromDomCode(std::string_view code)
{
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') {
        return Key::A + (code[3] - 'A');
    }
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9') {
        return Key::Digit0 + (code[5] - '0');
    }
    // A result of 0 counts as false and falls through to the table; "F5" gives 5, so the key is
    // Key::F1 + 4.
    if (const int number = FunctionKeyNumber(code)) {
        return Key::F1 + number - 1;
    }
    const struct {
        std::string_view code;
        int key;
    } names[] = {
        {"Backspace", Key::Backspace}, {"Tab", Key::Tab},          {"Enter", Key::Enter},
        {"NumpadEnter", Key::Enter},   {"ShiftLeft", Key::Shift},  {"ShiftRight", Key::Shift},
        {"ControlLeft", Key::Control}, {"ControlRight", Key::Control}, {"AltLeft", Key::Alt},
        {"AltRight", Key::Alt},        {"Escape", Key::Escape},    {"Space", Key::Space},
        {"ArrowLeft", Key::Left},      {"ArrowUp", Key::Up},       {"ArrowRight", Key::Right},
        {"ArrowDown", Key::Down},
    };
    for (const auto& name : names) {
        if (name.code == code) {
            return name.key;
        }
    }
    return 0;
}

int MouseButtonFromDom(int domButton)
{
    switch (domButton) {
    case 0: return MouseButton::Left;
    case 1: return MouseButton::Middle;
    case 2: return MouseButton::Right;
    default: return 0;
    }
}

}  // namespace velmoor::platform
