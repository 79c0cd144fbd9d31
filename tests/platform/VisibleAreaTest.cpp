/*
 * Builds small images from lists of texels and checks the box that VisibleArea::Of reports for
 * them, in texture coordinates from 0 to 1. The table covers empty images, faint texels, clamping
 * at the border and a box that fills the image.
 */
#include "platform/VisibleArea.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/Argb.h"
#include "platform/Image.h"

namespace velmoor::platform {
namespace {

struct Texel {
    int x, y;
    uint32_t argb;
};

TEST(VisibleAreaTest, IsTheBoxOfShowingTexelsWidenedByHalfATexel)
{
    constexpr uint32_t kInk = Argb(255, 10, 20, 30);
    // The half texel is the reach of bilinear filtering. Texel 4 of 10 has its centre at 4.5 and
    // affects samples from 3.5 to 5.5, which gives 0.35 to 0.55.
    const struct {
        const char* name;
        int width, height;
        std::vector<Texel> texels;  // on a transparent image
        bool whole, empty;
        float u0, v0, u1, v1;
    } cases[] = {
        {"all transparent", 4, 4, {}, false, true, 0, 0, 1, 1},
        {"colour without alpha does not show", 4, 4, {{1, 1, Argb(0, 255, 255, 255)}}, false, true, 0, 0, 1, 1},
        {"one texel inside", 10, 10, {{4, 5, kInk}}, false, false, 0.35f, 0.45f, 0.55f, 0.65f},
        {"faint texels count", 10, 10, {{2, 3, Argb(1, 0, 0, 0)}, {7, 6, kInk}}, false, false, 0.15f, 0.25f,
         0.85f, 0.75f},
        {"line strip: the middle row of three", 2, 3, {{0, 1, kInk}, {1, 1, kInk}}, false, false, 0.0f,
         0.5f / 3.0f, 1.0f, 2.5f / 3.0f},
        {"a corner texel is clamped to the image", 4, 4, {{0, 0, kInk}}, false, false, 0.0f, 0.0f, 0.375f, 0.375f},
        {"texels on every edge", 3, 3, {{0, 1, kInk}, {2, 1, kInk}, {1, 0, kInk}, {1, 2, kInk}}, true, false, 0, 0,
         1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto image = Image::Create(c.width, c.height);
        image->Lock();
        // Only listed texels are written; the others must already be transparent in a new image.
        for (const Texel& t : c.texels) {
            image->WritePixel(t.x, t.y, t.argb);
        }
        image->Unlock();
        const VisibleArea area = VisibleArea::Of(*image);
        EXPECT_EQ(area.empty, c.empty);
        EXPECT_EQ(area.IsWhole(), c.whole);
        // For an empty area the flag alone counts, and its corners are not compared.
        if (!c.empty) {
            EXPECT_FLOAT_EQ(area.u0, c.u0);
            EXPECT_FLOAT_EQ(area.v0, c.v0);
            EXPECT_FLOAT_EQ(area.u1, c.u1);
            EXPECT_FLOAT_EQ(area.v1, c.v1);
        }
    }
}

}  // namespace
}  // namespace velmoor::platform
