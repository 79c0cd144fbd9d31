// The browser's Window: the same class as the desktop's (platform/Window.cpp), chosen by the
// browser build. There is no SDL window: the frame is the software renderer's, put on the page's
// canvas at each Present (CanvasRenderDevice). The page's event handlers (web/page.js, through
// web/main.cpp) feed GetInput() as the browser delivers events, between two passes of the loop,
// so PollEvents has nothing left to take; the page cannot be closed from inside, so
// CloseRequested stays false unless RequestClose is called.
#include "platform/Window.h"

#include <emscripten.h>

#include "platform/web/CanvasRenderDevice.h"

namespace velmoor::platform {

namespace {

EM_JS(void, velmoor_set_document_title, (const char* title), { document.title = UTF8ToString(title); });

}  // namespace

Window::Window(Clock clock, std::string title) : _title(std::move(title)), _clock(clock) {}

std::unique_ptr<Window> Window::Open(const std::string& title, int width, int height, int refreshRate)
{
    std::unique_ptr<Window> window(new Window(Clock::Real(), ""));
    window->_graphics =
        std::make_unique<Graphics>(std::make_unique<CanvasRenderDevice>(width, height), window->_clock, refreshRate);
    window->SetTitle(title);
    return window;
}

// The page's scripted runs: a virtual clock and injected input as in velmoor-shot, and every
// frame shown on the canvas too.
std::unique_ptr<Window> Window::OpenHeadless(int width, int height, int refreshRate)
{
    std::unique_ptr<Window> window(new Window(Clock::Virtual(0), ""));
    window->_graphics =
        std::make_unique<Graphics>(std::make_unique<CanvasRenderDevice>(width, height), window->_clock, refreshRate);
    return window;
}

Window::~Window() { _graphics.reset(); }

void Window::SetTitle(const std::string& title)
{
    _title = title;
    if (!title.empty()) {
        velmoor_set_document_title(title.c_str());
    }
}

// The page has its own icon; a picture cannot become one from here.
void Window::SetIcon(const Image&) {}

void Window::PollEvents() {}

}  // namespace velmoor::platform
