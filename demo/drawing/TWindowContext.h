#pragma once

#include <cstdint>

#include "platform/Window.h"

namespace velmoor::demo {

// The window the demo layer draws into and reads its keys and mouse from. The application object
// (TDemo) opens the window and sets it here for as long as it lives, so that brushes, the debug
// view and the scenes reach the window without knowing the application above them.
class TWindowContext {
public:
    TWindowContext() = delete;

    // The window's size in pixels.
    static constexpr int32_t ScreenWidth = 1024;
    static constexpr int32_t ScreenHeight = 768;

    // The window set by the application; throws TDemoError when none is open.
    static platform::Window& GetWindow();
    static platform::Graphics& GetGraphics() { return GetWindow().GetGraphics(); }
    static platform::Input& GetInput() { return GetWindow().GetInput(); }
    static platform::Clock& GetClock() { return GetWindow().GetClock(); }

    // Called by the application object when it opens its window (and with null when it goes).
    static void SetWindow(platform::Window* window) { _window = window; }

private:
    static platform::Window* _window;
};

}  // namespace velmoor::demo
