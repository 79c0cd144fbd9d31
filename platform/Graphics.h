#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FramePacer.h"
#include "platform/PolygonTriangulator.h"
#include "platform/RenderDevice.h"

namespace velmoor::platform {

class Clock;
class Image;

// The 2-D drawing layer: the drawing state and the draw calls, on the frame of a window or of
// the headless mode (the same code in both).
//
// Every draw call has an anchor point (x, y) and a shape in local coordinates; a local point
// (lx, ly) lands on the frame at
//     origin + (x, y) + R(rotation) * (lx * scaleX, ly * scaleY),
// where R maps (x, y) to (x cos t - y sin t, x sin t + y cos t). The y axis points down, so a
// positive rotation (degrees) turns clockwise on screen. The local shapes are:
//   DrawImage  the image's pixels, its handle at local (0, 0)
//   DrawRect   (0, 0) .. (width, height)             DrawOval  the ellipse inside that rectangle
//   DrawLine   from (0, 0) to (x2 - x1, y2 - y1), anchored at (x1, y1); one pixel wide, both
//              end pixels drawn
//   DrawPoly   the given points, anchored at (0, 0); concave outlines fill correctly
//   DrawText   8 x 16 cells side by side from (0, 0)
// The current colour (0..255 each) tints images and text and colours the shapes; the alpha
// (0..1) multiplies their opacity. With BlendMode::Alpha (the default) the result is blended
// with source alpha and one minus source alpha.
//
// The draw calls reuse their vertex buffers: in steady state they allocate nothing.
class Graphics {
public:
    Graphics(std::unique_ptr<RenderDevice> device, Clock& clock, int refreshRate);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    int GetWidth() const;
    int GetHeight() const;

    // Drawing state.
    void SetBlend(BlendMode mode) { _blend = mode; }
    BlendMode GetBlend() const { return _blend; }
    void SetColor(int red, int green, int blue);  // each clamped to 0..255
    void GetColor(int& red, int& green, int& blue) const;
    void SetAlpha(float alpha);                    // clamped to 0..1
    float GetAlpha() const { return _alpha; }
    void SetOrigin(float x, float y);
    void GetOrigin(float& x, float& y) const;
    void SetRotation(float degrees);
    float GetRotation() const { return _rotation; }
    void SetScale(float x, float y);
    void GetScale(float& x, float& y) const;
    void SetClearColor(int red, int green, int blue);

    // While discarding, Clear and the draw calls do no pixel work (the frame keeps whatever it
    // holds) but check their arguments and leave the drawing state as usual: a caller that runs
    // its whole drawing code for a frame nobody will see pays only for that code.
    void SetDiscarding(bool discarding) { _discarding = discarding; }
    bool IsDiscarding() const { return _discarding; }

    // The frame.
    void Clear();
    // Shows the frame and paces the caller to the refresh rate: waits (sleeps, or advances a
    // virtual clock) until the next slot of 1000 / rate ms, carrying fractions of a millisecond
    // into the next frame, and never waits when the frame is late. The present hook, if any, runs
    // first, while the finished frame can still be read back.
    void Present();
    void SetPresentHook(std::function<void()> hook) { _presentHook = std::move(hook); }

    // Drawing.
    void DrawImage(const Image& image, float x, float y);
    void DrawRect(float x, float y, float width, float height);
    void DrawOval(float x, float y, float width, float height);
    void DrawLine(float x1, float y1, float x2, float y2);
    void DrawPoly(std::span<const float> xy);  // x0, y0, x1, y1, ...
    void DrawText(std::string_view text, float x, float y);
    static int TextWidth(std::string_view text);
    static int TextHeight(std::string_view text);

    // Reading the frame back (ARGB): for screenshots and tests.
    uint32_t ReadPixel(int x, int y);
    void ReadFrame(std::vector<uint32_t>& argb);
    bool SavePng(const std::string& path);

private:
    void Transform(float anchorX, float anchorY, float localX, float localY, float& outX, float& outY) const;
    void AddVertex(float anchorX, float anchorY, float localX, float localY, float u, float v);
    Rgba CurrentColor() const;
    void FlushTriangles(const Image* image);

    std::unique_ptr<RenderDevice> _device;
    Clock& _clock;
    FramePacer _pacer;
    std::function<void()> _presentHook;

    bool _discarding = false;
    BlendMode _blend = BlendMode::Alpha;
    int _red = 255;
    int _green = 255;
    int _blue = 255;
    float _alpha = 1.0f;
    float _originX = 0.0f;
    float _originY = 0.0f;
    float _rotation = 0.0f;
    float _cos = 1.0f;
    float _sin = 0.0f;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    int _clearRed = 0;
    int _clearGreen = 0;
    int _clearBlue = 0;

    std::shared_ptr<Image> _fontAtlas;
    PolygonTriangulator _triangulator;
    std::vector<Vertex> _vertices;
    std::vector<int> _indices;
    std::vector<PixelPoint> _points;
    std::vector<uint32_t> _frame;
};

}  // namespace velmoor::platform
