/*
 * Creates, loads and edits pictures held in memory. Create, FromPixels and Load all end in the
 * constructor, which checks the pixel count against the size, so the index arithmetic can rely on
 * it. Edits run as Lock, then WritePixel or Clear, then Unlock, which raises the revision that
 * tells a render device its texture is out of date.
 */
#include "platform/Image.h"

#include <algorithm>
#include <span>
#include <string>

#include "platform/EmbeddedFiles.h"
#include "platform/Png.h"
#include "platform/PlatformError.h"
#include "platform/RenderDevice.h"

namespace velmoor::platform {

std::shared_ptr<Image> Image::Create(int width, int height)
{
    // Checked before the allocation, since a negative size cast to size_t would ask for an
    // enormous vector.
    if (width <= 0 || height <= 0) {
        throw PlatformError("An image must be at least 1 x 1 pixels");
    }
    return std::make_shared<Image>(width, height,
                                   std::vector<uint32_t>(static_cast<size_t>(width) * height, 0u));
}

std::shared_ptr<Image> Image::FromPixels(int width, int height, std::vector<uint32_t> pixels)
{
    return std::make_shared<Image>(width, height, std::move(pixels));
}

std::shared_ptr<Image> Image::Load(std::string_view name)
{
    const std::span<const uint8_t> bytes = EmbeddedFiles::Find(name);
    if (bytes.empty()) {
        throw PlatformError("No embedded file named \"" + std::string(name) + "\"");
    }
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    if (!Png::Decode(bytes, width, height, pixels)) {
        throw PlatformError("The embedded file \"" + std::string(name) + "\" is not a readable PNG picture");
    }
    return FromPixels(width, height, std::move(pixels));
}

Image::Image(int width, int height, std::vector<uint32_t> pixels)
    : _width(width), _height(height), _pixels(std::move(pixels))
{
    // Tests _pixels, because the parameter has already been moved from.
    if (width <= 0 || height <= 0 || _pixels.size() != static_cast<size_t>(width) * height) {
        throw PlatformError("The pixels do not match the size of the image");
    }
}

// Defined here, where DeviceTexture is a complete type; unique_ptr needs that to delete it.
Image::~Image() = default;

void Image::Lock() { _locked = true; }

void Image::Unlock()
{
    // An Unlock without a Lock leaves the revision alone. Locks do not nest: after two Locks the
    // first Unlock ends the writing.
    if (_locked) {
        _locked = false;
        ++_revision;
    }
}

void Image::CheckInside(int x, int y) const
{
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        throw PlatformError("Pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                            ") lies outside the image");
    }
}

void Image::WritePixel(int x, int y, uint32_t argb)
{
    if (!_locked) {
        throw PlatformError("The image must be locked to write its pixels");
    }
    CheckInside(x, y);
    // Rows follow one another without gaps: in an image 10 wide, pixel (3, 2) is element 2 * 10 +
    // 3 = 23.
    _pixels[static_cast<size_t>(y) * _width + x] = argb;
}

uint32_t Image::ReadPixel(int x, int y) const
{
    CheckInside(x, y);
    return _pixels[static_cast<size_t>(y) * _width + x];
}

void Image::Clear(uint32_t argb)
{
    if (!_locked) {
        throw PlatformError("The image must be locked to write its pixels");
    }
    std::fill(_pixels.begin(), _pixels.end(), argb);
}

void Image::SetHandle(float x, float y)
{
    _handleX = x;
    _handleY = y;
}

void Image::MidHandle() { SetHandle(_width / 2.0f, _height / 2.0f); }

void Image::SetDeviceTexture(std::unique_ptr<DeviceTexture> texture) const
{
    _deviceTexture = std::move(texture);
}

}  // namespace velmoor::platform
