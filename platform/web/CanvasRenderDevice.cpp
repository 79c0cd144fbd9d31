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
    const std::span<const uint32_t> frame = _frame.GetPixels();
    _canvasBytes.resize(frame.size());
    // ARGB numbers to the bytes R, G, B, A: in little-endian memory that is 0xAABBGGRR.
    for (size_t i = 0; i < frame.size(); ++i) {
        const uint32_t pixel = frame[i];
        _canvasBytes[i] = (pixel & 0xff00ff00u) | ((pixel >> 16) & 0xffu) | ((pixel & 0xffu) << 16);
    }
    velmoor_put_frame(_canvasBytes.data(), GetWidth(), GetHeight());
}

}  // namespace velmoor::platform
