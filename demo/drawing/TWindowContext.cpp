/*
 * Keeps the one shared window pointer and turns its absence into an exception before it can be
 * dereferenced.
 */
#include "demo/drawing/TWindowContext.h"

#include "demo/drawing/TDemoError.h"

namespace velmoor::demo {

platform::Window* TWindowContext::_window = nullptr;

platform::Window& TWindowContext::GetWindow()
{
    if (_window == nullptr) {
        throw TDemoError("The application's window is not open");
    }
    return *_window;
}

}  // namespace velmoor::demo
