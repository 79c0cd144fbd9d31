#pragma once

#include <memory>
#include <string>

#include "platform/Clock.h"
#include "platform/Graphics.h"
#include "platform/Input.h"

struct SDL_Window;

namespace velmoor::platform {

class Image;

// The program's window with its drawing layer, input state and clock.
//
// Open makes a real window: SDL video, an accelerated renderer, the wall clock, and input fed by
// PollEvents. OpenHeadless makes the same layer without any display: the frame lives in memory
// (see SoftwareRenderDevice), the clock is virtual (Present advances it by the pacing wait; the
// caller may set or advance it too) and input is whatever the caller injects into GetInput().
class Window {
public:
    static std::unique_ptr<Window> Open(const std::string& title, int width, int height, int refreshRate);
    static std::unique_ptr<Window> OpenHeadless(int width, int height, int refreshRate);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool IsHeadless() const { return _window == nullptr; }

    void SetTitle(const std::string& title);
    const std::string& GetTitle() const { return _title; }
    // Uses the image's pixels as the window icon (nothing happens headless).
    void SetIcon(const Image& icon);

    // Takes the pending window-system events: keys, buttons and pointer into GetInput(), a close
    // request (the user closed the window, or a stop signal came: see StopSignals) into
    // CloseRequested(). Does nothing headless.
    void PollEvents();
    bool CloseRequested() const { return _closeRequested; }
    void RequestClose() { _closeRequested = true; }

    Graphics& GetGraphics() { return *_graphics; }
    Input& GetInput() { return _input; }
    Clock& GetClock() { return _clock; }

private:
    Window(Clock clock, std::string title);

    std::string _title;
    Clock _clock;
    Input _input;
    SDL_Window* _window = nullptr;
    bool _closeRequested = false;
    std::unique_ptr<Graphics> _graphics;  // declared last: goes before the window and the clock
};

}  // namespace velmoor::platform
