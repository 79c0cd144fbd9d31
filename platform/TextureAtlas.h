#pragma once

#include <cstdint>
#include <optional>

namespace velmoor::platform {

// Where a picture sits inside an atlas page: its first texel, and its size.
struct AtlasSlot {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The free space of one square atlas page, filled shelf by shelf: pictures go left to right on
// the current shelf, and a picture that does not fit opens a new shelf below the tallest one so
// far. Each slot keeps a border of one texel on every side, which the owner fills with copies of
// the picture's edge texels: a filtered sample at the picture's edge then reads what a texture of
// its own would read with clamped edges. Space comes back only when every slot of the page has
// been released (the page then starts empty again), which suits pictures made in batches when a
// screen loads and dropped together when it unloads.
class TextureAtlas {
public:
    explicit TextureAtlas(int size) : _size(size) {}

    int GetSize() const { return _size; }
    int GetLiveSlots() const { return _liveSlots; }

    // A slot for a width x height picture, or nothing when the page has no room left for it.
    std::optional<AtlasSlot> Allocate(int width, int height);
    // One slot fewer in use; the page starts empty again when none is left.
    void Release();

private:
    int _size;
    int _shelfY = 0;       // top of the current shelf
    int _shelfHeight = 0;  // its height so far, borders included
    int _shelfX = 0;       // where the next picture on it starts
    int _liveSlots = 0;
};

}  // namespace velmoor::platform
