/*
 * Writes a picture as a 12-byte header plus four bytes per pixel and reads it back, assembling
 * numbers by shifts so the machine's own byte order never matters.
 */
#include "platform/RawPixels.h"

#include <cstring>

namespace velmoor::platform {

namespace {

constexpr char kMark[4] = {'V', 'R', 'A', 'W'};
constexpr size_t kHeaderSize = 12;
// Keeps width * height * 4 far from overflowing (the largest picture is a few hundred pixels wide).
constexpr uint32_t kMaxSide = 1u << 14;

void Put(std::vector<uint8_t>& bytes, uint32_t value)
{
    // Lowest byte first: 0x11223344 is appended as 44 33 22 11.
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<uint8_t>(value >> shift));
    }
}

uint32_t Get(const uint8_t* p)
{
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

}  // namespace

// The caller must supply width * height pixels; Decode rejects a file whose counts disagree.
void RawPixels::Encode(int width, int height, std::span<const uint32_t> argb, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    bytes.reserve(kHeaderSize + argb.size() * 4);
    bytes.insert(bytes.end(), kMark, kMark + 4);
    Put(bytes, static_cast<uint32_t>(width));
    Put(bytes, static_cast<uint32_t>(height));
    for (const uint32_t pixel : argb) {
        Put(bytes, pixel);
    }
}

bool RawPixels::Decode(std::span<const uint8_t> bytes, int& width, int& height, std::vector<uint32_t>& argb)
{
    // The length test comes first, so the mark and both sizes can be read.
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMark, 4) != 0) {
        return false;
    }
    const uint32_t w = Get(bytes.data() + 4);
    const uint32_t h = Get(bytes.data() + 8);
    // An exact length keeps every later Get in bounds: 2 x 3 pixels need 12 + 24 = 36 bytes.
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide ||
        bytes.size() != kHeaderSize + static_cast<size_t>(w) * h * 4) {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    argb.resize(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < argb.size(); ++i) {
        argb[i] = Get(bytes.data() + kHeaderSize + i * 4);
    }
    return true;
}

}  // namespace velmoor::platform
