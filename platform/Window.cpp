#include "platform/Window.h"

#include <string>

#include <SDL.h>

#include "platform/Image.h"
#include "platform/PlatformError.h"
#include "platform/SdlKeyMap.h"
#include "platform/SdlRenderDevice.h"
#include "platform/SoftwareRenderDevice.h"
#include "platform/StopSignals.h"

namespace velmoor::platform {

Window::Window(Clock clock, std::string title) : _title(std::move(title)), _clock(clock) {}

namespace {

// Whether a Wayland client library could find a compositor's socket at all: by a descriptor it
// inherited, by an absolute path, or in the user's runtime folder.
bool WaylandCouldConnect()
{
    const char* socket = SDL_getenv("WAYLAND_SOCKET");
    const char* display = SDL_getenv("WAYLAND_DISPLAY");
    const char* runtimeDir = SDL_getenv("XDG_RUNTIME_DIR");
    return (socket != nullptr && *socket != '\0') || (display != nullptr && display[0] == '/') ||
           (runtimeDir != nullptr && *runtimeDir != '\0');
}

// Starts SDL's video. When Wayland cannot connect, it is left out of the drivers SDL tries: the
// Wayland library would print its own complaint about XDG_RUNTIME_DIR before our message.
bool StartVideo(const char* requested)
{
    if (requested != nullptr || WaylandCouldConnect()) {
        return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* name = SDL_GetVideoDriver(i);
        if (SDL_strcmp(name, "wayland") != 0) {
            drivers += drivers.empty() ? "" : ",";
            drivers += name;
        }
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    return started;
}

}  // namespace

std::unique_ptr<Window> Window::Open(const std::string& title, int width, int height, int refreshRate)
{
    // Asked for by name (SDL_VIDEODRIVER, as an environment variable or a hint)?
    const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (!StartVideo(requested)) {
        throw PlatformError(std::string("Cannot start the video system: ") + SDL_GetError());
    }
    // Without a display SDL quietly falls back to a driver that shows nothing; a window nobody
    // can see is a failure, unless that driver was asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && requested == nullptr &&
        (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw PlatformError("Cannot open a window: no display found (is DISPLAY or WAYLAND_DISPLAY set?)");
    }
    std::unique_ptr<Window> window(new Window(Clock::Real(), title));
    window->_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                       height, SDL_WINDOW_SHOWN);
    if (window->_window == nullptr) {
        const std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw PlatformError("Cannot open a window: " + error);
    }
    window->_graphics =
        std::make_unique<Graphics>(std::make_unique<SdlRenderDevice>(window->_window), window->_clock, refreshRate);
    return window;
}

std::unique_ptr<Window> Window::OpenHeadless(int width, int height, int refreshRate)
{
    std::unique_ptr<Window> window(new Window(Clock::Virtual(0), ""));
    window->_graphics = std::make_unique<Graphics>(std::make_unique<SoftwareRenderDevice>(width, height),
                                                   window->_clock, refreshRate);
    return window;
}

Window::~Window()
{
    _graphics.reset();
    if (_window != nullptr) {
        SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Quit();
    }
}

void Window::SetTitle(const std::string& title)
{
    _title = title;
    if (_window != nullptr) {
        SDL_SetWindowTitle(_window, title.c_str());
    }
}

void Window::SetIcon(const Image& icon)
{
    if (_window == nullptr) {
        return;
    }
    // SDL only reads the pixels while setting the icon.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(icon.GetPixels().data()), icon.GetWidth(), icon.GetHeight(), 32,
        icon.GetWidth() * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface != nullptr) {
        SDL_SetWindowIcon(_window, surface);
        SDL_FreeSurface(surface);
    }
}

void Window::PollEvents()
{
    if (_window == nullptr) {
        return;
    }
    if (StopSignals::Received() != 0) {
        _closeRequested = true;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
        case SDL_QUIT:
            _closeRequested = true;
            break;
        case SDL_KEYDOWN:
            if (event.key.repeat == 0) {
                _input.PressKey(KeyFromSdlKeycode(event.key.keysym.sym));
            }
            break;
        case SDL_KEYUP:
            _input.ReleaseKey(KeyFromSdlKeycode(event.key.keysym.sym));
            break;
        case SDL_MOUSEMOTION:
            _input.MoveMouse(event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
            _input.MoveMouse(event.button.x, event.button.y);
            _input.PressMouse(MouseButtonFromSdl(event.button.button));
            break;
        case SDL_MOUSEBUTTONUP:
            _input.MoveMouse(event.button.x, event.button.y);
            _input.ReleaseMouse(MouseButtonFromSdl(event.button.button));
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                _input.ReleaseAll();
            }
            break;
        default:
            break;
        }
    }
}

}  // namespace velmoor::platform
