/*
 * Packs four channels into one 32-bit pixel and takes them apart again with shifts that also work
 * at compile time.
 */
#pragma once

#include <cstdint>

namespace velmoor::platform {

// Packed 32-bit pixels: alpha in bits 24..31, red 16..23, green 8..15, blue 0..7.
constexpr uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    // Masking keeps the low 8 bits, so 256 becomes 0 instead of spilling into the next channel.
    return ((a & 255u) << 24) | ((r & 255u) << 16) | ((g & 255u) << 8) | (b & 255u);
}

constexpr uint32_t AlphaOf(uint32_t pixel) { return pixel >> 24; }
constexpr uint32_t RedOf(uint32_t pixel) { return (pixel >> 16) & 255u; }
constexpr uint32_t GreenOf(uint32_t pixel) { return (pixel >> 8) & 255u; }
constexpr uint32_t BlueOf(uint32_t pixel) { return pixel & 255u; }

}  // namespace velmoor::platform
