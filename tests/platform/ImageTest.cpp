/*
 * Checks the pixel store behind images: size, handle, bounds and the lock that guards writing.
 * Writes need Lock first, while reads work at any time, and Unlock changes the revision so that
 * users of the pixels can notice new content. Misuse is reported by throwing PlatformError.
 */
#include "platform/Image.h"

#include <gtest/gtest.h>

#include "platform/Argb.h"
#include "platform/PlatformError.h"

namespace velmoor::platform {
namespace {

TEST(ImageTest, NewImageIsTransparentWithItsHandleAtTheTopLeft)
{
    const auto image = Image::Create(5, 3);
    EXPECT_EQ(image->GetWidth(), 5);
    EXPECT_EQ(image->GetHeight(), 3);
    EXPECT_EQ(image->GetHandleX(), 0.0f);
    EXPECT_EQ(image->GetHandleY(), 0.0f);
    EXPECT_TRUE(image->IsFiltered());
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(image->ReadPixel(x, y), 0u);
        }
    }
}

TEST(ImageTest, PixelsAreWrittenBetweenLockAndUnlock)
{
    const auto image = Image::Create(4, 2);
    EXPECT_THROW(image->WritePixel(0, 0, 1u), PlatformError);
    EXPECT_THROW(image->Clear(1u), PlatformError);

    image->Lock();
    image->Clear(Argb(255, 10, 20, 30));
    image->WritePixel(3, 1, Argb(128, 1, 2, 3));
    // Taken after the writes but before Unlock, so the check below shows that Unlock itself
    // changes the revision.
    const uint32_t before = image->GetRevision();
    image->Unlock();

    EXPECT_FALSE(image->IsLocked());
    EXPECT_NE(image->GetRevision(), before);  // the device textures know to refresh
    EXPECT_EQ(image->ReadPixel(0, 0), Argb(255, 10, 20, 30));
    EXPECT_EQ(image->ReadPixel(3, 1), Argb(128, 1, 2, 3));
}

TEST(ImageTest, PixelsOutsideTheImageAreErrors)
{
    const auto image = Image::Create(4, 2);
    // Locked first, so that the throws below come from the coordinates and not from a missing
    // lock.
    image->Lock();
    // Valid positions are 0..3 by 0..1; each pair steps just one pixel over one side.
    for (const auto& [x, y] : {std::pair{-1, 0}, {4, 0}, {0, -1}, {0, 2}}) {
        EXPECT_THROW(image->WritePixel(x, y, 0u), PlatformError) << x << ", " << y;
        EXPECT_THROW(image->ReadPixel(x, y), PlatformError) << x << ", " << y;
    }
    EXPECT_THROW(Image::Create(0, 5), PlatformError);
    // A 2 x 2 image needs four pixels and gets three.
    EXPECT_THROW(Image::FromPixels(2, 2, std::vector<uint32_t>(3)), PlatformError);
}

TEST(ImageTest, MidHandleIsTheCentre)
{
    const auto image = Image::Create(5, 4);
    image->MidHandle();
    // Half of 5 is kept as 2.5 and not rounded to a whole pixel.
    EXPECT_EQ(image->GetHandleX(), 2.5f);
    EXPECT_EQ(image->GetHandleY(), 2.0f);
    image->SetHandle(1.0f, 3.0f);
    EXPECT_EQ(image->GetHandleX(), 1.0f);
    EXPECT_EQ(image->GetHandleY(), 3.0f);
}

}  // namespace
}  // namespace velmoor::platform
