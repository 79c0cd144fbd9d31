#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace velmoor::platform {

// PNG pictures through libpng, as 32-bit ARGB pixels (straight, not premultiplied alpha).
class Png {
public:
    // Decodes any PNG (palette, grey, RGB, with or without alpha) from memory.
    // Returns false when the bytes are not a readable PNG (the outputs are then of no use).
    static bool Decode(std::span<const uint8_t> bytes, int& width, int& height,
                       std::vector<uint32_t>& argb);
    // Encodes width x height ARGB pixels as an 8-bit RGBA PNG.
    static bool Encode(int width, int height, std::span<const uint32_t> argb,
                       std::vector<uint8_t>& bytes);
    static bool Save(const std::string& path, int width, int height, std::span<const uint32_t> argb);
};

}  // namespace velmoor::platform
