// The browser build's Png: it has no libpng. Its embedded pictures are raw pixel files (see
// RawPixels) that velmoor-rawpixels made at build time from the PNGs with the desktop's decoder,
// so Decode reads that form and the pixels are the desktop's; writing PNG files is not offered
// (a page has no files to write).
#include "platform/Png.h"

#include "platform/RawPixels.h"

namespace velmoor::platform {

bool Png::Decode(std::span<const uint8_t> bytes, int& width, int& height, std::vector<uint32_t>& argb)
{
    return RawPixels::Decode(bytes, width, height, argb);
}

bool Png::Encode(int, int, std::span<const uint32_t>, std::vector<uint8_t>&) { return false; }

bool Png::Save(const std::string&, int, int, std::span<const uint32_t>) { return false; }

}  // namespace velmoor::platform
