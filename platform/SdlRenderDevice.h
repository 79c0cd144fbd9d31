#pragma once

#include <memory>
#include <vector>

#include <SDL.h>

#include "platform/RenderDevice.h"
#include "platform/TextureAtlas.h"

namespace velmoor::platform {

class SdlTexture;

// The window's frame: SDL's accelerated 2-D renderer (falling back to whatever renderer SDL can
// make).
//
// Renderers on software OpenGL pay several microseconds per call whatever its size, and the debug
// view draws thousands of small textures a frame, alternating between a few of them. So:
// - Small images share atlas pages, one kind of page per scale mode (see TextureAtlas); larger
//   ones, and any that find no room, get a texture of their own. Each gets its texture on first
//   draw, refreshed when the image's pixels changed.
// - Triangles are batched: consecutive draws on the same texture with the same blend mode and
//   colour collect in one vertex array that goes to SDL_RenderGeometry in one call when that
//   state changes, and before points, a clear, a read-back, a texture upload or the present.
//   Drawing order stays that of the draws. The arrays keep their capacity from frame to frame.
// - A blended quad of a whole image is cut down to the image's visible area (see VisibleArea):
//   the same pixels, fewer of them visited. The rasteriser's cost grows with the pixels each
//   triangle touches, and the debug view's dots and lines are mostly transparent margin.
// - Creating the device tells glibc to keep the heap that is freed at the end of a frame instead
//   of handing it back to the system (a process-wide setting): Mesa's software rasteriser frees
//   and retakes megabytes a frame, and faulting them in again cost a quarter of the frame.
// Points go through SDL_RenderDrawPoints.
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

    // How many renderer calls have drawn triangles so far (one per batch).
    long long GetGeometryCalls() const { return _geometryCalls; }

private:
    friend class SdlTexture;

    // An atlas page: the free space and the SDL texture holding it.
    struct Page {
        TextureAtlas atlas;
        SDL_Texture* texture;
        SDL_ScaleMode scaleMode;
    };

    SdlTexture& TextureOf(const Image& image);
    // Places the image on a page of its scale mode or, failing that, in a texture of its own.
    void Place(SdlTexture& made, const Image& image, SDL_ScaleMode scaleMode);
    void Upload(SdlTexture& texture, const Image& image);
    // Sends the collected triangles to the renderer.
    void FlushBatch();
    // Called by a texture going away: draws still collected go first, its space is returned.
    void Release(SdlTexture& texture);

    SDL_Renderer* _renderer = nullptr;
    int _width = 0;
    int _height = 0;
    int _pageSize = 0;
    bool _cutQuadsToVisibleArea = false;
    // Lives as long as the renderer; textures left in images after it is gone are not destroyed
    // twice (SDL_DestroyRenderer already freed them).
    std::shared_ptr<SdlRenderDevice*> _alive = std::make_shared<SdlRenderDevice*>(this);
    std::vector<Page> _pages;
    std::vector<uint32_t> _padded;  // an image with its border of edge texels, for uploading

    // The batch: its state, and its triangles with their indices into its own vertices.
    SDL_Texture* _batchTexture = nullptr;
    BlendMode _batchBlend = BlendMode::Alpha;
    SDL_Color _batchColor{};
    std::vector<SDL_Vertex> _batchVertices;
    std::vector<int> _batchIndices;
    long long _geometryCalls = 0;

    std::vector<SDL_Point> _sdlPoints;
};

}  // namespace velmoor::platform
