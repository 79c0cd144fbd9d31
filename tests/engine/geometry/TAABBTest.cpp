/*
 * Checks the axis-aligned box that is fitted to a vertex list or built from two corners, and the
 * queries made on it. A box refitted with Update keeps nothing of its former extent unless the
 * list is empty. The two queries treat edges differently: Contains wants a point more than a small
 * margin inside every side, while Intersect uses no margin and counts mere contact. The last test
 * reads an allocation counter around a loop of refits and queries, so its objects must be built
 * before the first reading.
 */
#include "engine/geometry/TAABB.h"

#include <gtest/gtest.h>
#include "support/HeapCounter.h"
#include "../support/SignedArea.h"

#include <vector>

namespace velmoor {
namespace {

TEST(TAABBTest, FitsTheRectangleOfSixteenVertices)
{
    auto rect = TVertices::CreateRectangle(4, 2);
    const TAABB box = TAABB::CreateFromVertices(*rect);
    EXPECT_EQ(box.GetMin(), Vector2(-2, -1));
    EXPECT_EQ(box.GetMax(), Vector2(2, 1));
    EXPECT_EQ(box.GetWidth(), 4.0f);
    EXPECT_EQ(box.GetHeight(), 2.0f);
    EXPECT_EQ(box.GetCenter(), Vector2(0, 0));
    EXPECT_EQ(box.GetShortestSide(), 2.0f);
}

// The lower corner combines -3 from the second vertex with -5 from the third, and the upper one 4
// from the third with 7 from the fourth, so each axis must be tracked separately.
TEST(TAABBTest, UpdateRefitsToEveryVertexWhateverTheOrder)
{
    // The first vertex is no extreme; extremes come from different vertices.
    auto list = TVertices::Create({Vector2(1, 1), Vector2(-3, 2), Vector2(4, -5), Vector2(0, 7), Vector2(2, 2)});
    TAABB box = TAABB::CreateFromVertices(*list);
    EXPECT_EQ(box.GetMin(), Vector2(-3, -5));
    EXPECT_EQ(box.GetMax(), Vector2(4, 7));

    // A refit forgets the old extent, so the box shrinks as well as grows.
    auto small = TVertices::Create({Vector2(10, 10), Vector2(11, 12)});
    box.Update(*small);
    EXPECT_EQ(box.GetMin(), Vector2(10, 10));
    EXPECT_EQ(box.GetMax(), Vector2(11, 12));
    EXPECT_EQ(box.GetShortestSide(), 1.0f);
    EXPECT_EQ(box.GetCenter(), Vector2(10.5f, 11));

    // An empty list leaves the box as it was.
    box.Update(TVertices());
    EXPECT_EQ(box.GetMin(), Vector2(10, 10));
    EXPECT_EQ(box.GetMax(), Vector2(11, 12));
}

// A box of no width has no point beyond the margin from both sides, so it does not contain even
// its own vertex. Contact is enough for Intersect: (3, 4) is the upper corner of the second box.
TEST(TAABBTest, SingleVertexBoxContainsNothingButIntersectsWhatCoversIt)
{
    auto one = TVertices::Create({Vector2(3, 4)});
    const TAABB point = TAABB::CreateFromVertices(*one);
    EXPECT_EQ(point.GetWidth(), 0.0f);
    EXPECT_EQ(point.GetHeight(), 0.0f);
    EXPECT_FALSE(point.Contains(Vector2(3, 4)));
    EXPECT_TRUE(TAABB::Intersect(point, TAABB::CreateFromAABB(point)));
    EXPECT_TRUE(TAABB::Intersect(point, TAABB::Create(Vector2(0, 0), Vector2(3, 4))));
    EXPECT_TRUE(TAABB::Intersect(TAABB::Create(Vector2(2, 3), Vector2(5, 5)), point));
    EXPECT_FALSE(TAABB::Intersect(point, TAABB::Create(Vector2(3.5f, 0), Vector2(5, 5))));
}

// The margin is 1e-5, so 5e-6 from an edge is still outside and 1e-4 is inside. Both axes must
// pass.
TEST(TAABBTest, ContainsNeedsAMarginOnEverySide)
{
    const TAABB box = TAABB::Create(Vector2(0, 0), Vector2(10, 10));
    const struct {
        Vector2 point;
        bool inside;
    } cases[] = {
        {{5, 5}, true},       {{0, 5}, false},      {{10, 5}, false},     {{5, 0}, false},
        {{5, 10}, false},     {{5e-6f, 5}, false},  {{0.0001f, 5}, true}, {{5, 9.999995f}, false},
        {{5, 9.9999f}, true}, {{-1, 5}, false},     {{5, 11}, false},     {{0.0001f, 0.0001f}, true},
        {{10, 10}, false},    {{9.9999f, 9.9999f}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(box.Contains(c.point), c.inside) << c.point.ToString();
    }
}

// A point needs more than 1e-5 to each of two opposite sides, which a width of 1.9e-5 cannot give.
// The loop steps across the whole width to show it.
TEST(TAABBTest, BoxNarrowerThanTwiceTheMarginContainsNothing)
{
    const TAABB thin = TAABB::Create(Vector2(0, 0), Vector2(1.9e-5f, 10));
    const TAABB flat = TAABB::Create(Vector2(0, 0), Vector2(10, 1.9e-5f));
    for (float t = 0.0f; t <= 2e-5f; t += 1e-6f) {
        EXPECT_FALSE(thin.Contains(Vector2(t, 5)));
        EXPECT_FALSE(flat.Contains(Vector2(5, t)));
    }
}

TEST(TAABBTest, IntersectCountsTouchingAsOverlap)
{
    const TAABB unit = TAABB::Create(Vector2(0, 0), Vector2(1, 1));
    // Large enough to change a float near 1, yet a tenth of the margin Contains uses, so these
    // cases would fail if Intersect applied that margin.
    const float gap = 1e-6f;
    const struct {
        Vector2 min, max;
        bool overlaps;
    } cases[] = {
        {{1, 0}, {2, 1}, true},                 // shared right edge
        {{1 + gap, 0}, {2, 1}, false},          // moved right
        {{-1, 0}, {0, 1}, true},                // shared left edge
        {{-1, 0}, {-gap, 1}, false},            // moved left
        {{0, 1}, {1, 2}, true},                 // shared bottom edge
        {{0, 1 + gap}, {1, 2}, false},          // moved down
        {{0, -1}, {1, -gap}, false},            // moved up
        {{1, 1}, {2, 2}, true},                 // shared corner
        {{0.25f, 0.25f}, {0.5f, 0.5f}, true},   // inside
        {{-5, -5}, {5, 5}, true},               // around
        {{0.5f, -3}, {0.6f, 3}, true},          // crossing
        {{2, 2}, {3, 3}, false},                // apart on both axes
    };
    for (const auto& c : cases) {
        const TAABB other = TAABB::Create(c.min, c.max);
        EXPECT_EQ(TAABB::Intersect(unit, other), c.overlaps) << other.ToString();
        // Swapping the boxes must not change the answer.
        EXPECT_EQ(TAABB::Intersect(other, unit), c.overlaps) << other.ToString();
    }
}

TEST(TAABBTest, CreatedBoxesOwnTheirCorners)
{
    Vector2 min(1, 2);
    Vector2 max(3, 4);
    TAABB box = TAABB::Create(min, max);
    min.SetParts(-100, -100);
    max.SetParts(100, 100);
    EXPECT_EQ(box.GetMin(), Vector2(1, 2));
    EXPECT_EQ(box.GetMax(), Vector2(3, 4));

    const TAABB copy = TAABB::CreateFromAABB(box);
    // The copy was taken before these writes, so it must keep the old corners.
    box.SetMin(Vector2(0, 0));
    box.SetMax(Vector2(9, 9));
    EXPECT_EQ(copy.GetMin(), Vector2(1, 2));
    EXPECT_EQ(copy.GetMax(), Vector2(3, 4));
    // The copy keeps the margin of 1e-5: a point that far inside an edge is not contained.
    EXPECT_FALSE(copy.Contains(Vector2(1 + 0.5e-5f, 3)));
    EXPECT_TRUE(copy.Contains(Vector2(1 + 2e-5f, 3)));
}

TEST(TAABBTest, VerticesAreTheCornersCounterClockwise)
{
    const TAABB box = TAABB::Create(Vector2(-1, 2), Vector2(3, 5));
    auto corners = box.GetVertices();
    // Starts at the minimum corner and goes up in Y first. The shoelace sum for this 4 by 3 box in
    // that order is -12, hence the negative area below.
    EXPECT_EQ(corners->GetVertices(), (std::vector<Vector2>{{-1, 2}, {-1, 5}, {3, 5}, {3, 2}}));
    EXPECT_LT(test::SignedArea(*corners), 0.0f);
    // The list is new: changing it leaves the box alone.
    (*corners)[0].SetParts(0, 0);
    EXPECT_EQ(box.GetMin(), Vector2(-1, 2));
}

TEST(TAABBTest, ToStringNamesBothCorners)
{
    EXPECT_EQ(TAABB::Create(Vector2(0, -1.5f), Vector2(10, 2)).ToString(), "min: {X: 0 Y: -1.5} || max: {X: 10 Y: 2}");
}

TEST(TAABBTest, RefitAndTestsAllocateNothing)
{
    auto rect = TVertices::CreateRectangle(6, 4);
    TAABB box;
    const TAABB other = TAABB::Create(Vector2(0, 0), Vector2(1, 1));
    int hits = 0;
    const long long before = velmoor::test::AllocationCount();
    for (int step = 0; step < 10; ++step) {
        rect->Translate(Vector2(1, 0));
        box.Update(*rect);
        hits += TAABB::Intersect(box, other) ? 1 : 0;
        hits += box.Contains(Vector2(static_cast<float>(step), 0)) ? 1 : 0;
    }
    EXPECT_EQ(velmoor::test::AllocationCount(), before);
    // The 6 by 4 rectangle starts at (-3, -2), and ten moves of 1 along X bring that corner to (7,
    // -2).
    EXPECT_EQ(box.GetMin(), Vector2(7, -2));
    // Shows that the queries really ran on overlapping data: Contains is true in all ten steps and
    // Intersect in the first four.
    EXPECT_GT(hits, 0);
}

}  // namespace
}  // namespace velmoor
