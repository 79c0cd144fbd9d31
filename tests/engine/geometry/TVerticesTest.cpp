/*
 * Pins down a polygon's vertex list: construction, winding, edge and normal queries, area,
 * centroid, inertia, subdivision, projection and sharing. Winding connects much of this: the
 * engine's own shapes run counter-clockwise on a y-down screen, with negative signed area, and
 * edge normals point outward for that order. Area, centroid and inertia come out the same for
 * either order. Edge i runs from vertex i to the next one, and the last edge closes the polygon.
 * Lists may share one vertex array until one of them changes, and allocation counts check that
 * reading does not copy it.
 */
#include "engine/geometry/TVertices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/math/MathHelper.h"
#include "engine/math/TEngineError.h"
#include "support/HeapCounter.h"
#include "../support/SignedArea.h"

namespace velmoor {
namespace {

// Edge 0 is the side x = 0, edge 1 the side y = side, edge 2 the side x = side, and edge 3 closes
// the polygon along y = 0. The tests below pick edges and corners by these indices.
std::shared_ptr<TVertices> Square(float side)
{
    // Counter-clockwise on a y-down screen (negative signed area).
    return TVertices::Create({Vector2(0, 0), Vector2(0, side), Vector2(side, side), Vector2(side, 0)});
}

// A right triangle with legs 3 along x and y; clockwise in the engine's sense (positive area).
std::shared_ptr<TVertices> ClockwiseTriangle()
{
    return TVertices::Create({Vector2(0, 0), Vector2(3, 0), Vector2(0, 3)});
}

void ExpectVector(const Vector2& actual, float x, float y, float tolerance = 1e-6f)
{
    EXPECT_NEAR(actual.X, x, tolerance);
    EXPECT_NEAR(actual.Y, y, tolerance);
}

TEST(TVerticesTest, RectangleHasSixteenVerticesInEngineOrder)
{
    auto rect = TVertices::CreateRectangle(4, 2);
    const std::vector<Vector2> expected = {
        {-2, -1}, {-2, -0.5f}, {-2, 0}, {-2, 0.5f}, {-2, 1}, {-1, 1},  {0, 1},  {1, 1},
        {2, 1},   {2, 0.5f},   {2, 0},  {2, -0.5f}, {2, -1}, {1, -1}, {0, -1}, {-1, -1},
    };
    // The list starts at the minimum corner and goes along y first, with each side cut into four.
    // The corners are therefore at indices 0, 4, 8 and 12.
    EXPECT_EQ(rect->GetVertices(), expected);
    EXPECT_FLOAT_EQ(test::SignedArea(*rect), -8.0f);
    EXPECT_FLOAT_EQ(rect->GetArea(), 8.0f);
    // The signed area is already negative, so this call must leave the order alone, including
    // which vertex comes first.
    rect->ForceCounterClockWiseOrder();
    EXPECT_EQ(rect->GetVertices(), expected);
    ExpectVector(rect->GetCentroid(), 0, 0);
}

TEST(TVerticesTest, RectangleEdgesAreQuarterSidesAndFirstNormalPointsLeft)
{
    const struct {
        float width, height;
    } cases[] = {{4, 2}, {1, 1}, {10, 0.5f}, {128, 32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        auto rect = TVertices::CreateRectangle(c.width, c.height);
        ASSERT_EQ(rect->Count(), 16);
        for (int i = 0; i < 16; ++i) {
            // Edges 0-3 and 8-11 run along the height, the others along the width.
            const bool vertical = (i < 4) || (i >= 8 && i < 12);
            EXPECT_FLOAT_EQ(rect->GetEdge(i).Length(), vertical ? c.height / 4 : c.width / 4) << "edge " << i;
        }
        // An edge (x, y) has the normal (-y, x) scaled to length 1. Edge 0 is (0, height / 4),
        // which gives (-1, 0) for any positive height.
        EXPECT_EQ(rect->GetEdgeNormal(0), Vector2(-1, 0));
        EXPECT_FLOAT_EQ(rect->GetShortestEdge(), std::min(c.width, c.height) / 4);
    }
}

TEST(TVerticesTest, EdgeNormalsOfEngineBuiltPolygonsPointOutward)
{
    const std::shared_ptr<TVertices> polygons[] = {TVertices::CreateRectangle(6, 3), TVertices::CreateCircle(5, 12)};
    for (const auto& polygon : polygons) {
        const Vector2 centre = polygon->GetCentroid();
        for (int i = 0; i < polygon->Count(); ++i) {
            // Both shapes are convex with the centroid inside, so the direction from the centroid
            // to an edge's midpoint always has a positive dot product with the outward normal.
            const Vector2 outward = Vector2::SubtractVectors(polygon->GetEdgeMidPoint(i), centre);
            const Vector2 normal = polygon->GetEdgeNormal(i);
            EXPECT_GT(Vector2::Dot(normal, outward), 0.0f) << "edge " << i;
            EXPECT_NEAR(normal.Length(), 1.0f, 1e-6f);
        }
    }
}

TEST(TVerticesTest, CircleStartsOnXAxisAndRunsCounterClockwise)
{
    auto circle = TVertices::CreateCircle(3, 4);
    ASSERT_EQ(circle->Count(), 4);
    // The first vertex is compared exactly; the later ones carry the rounding of sine and cosine
    // and get a tolerance. The second vertex is at y = -3, which is up on a y-down screen, hence
    // counter-clockwise.
    EXPECT_EQ((*circle)[0], Vector2(3, 0));
    ExpectVector((*circle)[1], 0, -3, 1e-5f);
    ExpectVector((*circle)[2], -3, 0, 1e-5f);
    ExpectVector((*circle)[3], 0, 3, 1e-5f);
    EXPECT_LT(test::SignedArea(*circle), 0.0f);

    auto many = TVertices::CreateCircle(2.5f, 32);
    ASSERT_EQ(many->Count(), 32);
    for (const Vector2& v : many->GetVertices()) {
        EXPECT_NEAR(v.Length(), 2.5f, 1e-5f);
    }
    EXPECT_LT(test::SignedArea(*many), 0.0f);
}

TEST(TVerticesTest, CircleWithFewerThanOneEdgeIsOneVertex)
{
    // Edge counts of 1 and below, negative ones included, neither fail nor give an empty list: the
    // start vertex (radius, 0) is still there.
    for (int edges : {1, 0, -5}) {
        auto circle = TVertices::CreateCircle(7, edges);
        ASSERT_EQ(circle->Count(), 1) << edges;
        EXPECT_EQ((*circle)[0], Vector2(7, 0));
    }
}

TEST(TVerticesTest, IndicesWrapAround)
{
    // With four vertices, index 3 is followed by 0 and index 0 is preceded by 3. Edge queries at
    // the end of the list depend on this wrap.
    auto square = Square(1);
    EXPECT_EQ(square->NextIndex(0), 1);
    EXPECT_EQ(square->NextIndex(3), 0);
    EXPECT_EQ(square->PreviousIndex(0), 3);
    EXPECT_EQ(square->PreviousIndex(2), 1);
    // The closing edge runs from the last vertex back to the first.
    EXPECT_EQ(square->GetEdge(3), Vector2(-1, 0));
}

TEST(TVerticesTest, EdgeAndVertexQueriesAndTheirRefForms)
{
    auto square = Square(2);
    EXPECT_EQ(square->GetEdge(1), Vector2(2, 0));
    EXPECT_EQ(square->GetEdgeMidPoint(1), Vector2(1, 2));
    EXPECT_EQ(square->GetEdgeNormal(1), Vector2(0, 1));  // bottom side on screen: outward is +y
    // A vertex normal is the normalised sum of the normals of its two edges. At vertex 2 these are
    // (0, 1) and (1, 0), giving (h, h); at vertex 0 they are (0, -1) and (-1, 0), giving (-h, -h).
    const float h = std::sqrt(0.5f);
    ExpectVector(square->GetVertexNormal(2), h, h);  // corner (2, 2)
    ExpectVector(square->GetVertexNormal(0), -h, -h);

    for (int i = 0; i < square->Count(); ++i) {
        // The odd start value exposes a Ref method that adds to its output, or leaves one
        // component unwritten.
        Vector2 out(99, 99);
        square->GetEdgeRef(i, out);
        EXPECT_EQ(out, square->GetEdge(i));
        square->GetEdgetMidPointRef(i, out);
        EXPECT_EQ(out, square->GetEdgeMidPoint(i));
        square->GetEdgeNormalRef(i, out);
        EXPECT_EQ(out, square->GetEdgeNormal(i));
        square->GetVertexNormalRef(i, out);
        EXPECT_EQ(out, square->GetVertexNormal(i));
    }
}

TEST(TVerticesTest, RefQueriesMayWriteIntoTheListItself)
{
    // The output argument is one of the two vertices being read. Both have to be read before the
    // result is stored, or the second component could be worked out from a vertex that is already
    // overwritten.
    auto square = Square(2);
    square->GetEdgeRef(0, (*square)[0]);  // vertex 0 becomes the edge (0, 2)
    EXPECT_EQ((*square)[0], Vector2(0, 2));
    // A new square is needed because the call above has replaced vertex 0.
    square = Square(2);
    square->GetEdgetMidPointRef(1, (*square)[1]);
    EXPECT_EQ((*square)[1], Vector2(1, 2));
}

TEST(TVerticesTest, SingleVertexHasZeroLengthEdgeAndNonFiniteNormal)
{
    auto one = TVertices::Create({Vector2(1, 2)});
    EXPECT_EQ(one->NextIndex(0), 0);
    EXPECT_EQ(one->PreviousIndex(0), 0);
    EXPECT_EQ(one->GetEdge(0), Vector2(0, 0));
    EXPECT_EQ(one->GetShortestEdge(), 0.0f);
    // The lone vertex is its own neighbour, so the edge has length 0 and normalising it divides by
    // zero. Callers must not expect a usable direction from a one-vertex list.
    const Vector2 normal = one->GetEdgeNormal(0);
    EXPECT_FALSE(std::isfinite(normal.X) && std::isfinite(normal.Y));
}

TEST(TVerticesTest, ShortestEdgeIncludesTheClosingEdge)
{
    auto empty = std::make_shared<TVertices>();
    // The search starts from the largest float, and with no edges nothing lowers it. Callers have
    // to recognise this value as meaning that there is no edge.
    EXPECT_EQ(empty->GetShortestEdge(), MathHelper::MaxValueF);
    // The closing edge from (0, 0) to (0.5, 0) is the short one. The others are 10 or slightly
    // longer, so leaving out the wrap would give 10.
    auto polygon = TVertices::Create({Vector2(0.5f, 0), Vector2(0, 10), Vector2(10, 10), Vector2(10, 0), Vector2(0, 0)});
    EXPECT_FLOAT_EQ(polygon->GetShortestEdge(), 0.5f);
}

TEST(TVerticesTest, ForceCounterClockWiseReversesClockwiseListsOnly)
{
    auto triangle = ClockwiseTriangle();
    // In the cross-product sum just the pair (3, 0), (0, 3) contributes: 3 * 3 = 9, halved to 4.5.
    EXPECT_FLOAT_EQ(test::SignedArea(*triangle), 4.5f);
    triangle->ForceCounterClockWiseOrder();
    // The whole list is turned round, so vertex i moves to Count() - 1 - i and even the first
    // vertex changes. Indices kept from before the call no longer name the same vertices. A second
    // call changes nothing.
    const std::vector<Vector2> reversed = {{0, 3}, {3, 0}, {0, 0}};
    EXPECT_EQ(triangle->GetVertices(), reversed);
    EXPECT_FLOAT_EQ(test::SignedArea(*triangle), -4.5f);
    triangle->ForceCounterClockWiseOrder();
    EXPECT_EQ(triangle->GetVertices(), reversed);

    // Zero area: collinear points stay as they are.
    auto line = TVertices::Create({Vector2(0, 0), Vector2(1, 1), Vector2(2, 2)});
    const auto before = line->GetVertices();
    line->ForceCounterClockWiseOrder();
    EXPECT_EQ(line->GetVertices(), before);
}

TEST(TVerticesTest, CentroidAndInertiaIgnoreOrientationAndLeaveListAlone)
{
    auto clockwise = ClockwiseTriangle();
    auto counter = TVertices::CreateFromVertices(*clockwise);
    // The same triangle now exists in both windings, so any difference between the results below
    // can come from the order alone.
    counter->Reverse();
    const auto clockwiseBefore = clockwise->GetVertices();
    const auto counterBefore = counter->GetVertices();

    const Vector2 c1 = clockwise->GetCentroid();
    const Vector2 c2 = counter->GetCentroid();
    ExpectVector(c1, 1, 1, 1e-6f);
    // This comparison is exact, not approximate. Sums of floats depend on their order, so both
    // lists have to be walked in the same direction around the triangle, backwards for the
    // clockwise one.
    EXPECT_EQ(c1, c2);

    // Right triangle with legs a, b: (a^2 + b^2) / 18 per unit mass about the centroid.
    EXPECT_FLOAT_EQ(clockwise->GetMomentOfInertia(), 1.0f);
    EXPECT_EQ(clockwise->GetMomentOfInertia(), counter->GetMomentOfInertia());

    // Evening out the winding must not be done by reversing the list itself, as a query would then
    // change the indices its caller relies on.
    EXPECT_EQ(clockwise->GetVertices(), clockwiseBefore);
    EXPECT_EQ(counter->GetVertices(), counterBefore);
}

TEST(TVerticesTest, CentroidUsesTheCallersArea)
{
    auto square = TVertices::Create({Vector2(2, 2), Vector2(2, 4), Vector2(4, 4), Vector2(4, 2)});
    ExpectVector(square->GetCentroid(), 3, 3);
    // The given area is used as the divisor without being compared with the polygon. The true area
    // is 4, so passing 8 halves the result from 3 to 1.5, and passing 0 gives a value that is not
    // finite.
    ExpectVector(square->GetCentroidByArea(8), 1.5f, 1.5f);
    const Vector2 zero = square->GetCentroidByArea(0);
    EXPECT_FALSE(std::isfinite(zero.X));
}

TEST(TVerticesTest, MomentOfInertiaOfRectangle)
{
    const struct {
        float width, height;
    } cases[] = {{4, 2}, {10, 10}, {1, 3}, {0.5f, 7}};
    for (const auto& c : cases) {
        auto rect = TVertices::CreateRectangle(c.width, c.height);
        rect->Translate(Vector2(13, -4));  // about the centroid, wherever the polygon lies
        // For 4 x 2 this is (16 + 4) / 12 = 1.667. Inertia about the origin would add 13 * 13 + 4
        // * 4 = 185, so a missing shift to the centroid could not go unnoticed. The tolerance
        // grows with the size of the rectangle.
        EXPECT_NEAR(rect->GetMomentOfInertia(), (c.width * c.width + c.height * c.height) / 12,
                    1e-5f * (c.width * c.width + c.height * c.height))
            << c.width << " x " << c.height;
    }
}

TEST(TVerticesTest, MomentOfInertiaOfDegenerateLists)
{
    auto one = TVertices::Create({Vector2(5, 5)});
    // One vertex has no extent and gives 0, whereas a list with no vertices at all is an error and
    // throws.
    EXPECT_EQ(one->GetMomentOfInertia(), 0.0f);

    TVertices empty;
    // The exception is caught by hand so that its text can be compared. FAIL returns from the
    // test, so a call that does not throw cannot pass.
    try {
        empty.GetMomentOfInertia();
        FAIL() << "expected TEngineError";
    } catch (const TEngineError& e) {
        EXPECT_STREQ(e.what(), "vertexes invalid to calculate moment of inertia");
    }
}

TEST(TVerticesTest, SubDivideSplitsOnlyLongerEdges)
{
    auto square = TVertices::Create({Vector2(0, 0), Vector2(0, 10), Vector2(10, 10), Vector2(10, 0)});
    square->SubDivideEdges(1);
    // Each side of length 10 gives its start corner and nine new points; its end corner belongs to
    // the next side. That makes 4 * 10 = 40 vertices, with the second corner at index 10.
    ASSERT_EQ(square->Count(), 40);
    for (int i = 0; i < square->Count(); ++i) {
        EXPECT_FLOAT_EQ(square->GetEdge(i).Length(), 1.0f) << "edge " << i;
        // Equal neighbours would mean that a corner was added twice, once as an end and once as a
        // start.
        EXPECT_FALSE((*square)[i] == (*square)[square->NextIndex(i)]);
    }
    EXPECT_EQ((*square)[0], Vector2(0, 0));
    EXPECT_EQ((*square)[1], Vector2(0, 1));
    EXPECT_EQ((*square)[10], Vector2(0, 10));

    // An edge exactly as long as the limit stays whole.
    auto unit = Square(1);
    unit->SubDivideEdges(1);
    EXPECT_EQ(unit->Count(), 4);

    // 2.5 long with limit 1: k = 3, two points at thirds.
    auto segment = TVertices::Create({Vector2(0, 0), Vector2(2.5f, 0)});
    segment->SubDivideEdges(1);
    // Two vertices still make two edges, one out and one back, and both are split: 2 * 3 = 6
    // vertices. Indices 1 and 2 lie on the way out, 4 and 5 on the way back.
    ASSERT_EQ(segment->Count(), 6);
    ExpectVector((*segment)[1], 2.5f / 3, 0);
    ExpectVector((*segment)[2], 5.0f / 3, 0);
    EXPECT_EQ((*segment)[3], Vector2(2.5f, 0));
    ExpectVector((*segment)[4], 5.0f / 3, 0);
}

TEST(TVerticesTest, ProjectToAxis)
{
    auto rect = TVertices::CreateRectangle(4, 2);
    float min = 0;
    float max = 0;
    rect->ProjectToAxis(Vector2(1, 0), min, max);
    EXPECT_EQ(min, -2.0f);
    EXPECT_EQ(max, 2.0f);
    // The corner (2, 1) projects to 2 * 0.6 + 1 * 0.8 = 2, and the opposite corner to -2.
    rect->ProjectToAxis(Vector2(0.6f, 0.8f), min, max);
    EXPECT_FLOAT_EQ(min, -2.0f);
    EXPECT_FLOAT_EQ(max, 2.0f);
    rect->Translate(Vector2(0, 5));
    // After the move y runs from 4 to 6, so the range along (0, -1) is wholly negative. A maximum
    // that started at 0, or kept its value from the call before, would be wrong here.
    rect->ProjectToAxis(Vector2(0, -1), min, max);
    EXPECT_EQ(min, -6.0f);
    EXPECT_EQ(max, -4.0f);

    auto one = TVertices::Create({Vector2(3, 4)});
    // The axis is not normalised by the method: (1, 1) gives 3 + 4 = 7, so results are true
    // lengths only for a unit axis.
    one->ProjectToAxis(Vector2(1, 1), min, max);
    EXPECT_EQ(min, 7.0f);
    EXPECT_EQ(max, 7.0f);
}

TEST(TVerticesTest, ListOwnsCopiesOfItsVertices)
{
    std::vector<Vector2> points = {Vector2(1, 2), Vector2(3, 4)};
    auto list = TVertices::Create(points);
    points[0].SetParts(100, 100);
    EXPECT_EQ((*list)[0], Vector2(1, 2));

    Vector2 extra(5, 6);
    list->Add(extra);
    extra.X = -1;
    EXPECT_EQ((*list)[2], Vector2(5, 6));

    // Both ways of copying are taken before the list is changed, and both must keep the old vertex
    // (3, 4).
    auto copy = TVertices::CreateFromVertices(*list);
    std::vector<Vector2> array = list->GetVerticesArray();
    (*list)[1].SetParts(0, 0);
    EXPECT_EQ((*copy)[1], Vector2(3, 4));
    EXPECT_EQ(array[1], Vector2(3, 4));
    EXPECT_EQ(array.size(), 3u);
}

// Fault guarded: lists sharing one vertex array (a geometry's clones) must not see each other's
// changes, and sharing must not copy until a list changes.
TEST(TVerticesTest, SharedListsCopyOnlyWhenOneOfThemChanges)
{
    // The winding matters: on a counter-clockwise list ForceCounterClockWiseOrder would change
    // nothing, and the checks that the list has separated would fail. All sides are also longer
    // than 1, so SubDivideEdges has something to split.
    const std::vector<Vector2> original = {Vector2(0, 0), Vector2(3, 0), Vector2(0, 3)};  // clockwise
    const struct {
        const char* change;
        void (*apply)(TVertices&);
    } cases[] = {
        {"Add", [](TVertices& v) { v.Add(Vector2(7, 7)); }},
        {"writable element", [](TVertices& v) { v[1].SetParts(9, 9); }},
        {"Reverse", [](TVertices& v) { v.Reverse(); }},
        {"ForceCounterClockWiseOrder", [](TVertices& v) { v.ForceCounterClockWiseOrder(); }},
        {"Translate", [](TVertices& v) { v.Translate(Vector2(1, 1)); }},
        {"SubDivideEdges", [](TVertices& v) { v.SubDivideEdges(1.0f); }},
        {"Clear", [](TVertices& v) { v.Clear(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        auto source = TVertices::Create(original);
        // Three lists now use one array. The first will be changed, while the second stays
        // untouched as a witness.
        auto first = TVertices::CreateShared(*source);
        auto second = TVertices::CreateShared(*source);

        // Reading shares: no copy, no allocation.
        const long long before = velmoor::test::AllocationCount();
        // Reading goes through a const reference on purpose. On a non-const list operator[] hands
        // out a writable element, which counts as a change and would make the list copy its array.
        const TVertices& reader = *first;
        EXPECT_EQ(reader.Count(), 3);
        EXPECT_EQ(reader[2], Vector2(0, 3));
        EXPECT_FLOAT_EQ(reader.GetArea(), 4.5f);
        EXPECT_EQ(reader.GetEdge(0), Vector2(3, 0));
        EXPECT_EQ(velmoor::test::AllocationCount(), before);
        EXPECT_TRUE(first->SharesVerticesWith(*source));
        EXPECT_EQ(first->GetVertices().data(), source->GetVertices().data());

        // The change reaches the changed list only; it equals the change made on a copy of its own.
        auto expected = TVertices::Create(original);
        // The same change on a list that shares with nobody gives the expected result, so each
        // case needs no values written out by hand.
        c.apply(*expected);
        const uint32_t version = first->GetVersion();
        c.apply(*first);
        EXPECT_EQ(first->GetVertices(), expected->GetVertices());
        // The version has to differ after every kind of change in the table, Clear included. By
        // how much it moves is not laid down here.
        EXPECT_NE(first->GetVersion(), version);
        EXPECT_FALSE(first->SharesVerticesWith(*source));
        EXPECT_EQ(source->GetVertices(), original);
        EXPECT_EQ(second->GetVertices(), original);
        // The first list leaving must not break up the remaining pair: these two still use one
        // array.
        EXPECT_TRUE(second->SharesVerticesWith(*source));

        // The source changing later leaves the list still sharing with it untouched, too.
        c.apply(*source);
        EXPECT_EQ(source->GetVertices(), expected->GetVertices());
        EXPECT_EQ(second->GetVertices(), original);
    }
}

TEST(TVerticesTest, TranslateReverseAndClear)
{
    auto list = TVertices::Create({Vector2(1, 2), Vector2(3, 4), Vector2(5, 6)});
    list->Translate(Vector2(1, -1));
    EXPECT_EQ(list->GetVertices(), (std::vector<Vector2>{{2, 1}, {4, 3}, {6, 5}}));
    // The offset is vertex 0 itself, which moves first. If it were read again for each vertex, the
    // later ones would move by (4, 2) instead of (2, 1).
    list->Translate((*list)[0]);  // by one of its own vertices: every vertex moves by the same amount
    EXPECT_EQ(list->GetVertices(), (std::vector<Vector2>{{4, 2}, {6, 4}, {8, 6}}));
    list->Reverse();
    EXPECT_EQ(list->GetVertices(), (std::vector<Vector2>{{8, 6}, {6, 4}, {4, 2}}));

    list->Clear();
    EXPECT_EQ(list->Count(), 0);
    // Clearing empties the list but leaves it usable, and the next vertex becomes index 0.
    list->Add(Vector2(9, 9));
    EXPECT_EQ(list->Count(), 1);
}

TEST(TVerticesTest, ToStringJoinsVerticesWithBlanks)
{
    EXPECT_EQ(TVertices().ToString(), "");
    auto list = TVertices::Create({Vector2(1, 2), Vector2(-0.5f, 3)});
    // The blank stands between vertices, with none after the last, and whole numbers are written
    // without a decimal point.
    EXPECT_EQ(list->ToString(), "{X: 1 Y: 2} {X: -0.5 Y: 3}");
}

TEST(TVerticesTest, PerVertexQueriesAllocateNothing)
{
    auto rect = TVertices::CreateRectangle(6, 4);
    rect->Reverse();  // clockwise: the centroid walks the list backwards rather than copying it
    Vector2 out;
    Vector2 sum;
    float min = 0;
    float max = 0;
    const long long before = velmoor::test::AllocationCount();
    for (int i = 0; i < rect->Count(); ++i) {
        rect->GetEdgeRef(i, out);
        // Summing puts each result to use, and Add works in place, so the test's own arithmetic
        // does not disturb the count.
        sum.Add(out);
        rect->GetEdgetMidPointRef(i, out);
        sum.Add(out);
        rect->GetEdgeNormalRef(i, out);
        sum.Add(out);
        rect->GetVertexNormalRef(i, out);
        sum.Add(out);
    }
    // The order matters for the values checked below: the projection sees y from -2 to 2, while
    // the centroid is taken after the move and is therefore (1, 1).
    rect->ProjectToAxis(Vector2(0, 1), min, max);
    rect->Translate(Vector2(1, 1));
    const Vector2 centroid = rect->GetCentroid();
    const float area = rect->GetArea();
    const float shortest = rect->GetShortestEdge();
    // Results are kept in locals and compared after this line, so that the other checks cannot add
    // to the count. The shortest edge is 4 / 4 = 1, against 6 / 4 = 1.5 along the width.
    EXPECT_EQ(velmoor::test::AllocationCount(), before);
    EXPECT_EQ(min, -2.0f);
    ExpectVector(centroid, 1, 1);
    EXPECT_FLOAT_EQ(area, 24.0f);
    EXPECT_FLOAT_EQ(shortest, 1.0f);
}

}  // namespace
}  // namespace velmoor
