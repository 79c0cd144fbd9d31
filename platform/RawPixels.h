#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace velmoor::platform {

// A picture as its decoded pixels, in a file the program can embed instead of the PNG: the
// browser build has no libpng, so velmoor-rawpixels turns the PNGs into this form at build time
// with the desktop's decoder, and both builds draw the same pixels. The layout: the four bytes
// "VRAW", the width and the height as 32-bit little-endian numbers, then width * height ARGB
// pixels as 32-bit little-endian numbers, row by row.
class RawPixels {
public:
    static void Encode(int width, int height, std::span<const uint32_t> argb, std::vector<uint8_t>& bytes);
    // Returns false when the bytes are not such a file (wrong mark, a size of 0 or one that does
    // not match the number of bytes); the outputs are then of no use.
    static bool Decode(std::span<const uint8_t> bytes, int& width, int& height, std::vector<uint32_t>& argb);
};

}  // namespace velmoor::platform
