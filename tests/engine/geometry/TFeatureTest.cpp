/*
 * Checks a small value type holding a position, a normal and a distance, through its two
 * factories, Init and Reset. Source vectors are changed after each factory call, so a feature that
 * merely referred to its arguments would fail.
 */
#include "engine/geometry/TFeature.h"

#include <gtest/gtest.h>

namespace velmoor {

namespace {

TEST(TFeatureTest, CreateStartsANearestSearch)
{
    Vector2 position(1, 2);
    const TFeature feature = TFeature::Create(position);
    position.X = 9;
    EXPECT_EQ(feature.Position, Vector2(1, 2));
    EXPECT_EQ(feature.Normal, Vector2(0, 0));
    // The start value is huge so that the first candidate of a minimum search replaces it. Reset
    // leaves 0 instead, which no positive distance would undercut.
    EXPECT_EQ(feature.Distance, 3.40282002e+38f);
    EXPECT_LT(1e38f, feature.Distance);  // any real distance undercuts it
}

TEST(TFeatureTest, Create2InitAndReset)
{
    Vector2 position(1, 2);
    Vector2 normal(0, -1);
    TFeature feature = TFeature::Create2(position, normal, -0.5f);
    position.SetParts(7, 7);
    normal.SetParts(7, 7);
    EXPECT_EQ(feature.Position, Vector2(1, 2));
    EXPECT_EQ(feature.Normal, Vector2(0, -1));
    EXPECT_EQ(feature.Distance, -0.5f);

    feature.Reset();
    EXPECT_EQ(feature.Position, Vector2(0, 0));
    EXPECT_EQ(feature.Normal, Vector2(0, 0));
    EXPECT_EQ(feature.Distance, 0.0f);

    const Vector2 p(3, 4);
    const Vector2 n(0.6f, 0.8f);
    feature.Init(p, n, 2.5f);
    EXPECT_EQ(feature.Position, p);
    EXPECT_EQ(feature.Normal, n);
    EXPECT_EQ(feature.Distance, 2.5f);

    // Init from the feature's own vectors keeps them.
    feature.Init(feature.Position, feature.Normal, 1.0f);
    EXPECT_EQ(feature.Position, p);
    EXPECT_EQ(feature.Normal, n);
}

}  // namespace
}  // namespace velmoor
