/*
 * Round-trips pixels through RawPixels::Encode and Decode, then feeds Decode damaged copies of a
 * small valid file and expects each to be refused. The first test takes its pixels from embedded
 * PNGs; the second builds its own, so it needs no registered files.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "embedded/RegisterPlatformTestFiles.h"
#include "platform/EmbeddedFiles.h"
#include "platform/Png.h"
#include "platform/RawPixels.h"

namespace velmoor::platform {
namespace {

// The browser build embeds the pictures in this form: what it decodes must be what libpng gave.
TEST(RawPixelsTest, BothPicturesComeBackAsLibpngDecodedThem)
{
    // Must come before the Find calls below, which look the pictures up by name.
    embedded::RegisterPlatformTestFiles();
    for (const char* name : {"images\\logo.png", "images\\Z-Trik.png"}) {
        SCOPED_TRACE(name);
        int width = 0;
        int height = 0;
        std::vector<uint32_t> png;
        ASSERT_TRUE(Png::Decode(EmbeddedFiles::Find(name), width, height, png));
        std::vector<uint8_t> raw;
        RawPixels::Encode(width, height, png, raw);
        // A 12-byte header, then four bytes per pixel with no padding.
        EXPECT_EQ(raw.size(), 12 + png.size() * 4);
        int rawWidth = 0;
        int rawHeight = 0;
        std::vector<uint32_t> pixels;
        ASSERT_TRUE(RawPixels::Decode(raw, rawWidth, rawHeight, pixels));
        EXPECT_EQ(rawWidth, width);
        EXPECT_EQ(rawHeight, height);
        EXPECT_EQ(pixels, png);
    }
}

TEST(RawPixelsTest, RefusesWhatIsNotSuchAFile)
{
    std::vector<uint8_t> good;
    // 2 by 3 pixels give 12 + 6 * 4 = 36 bytes, the base for the cases below.
    RawPixels::Encode(2, 3, std::vector<uint32_t>{1, 2, 3, 4, 5, 0xff00ff00u}, good);
    // Works on a copy, so good stays intact for the other cases and the last check.
    const auto changed = [&good](size_t at, uint8_t value) {
        std::vector<uint8_t> bytes = good;
        bytes[at] = value;
        return bytes;
    };
    // Width starts at byte 4, low byte first: clearing that byte turns 2 into 0, and 0x7f in byte
    // 7 makes it 0x7f000002, whose pixel bytes would not fit in 32 bits.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"nothing", {}},
        {"a header only", std::vector<uint8_t>(good.begin(), good.begin() + 12)},
        {"one byte short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"one byte too many", [&good] { auto b = good; b.push_back(0); return b; }()},
        {"another mark", changed(0, 'X')},
        {"a PNG's first bytes", {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13}},
        {"width 0", changed(4, 0)},
        {"a side too large for its bytes", changed(7, 0x7f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int width = 0;
        int height = 0;
        std::vector<uint32_t> pixels;
        EXPECT_FALSE(RawPixels::Decode(c.bytes, width, height, pixels));
    }
    // The unchanged file must still decode, which shows that the refusals above come from the
    // damage.
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(RawPixels::Decode(good, width, height, pixels));
    EXPECT_EQ(pixels, (std::vector<uint32_t>{1, 2, 3, 4, 5, 0xff00ff00u}));
}

}  // namespace
}  // namespace velmoor::platform
