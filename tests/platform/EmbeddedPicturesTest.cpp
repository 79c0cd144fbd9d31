/*
 * Checks the embedded file table and the PNG pictures loaded from it. The suite registers the
 * files once, then looks them up by name through EmbeddedFiles or decodes them with Image::Load. A
 * failed lookup shows in two ways: Find answers an empty range, while Load throws PlatformError.
 */
#include <gtest/gtest.h>

#include "embedded/RegisterPlatformTestFiles.h"
#include "platform/Argb.h"
#include "platform/EmbeddedFiles.h"
#include "platform/Image.h"
#include "platform/PlatformError.h"

namespace velmoor::platform {
namespace {

class EmbeddedPicturesTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, because the lookups below need the names to be
    // registered already.
    static void SetUpTestSuite() { velmoor::embedded::RegisterPlatformTestFiles(); }
};

TEST_F(EmbeddedPicturesTest, BothPicturesDecodeAtTheirSizesWithTransparency)
{
    const struct {
        const char* name;
        int width;
        int height;
    } pictures[] = {{"images\\logo.png", 430, 260}, {"images\\Z-Trik.png", 152, 152}};
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.name);
        ASSERT_TRUE(EmbeddedFiles::Contains(p.name));
        const auto image = Image::Load(p.name);
        EXPECT_EQ(image->GetWidth(), p.width);
        EXPECT_EQ(image->GetHeight(), p.height);
        int transparent = 0;
        int translucent = 0;
        int opaque = 0;
        for (const uint32_t pixel : image->GetPixels()) {
            const uint32_t a = AlphaOf(pixel);
            transparent += a == 0;
            // The comparisons add 0 or 1, so each pixel lands in exactly one of the three counts.
            translucent += a > 0 && a < 255;
            opaque += a == 255;
        }
        EXPECT_GT(transparent, 0);
        EXPECT_GT(translucent, 0);  // soft edges
        EXPECT_GT(opaque, 0);
        EXPECT_EQ(AlphaOf(image->ReadPixel(0, 0)), 0u);  // the corners are see-through
        EXPECT_EQ(AlphaOf(image->ReadPixel(p.width - 1, p.height - 1)), 0u);
    }
}

TEST_F(EmbeddedPicturesTest, NamesMustMatchExactly)
{
    // Names are compared byte for byte: neither a forward slash nor a change of case finds the
    // picture.
    EXPECT_TRUE(EmbeddedFiles::Find("images/logo.png").empty());
    EXPECT_TRUE(EmbeddedFiles::Find("images\\LOGO.png").empty());
    EXPECT_THROW(Image::Load("images/logo.png"), PlatformError);
    EXPECT_THROW(Image::Load("images\\missing.png"), PlatformError);
}

TEST_F(EmbeddedPicturesTest, RegisteredBytesAreServedWithoutCopying)
{
    // Static, because the table hands out this very array instead of a copy, so the bytes must
    // outlive the registration.
    static const uint8_t bytes[] = {1, 2, 3};
    EmbeddedFiles::Register("test\\bytes", bytes);
    const auto found = EmbeddedFiles::Find("test\\bytes");
    EXPECT_EQ(found.data(), bytes);
    EXPECT_EQ(found.size(), 3u);
    EXPECT_THROW(Image::Load("test\\bytes"), PlatformError);  // present, but not a PNG
}

}  // namespace
}  // namespace velmoor::platform
