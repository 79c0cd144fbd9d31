#pragma once

#include <memory>
#include <vector>

#include <SDL.h>

#include "platform/RenderDevice.h"

namespace velmoor::platform {

// The window's frame: SDL's accelerated 2-D renderer (falling back to whatever renderer SDL can
// make). Triangles go through SDL_RenderGeometry, points through SDL_RenderDrawPoints. Each image
// gets a static ARGB texture on first draw, refreshed when the image's pixels changed.
class SdlRenderDevice final : public RenderDevice {
public:
    // Takes a window that stays alive until the device is destroyed.
    explicit SdlRenderDevice(SDL_Window* window);
    ~SdlRenderDevice() override;
    SdlRenderDevice(const SdlRenderDevice&) = delete;
    SdlRenderDevice& operator=(const SdlRenderDevice&) = delete;

    int GetWidth() const override { return _width; }
    int GetHeight() const override { return _height; }

    void Clear(uint8_t r, uint8_t g, uint8_t b) override;
    void DrawTriangles(const Image* image, std::span<const Vertex> vertices, std::span<const int> indices,
                       Rgba color, BlendMode blend) override;
    void DrawPoints(std::span<const PixelPoint> points, Rgba color, BlendMode blend) override;

    uint32_t ReadPixel(int x, int y) override;
    void ReadFrame(std::vector<uint32_t>& argb) override;

    void Present() override;

private:
    SDL_Texture* TextureOf(const Image& image);

    SDL_Renderer* _renderer = nullptr;
    int _width = 0;
    int _height = 0;
    // Lives as long as the renderer; textures left in images after it is gone are not destroyed
    // twice (SDL_DestroyRenderer already freed them).
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
    std::vector<SDL_Vertex> _sdlVertices;
    std::vector<SDL_Point> _sdlPoints;
};

}  // namespace velmoor::platform
