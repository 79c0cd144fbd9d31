#include "platform/SdlRenderDevice.h"

#include <string>

#include "platform/Image.h"
#include "platform/PlatformError.h"

namespace velmoor::platform {

namespace {

class SdlTexture final : public DeviceTexture {
public:
    SdlTexture(SDL_Renderer* renderer, SDL_Texture* texture, std::weak_ptr<int> alive)
        : renderer(renderer), texture(texture), alive(std::move(alive))
    {
    }
    ~SdlTexture() override
    {
        if (!alive.expired()) {
            SDL_DestroyTexture(texture);
        }
    }

    SDL_Renderer* renderer;
    SDL_Texture* texture;
    std::weak_ptr<int> alive;
    uint32_t revision = 0;
};

SDL_BlendMode ToSdl(BlendMode blend) { return blend == BlendMode::Alpha ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE; }

}  // namespace

SdlRenderDevice::SdlRenderDevice(SDL_Window* window)
{
    _renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (_renderer == nullptr) {
        _renderer = SDL_CreateRenderer(window, -1, 0);
    }
    if (_renderer == nullptr) {
        throw PlatformError(std::string("Cannot create a renderer: ") + SDL_GetError());
    }
    SDL_GetWindowSize(window, &_width, &_height);
}

SdlRenderDevice::~SdlRenderDevice()
{
    _alive.reset();
    SDL_DestroyRenderer(_renderer);
}

SDL_Texture* SdlRenderDevice::TextureOf(const Image& image)
{
    auto* cached = dynamic_cast<SdlTexture*>(image.GetDeviceTexture());
    if (cached == nullptr || cached->renderer != _renderer || cached->alive.expired()) {
        SDL_Texture* texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                                 image.GetWidth(), image.GetHeight());
        if (texture == nullptr) {
            throw PlatformError(std::string("Cannot create a texture: ") + SDL_GetError());
        }
        auto made = std::make_unique<SdlTexture>(_renderer, texture, _alive);
        made->revision = image.GetRevision() + 1;  // forces the first upload below
        cached = made.get();
        image.SetDeviceTexture(std::move(made));
    }
    if (cached->revision != image.GetRevision()) {
        SDL_UpdateTexture(cached->texture, nullptr, image.GetPixels().data(), image.GetWidth() * 4);
        cached->revision = image.GetRevision();
    }
    SDL_SetTextureScaleMode(cached->texture, image.IsFiltered() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return cached->texture;
}

void SdlRenderDevice::Clear(uint8_t r, uint8_t g, uint8_t b)
{
    SDL_SetRenderDrawColor(_renderer, r, g, b, 255);
    SDL_RenderClear(_renderer);
}

void SdlRenderDevice::DrawTriangles(const Image* image, std::span<const Vertex> vertices,
                                    std::span<const int> indices, Rgba color, BlendMode blend)
{
    if (indices.empty()) {
        return;
    }
    SDL_Texture* texture = nullptr;
    if (image != nullptr) {
        texture = TextureOf(*image);
        SDL_SetTextureBlendMode(texture, ToSdl(blend));
    } else {
        SDL_SetRenderDrawBlendMode(_renderer, ToSdl(blend));
    }
    const SDL_Color sdlColor{color.r, color.g, color.b, color.a};
    _sdlVertices.clear();
    for (const Vertex& v : vertices) {
        _sdlVertices.push_back(SDL_Vertex{SDL_FPoint{v.x, v.y}, sdlColor, SDL_FPoint{v.u, v.v}});
    }
    SDL_RenderGeometry(_renderer, texture, _sdlVertices.data(), static_cast<int>(_sdlVertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
}

void SdlRenderDevice::DrawPoints(std::span<const PixelPoint> points, Rgba color, BlendMode blend)
{
    if (points.empty()) {
        return;
    }
    _sdlPoints.clear();
    for (const PixelPoint& p : points) {
        _sdlPoints.push_back(SDL_Point{p.x, p.y});
    }
    SDL_SetRenderDrawBlendMode(_renderer, ToSdl(blend));
    SDL_SetRenderDrawColor(_renderer, color.r, color.g, color.b, color.a);
    SDL_RenderDrawPoints(_renderer, _sdlPoints.data(), static_cast<int>(_sdlPoints.size()));
}

uint32_t SdlRenderDevice::ReadPixel(int x, int y)
{
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        throw PlatformError("Pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") lies outside the frame");
    }
    uint32_t pixel = 0;
    const SDL_Rect rect{x, y, 1, 1};
    SDL_RenderReadPixels(_renderer, &rect, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    return pixel | 0xFF000000u;
}

void SdlRenderDevice::ReadFrame(std::vector<uint32_t>& argb)
{
    argb.assign(static_cast<size_t>(_width) * _height, 0u);
    SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, argb.data(), _width * 4);
    for (uint32_t& p : argb) {
        p |= 0xFF000000u;  // the window's frame is opaque
    }
}

void SdlRenderDevice::Present() { SDL_RenderPresent(_renderer); }

}  // namespace velmoor::platform
