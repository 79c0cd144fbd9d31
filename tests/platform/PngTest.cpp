/*
 * Encodes small generated pictures as PNG, in memory and through a file, and requires decoding to
 * give back the same ARGB values. SamplePixels supplies the input, so the decoded pixels are
 * compared with what went into the encoder. The last test passes damaged data, a wrong pixel count
 * and an unusable path, and expects false from each call.
 */
#include "platform/Png.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "platform/Argb.h"

namespace velmoor::platform {
namespace {

std::vector<uint32_t> SamplePixels(int width, int height)
{
    std::vector<uint32_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Alpha varies independently of the colours, so faint pixels keep strong ones: (0, 1)
            // has alpha 11 with green 60, which a detour through premultiplied bytes would return
            // as about 70.
            pixels.push_back(Argb((x * 37 + y * 11) & 255, x * 40, y * 60, (x + y) * 23));
        }
    }
    return pixels;
}

TEST(PngTest, EncodedPixelsDecodeUnchanged)
{
    const std::vector<uint32_t> pixels = SamplePixels(7, 4);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(Png::Encode(7, 4, pixels, bytes));

    int width = 0;
    int height = 0;
    std::vector<uint32_t> decoded;
    ASSERT_TRUE(Png::Decode(bytes, width, height, decoded));
    EXPECT_EQ(width, 7);
    EXPECT_EQ(height, 4);
    EXPECT_EQ(decoded, pixels);  // straight alpha survives, even on nearly transparent pixels
}

TEST(PngTest, SavedFileHoldsThePicture)
{
    const auto path = std::filesystem::temp_directory_path() / "velmoor-png-test.png";
    const std::vector<uint32_t> pixels = SamplePixels(3, 5);
    ASSERT_TRUE(Png::Save(path.string(), 3, 5, pixels));

    std::ifstream file(path, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Removed before the decode is checked, so a failure there leaves no file behind.
    std::filesystem::remove(path);
    int width = 0;
    int height = 0;
    std::vector<uint32_t> decoded;
    ASSERT_TRUE(Png::Decode(bytes, width, height, decoded));
    EXPECT_EQ(decoded, pixels);
}

TEST(PngTest, RejectsWhatIsNotAPicture)
{
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(Png::Encode(4, 4, SamplePixels(4, 4), bytes));
    const std::vector<uint8_t> truncated(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2));
    const std::vector<uint8_t> text = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};

    int width = 0;
    int height = 0;
    std::vector<uint32_t> decoded;
    EXPECT_FALSE(Png::Decode(truncated, width, height, decoded));
    EXPECT_FALSE(Png::Decode(text, width, height, decoded));
    EXPECT_FALSE(Png::Decode({}, width, height, decoded));
    EXPECT_FALSE(Png::Encode(4, 4, SamplePixels(3, 4), bytes));  // wrong number of pixels
    // The pixel count is right here, so only the path can make this fail.
    EXPECT_FALSE(Png::Save("/nonexistent-directory/x.png", 4, 4, SamplePixels(4, 4)));
}

}  // namespace
}  // namespace velmoor::platform
