#pragma once

#include <array>
#include <cstdint>
#include <functional>

namespace velmoor::platform {

// Key codes of the keyboard queries (the classic virtual-key numbering).
namespace Key {
inline constexpr int Backspace = 8;
inline constexpr int Tab = 9;
inline constexpr int Enter = 13;
inline constexpr int Shift = 16;
inline constexpr int Control = 17;
inline constexpr int Alt = 18;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
inline constexpr int Digit0 = 48;  // 48..57 are the digits 0..9
inline constexpr int A = 65;       // 65..90 are the letters A..Z
inline constexpr int D = 68;
inline constexpr int S = 83;
inline constexpr int W = 87;
inline constexpr int F1 = 112;     // 112..123 are F1..F12
inline constexpr int F3 = 114;
}  // namespace Key

// Mouse buttons: 1 left, 2 right, 3 middle.
namespace MouseButton {
inline constexpr int Left = 1;
inline constexpr int Right = 2;
inline constexpr int Middle = 3;
}  // namespace MouseButton

// A change of the input state, as a listener sees it. Only real changes are reported: a press of
// a key that is already down, or a move to where the pointer already is, is none.
struct InputChange {
    enum class Kind { KeyPress, KeyRelease, MouseMove, ButtonPress, ButtonRelease };
    Kind kind = Kind::MouseMove;
    int code = 0;  // the key or the button
    int x = 0;     // MouseMove: the new position
    int y = 0;
};

// Keyboard and mouse state. The window's event pump feeds it through the Press/Release/Move
// operations; a headless run calls the same operations to inject input. Queries of a hit count
// return the presses since the previous query of that key or button and reset it.
class Input {
public:
    static constexpr int KeyCount = 256;
    static constexpr int ButtonCount = 4;  // index 0 unused

    bool IsKeyDown(int key) const;
    int GetKeyHits(int key);

    int GetMouseX() const { return _mouseX; }
    int GetMouseY() const { return _mouseY; }
    bool IsMouseDown(int button) const;
    int GetMouseHits(int button);

    // Feeding. A press of a key that is already down (auto-repeat) is not a new hit.
    void PressKey(int key);
    void ReleaseKey(int key);
    void HitKey(int key);  // press and release
    void MoveMouse(int x, int y);
    void PressMouse(int button);
    void ReleaseMouse(int button);
    void ClickMouse(int button);  // press and release
    // Releases every key and button (the window lost the focus); hit counts are kept.
    void ReleaseAll();

    // Called with every change the feeding operations make, in order (a recorder of the run
    // listens here); an empty function stops the reports.
    using ChangeListener = std::function<void(const InputChange&)>;
    void SetChangeListener(ChangeListener listener) { _listener = std::move(listener); }

private:
    static bool ValidKey(int key) { return key > 0 && key < KeyCount; }
    static bool ValidButton(int button) { return button >= 1 && button < ButtonCount; }
    void Report(InputChange::Kind kind, int code, int x = 0, int y = 0);

    std::array<bool, KeyCount> _keyDown{};
    std::array<int, KeyCount> _keyHits{};
    std::array<bool, ButtonCount> _buttonDown{};
    std::array<int, ButtonCount> _buttonHits{};
    int _mouseX = 0;
    int _mouseY = 0;
    ChangeListener _listener;
};

}  // namespace velmoor::platform
