#include "platform/web/CanvasRenderDevice.h"

#include <emscripten.h>

#include <cstring>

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
    // ARGB numbers to the bytes R, G, B, A: in little-endian memory the frame's bytes are B, G, R,
    // A, so four pixels at a time are one byte shuffle (one instruction in WebAssembly's SIMD).
    using Bytes16 = uint8_t __attribute__((vector_size(16)));
    size_t i = 0;
    for (; i + 4 <= frame.size(); i += 4) {
        Bytes16 bytes;
        std::memcpy(&bytes, frame.data() + i, sizeof bytes);
        bytes = __builtin_shufflevector(bytes, bytes, 2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
        std::memcpy(_canvasBytes.data() + i, &bytes, sizeof bytes);
    }
    for (; i < frame.size(); ++i) {
        const uint32_t pixel = frame[i];
        _canvasBytes[i] = (pixel & 0xff00ff00u) | ((pixel >> 16) & 0xffu) | ((pixel & 0xffu) << 16);
    }
    velmoor_put_frame(_canvasBytes.data(), GetWidth(), GetHeight());
}

}  // namespace velmoor::platform
