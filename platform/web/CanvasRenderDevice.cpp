#include "platform/web/CanvasRenderDevice.h"

#include <emscripten.h>

namespace velmoor::platform {

// The page's script (web/page.js) sets Module.putFrame to draw the bytes on its canvas.
EM_JS(void, velmoor_put_frame, (const void* rgba, int width, int height), {
    if (Module.putFrame) {
        Module.putFrame(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
    }
});

CanvasRenderDevice::CanvasRenderDevice(int width, int height) : _frame(width, height) {}

void CanvasRenderDevice::Present()
{
    _frame.ReadFrame(_canvasBytes);
    // ARGB numbers to the bytes R, G, B, A: in little-endian memory that is 0xAABBGGRR.
    for (uint32_t& pixel : _canvasBytes) {
        pixel = (pixel & 0xff00ff00u) | ((pixel >> 16) & 0xffu) | ((pixel & 0xffu) << 16);
    }
    velmoor_put_frame(_canvasBytes.data(), GetWidth(), GetHeight());
}

}  // namespace velmoor::platform
