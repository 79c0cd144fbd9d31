#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace velmoor::platform {

class DeviceTexture;

// A picture of one frame: 32-bit ARGB pixels kept in memory, a handle point that drawing
// positions refer to, and the texture a render device made from it (created on first draw and
// refreshed after each Unlock). Pixels are written between Lock and Unlock; Unlock makes the new
// pixels the ones that are drawn. Images are drawn with bilinear filtering and clamped edges
// unless filtering is switched off.
class Image {
public:
    // A new image of width x height transparent black pixels, handle at the top-left corner.
    static std::shared_ptr<Image> Create(int width, int height);
    // An image holding the given pixels (row by row, width * height of them).
    static std::shared_ptr<Image> FromPixels(int width, int height, std::vector<uint32_t> pixels);
    // Decodes the embedded PNG file registered under `name` (see EmbeddedFiles).
    static std::shared_ptr<Image> Load(std::string_view name);

    Image(int width, int height, std::vector<uint32_t> pixels);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    int GetWidth() const { return _width; }
    int GetHeight() const { return _height; }

    void Lock();
    void Unlock();
    bool IsLocked() const { return _locked; }
    // Writing needs the lock; reading does not.
    void WritePixel(int x, int y, uint32_t argb);
    uint32_t ReadPixel(int x, int y) const;
    void Clear(uint32_t argb);

    void SetHandle(float x, float y);
    void MidHandle();  // handle = (width / 2, height / 2)
    float GetHandleX() const { return _handleX; }
    float GetHandleY() const { return _handleY; }

    void SetFiltered(bool filtered) { _filtered = filtered; }
    bool IsFiltered() const { return _filtered; }

    const std::vector<uint32_t>& GetPixels() const { return _pixels; }
    // Counts the unlocks; a device texture older than this is refreshed before drawing.
    uint32_t GetRevision() const { return _revision; }

    // The render device's texture of this image; managed by the device.
    DeviceTexture* GetDeviceTexture() const { return _deviceTexture.get(); }
    void SetDeviceTexture(std::unique_ptr<DeviceTexture> texture) const;

private:
    void CheckInside(int x, int y) const;

    int _width;
    int _height;
    std::vector<uint32_t> _pixels;
    float _handleX = 0.0f;
    float _handleY = 0.0f;
    bool _locked = false;
    bool _filtered = true;
    uint32_t _revision = 0;
    mutable std::unique_ptr<DeviceTexture> _deviceTexture;
};

}  // namespace velmoor::platform
