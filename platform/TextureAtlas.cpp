/*
 * Hands out slots by advancing a shelf position that only a full release rewinds.
 */
#include "platform/TextureAtlas.h"

#include <algorithm>

namespace velmoor::platform {

std::optional<AtlasSlot> TextureAtlas::Allocate(int width, int height)
{
    const int paddedWidth = width + 2;
    const int paddedHeight = height + 2;
    if (width <= 0 || height <= 0 || paddedWidth > _size || paddedHeight > _size) {
        return std::nullopt;
    }
    // Works on copies, so a refusal leaves the shelf unchanged for a smaller picture.
    int x = _shelfX;
    int y = _shelfY;
    int shelfHeight = _shelfHeight;
    if (x + paddedWidth > _size) {  // a new shelf
        y += shelfHeight;
        x = 0;
        shelfHeight = 0;
    }
    if (y + paddedHeight > _size) {
        return std::nullopt;
    }
    _shelfX = x + paddedWidth;
    _shelfY = y;
    _shelfHeight = std::max(shelfHeight, paddedHeight);
    ++_liveSlots;
    // Steps past the border: two 10 x 10 pictures on an empty page start at x = 1 and x = 13.
    return AtlasSlot{x + 1, y + 1, width, height};
}

void TextureAtlas::Release()
{
    // A release with no live slots does nothing.
    if (_liveSlots > 0 && --_liveSlots == 0) {
        _shelfY = 0;
        _shelfHeight = 0;
        _shelfX = 0;
    }
}

}  // namespace velmoor::platform
