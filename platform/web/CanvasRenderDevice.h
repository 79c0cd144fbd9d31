#pragma once

#include <memory>
#include <vector>

#include "platform/RenderDevice.h"
#include "platform/SoftwareRenderDevice.h"

namespace velmoor::platform {

// The browser's render device: the software renderer draws the frame (the same pixels as the
// headless frame and velmoor-shot's PNGs), and Present puts it on the page's canvas in one
// putImageData. The frame is opaque (every frame starts with a clear), so the canvas holds the
// same bytes.
class CanvasRenderDevice final : public RenderDevice {
public:
    CanvasRenderDevice(int width, int height);

    int GetWidth() const override { return _frame.GetWidth(); }
    int GetHeight() const override { return _frame.GetHeight(); }

    void Clear(uint8_t r, uint8_t g, uint8_t b) override { _frame.Clear(r, g, b); }
    void DrawTriangles(const Image* image, std::span<const Vertex> vertices, std::span<const int> indices,
                       Rgba color, BlendMode blend) override
    {
        _frame.DrawTriangles(image, vertices, indices, color, blend);
    }
    void DrawPoints(std::span<const PixelPoint> points, Rgba color, BlendMode blend) override
    {
        _frame.DrawPoints(points, color, blend);
    }

    uint32_t ReadPixel(int x, int y) override { return _frame.ReadPixel(x, y); }
    void ReadFrame(std::vector<uint32_t>& argb) override { _frame.ReadFrame(argb); }

    void Present() override;

private:
    SoftwareRenderDevice _frame;
    std::vector<uint32_t> _canvasBytes;  // the frame as the canvas wants it: R, G, B, A bytes
};

}  // namespace velmoor::platform
