#include "engine/geometry/TBilinearInterpolator.h"

#include <gtest/gtest.h>

namespace velmoor {
namespace {

TEST(TBilinearInterpolatorTest, InterpolatesBetweenTheCorners)
{
    const auto interpolator =
        TBilinearInterpolator::Create(Vector2(0, 0), Vector2(2, 4), 1, 2, 3, 4, MathHelper::MinValueF, MathHelper::MaxValueF);
    const struct {
        float x, y, value;
    } cases[] = {
        {1, 2, 2.5f},      // centre
        {0, 0, 1},         // value1 at (min.X, min.Y)
        {0, 4, 2},         // value2 at (min.X, max.Y)
        {2, 4, 3},         // value3 at (max.X, max.Y)
        {2, 0, 4},         // value4 at (max.X, min.Y)
        {1, 0, 2.5f},      // halfway along y = min.Y
        {0, 1, 1.25f},     // a quarter of the way up x = min.X
        {-5, -5, 1},       // clamped to the minimum corner
        {10, 10, 3},       // clamped to the maximum corner
        {-1, 2, 1.5f},     // clamped in x only
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(interpolator.GetValue(c.x, c.y), c.value) << c.x << ", " << c.y;
        EXPECT_EQ(interpolator.GetValueFromVector(Vector2(c.x, c.y)), interpolator.GetValue(c.x, c.y));
    }
}

TEST(TBilinearInterpolatorTest, ResultsAreClampedToTheValueRange)
{
    TBilinearInterpolator interpolator;
    EXPECT_EQ(interpolator.GetMinValue(), MathHelper::MinValueF);
    EXPECT_EQ(interpolator.GetMaxValue(), MathHelper::MaxValueF);
    interpolator = TBilinearInterpolator::Create(Vector2(0, 0), Vector2(1, 1), -3, 0, 5, -1, MathHelper::MinValueF,
                                                 MathHelper::MaxValueF);
    // With the default lower bound nothing comes out zero or negative.
    for (float x : {0.0f, 0.25f, 0.5f, 1.0f}) {
        for (float y : {0.0f, 0.5f, 1.0f}) {
            EXPECT_GE(interpolator.GetValue(x, y), 1e-38f) << x << ", " << y;
        }
    }
    EXPECT_EQ(interpolator.GetValue(0, 0), MathHelper::MinValueF);
    EXPECT_EQ(interpolator.GetValue(1, 1), 5.0f);

    interpolator = TBilinearInterpolator::Create(Vector2(0, 0), Vector2(1, 1), -3, 0, 5, -1, -2, 4);
    EXPECT_EQ(interpolator.GetValue(0, 0), -2.0f);
    EXPECT_EQ(interpolator.GetValue(1, 1), 4.0f);
    EXPECT_EQ(interpolator.GetValue(1, 0), -1.0f);
}

TEST(TBilinearInterpolatorTest, CornersAreCopies)
{
    Vector2 min(1, 2);
    Vector2 max(3, 4);
    auto interpolator = TBilinearInterpolator::Create(min, max, 0, 0, 0, 0, 0, 1);
    min.SetParts(0, 0);
    max.SetParts(0, 0);
    EXPECT_EQ(interpolator.GetMin(), Vector2(1, 2));
    EXPECT_EQ(interpolator.GetMax(), Vector2(3, 4));
}

}  // namespace
}  // namespace velmoor
