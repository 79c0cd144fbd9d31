#include "engine/geometry/TGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/dynamics/TGeom.h"
#include "engine/math/TMatrix.h"
#include "support/HeapCounter.h"

namespace velmoor {
namespace {

// Fills a grid by hand: box min..max, cell size `cell`, node (i, j) = value(x, y) at its position.
template <typename F>
std::shared_ptr<TGrid> HandGrid(Vector2 min, Vector2 max, float cell, int nx, int ny, F value)
{
    // The x index must be the outer loop: node (i, j) then lands at i * ny + j. Swapping the loops
    // would transpose any grid that is not symmetric.
    std::vector<float> nodes;
    for (int i = 0; i < nx; ++i) {
        for (int j = 0; j < ny; ++j) {
            // Positions are multiplied out here, while ComputeGrid adds the cell size repeatedly.
            // With the cell sizes 1 and 2 used by the callers both ways give the same floats.
            const Vector2 p(min.X + static_cast<float>(i) * cell, min.Y + static_cast<float>(j) * cell);
            nodes.push_back(value(i, j, p));
        }
    }
    // The caller has to pass counts that fit the box: nodes = extent / cell + 1, so a width of 4
    // with cell size 1 needs 5 columns.
    return TGrid::CreateFromNodes(TAABB::Create(min, max), cell, nx, ny, nodes);
}

// The grid of the 4 x 2 rectangle from CreateRectangle with cell size 1: the nodes on the outline
// are 0 and the three inner nodes on the middle line are -1.
std::shared_ptr<TGrid> RectangleGrid()
{
    return HandGrid(Vector2(-2, -1), Vector2(2, 1), 1, 5, 3,
                    [](int i, int j, Vector2) { return (j == 1 && i >= 1 && i <= 3) ? -1.0f : 0.0f; });
}

// Something for Intersect to overwrite or reset.
TFeature Junk() { return TFeature::Create2(Vector2(7, 7), Vector2(7, 7), 7); }

// A failed lookup must leave exactly this state, so that a caller who reuses one feature never
// sees the normal or distance of an earlier hit.
void ExpectReset(const TFeature& feature)
{
    EXPECT_EQ(feature.Position, Vector2(0, 0));
    EXPECT_EQ(feature.Normal, Vector2(0, 0));
    EXPECT_EQ(feature.Distance, 0.0f);
}

TEST(TGridTest, IntersectInterpolatesDistanceAndNormal)
{
    auto grid = RectangleGrid();
    const float h = std::sqrt(2.0f) / 2;
    // Trace for (1.5, 0.5): its cell runs from (1, 0) to (2, 1) with corner values -1, 0, 0, 0.
    // Halfway in both directions the distance is -1 / 4 = -0.25, and both gradients are 0.5,
    // giving (h, h). The point (0, 0) lies on a node and belongs to the cell on its +x, +y side,
    // so its normal is (0, 1) and not (0, -1).
    const struct {
        Vector2 point;
        float distance;
        Vector2 normal;
    } cases[] = {
        {{0, 0}, -1, {0, 1}},
        {{1.5f, 0.5f}, -0.25f, {h, h}},
        {{0, 0.99f}, -0.01f, {0, 1}},
        {{-1.5f, -0.5f}, -0.25f, {-h, -h}},
        {{-1, -0.5f}, -0.5f, {0, -1}},
        // Near a corner of the cell the normal mixes both directions: (1, 0.25) normalised.
        {{1.75f, 0}, -0.25f, {0.9701425f, 0.2425356f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.point.ToString());
        TFeature feature = Junk();
        ASSERT_TRUE(grid->Intersect(c.point, feature));
        EXPECT_EQ(feature.Position, c.point);  // the query point itself
        EXPECT_NEAR(feature.Distance, c.distance, 1e-6f);
        EXPECT_NEAR(feature.Normal.X, c.normal.X, 1e-6f);
        EXPECT_NEAR(feature.Normal.Y, c.normal.Y, 1e-6f);
        EXPECT_NEAR(feature.Normal.Length(), 1.0f, 1e-6f);
    }
}

TEST(TGridTest, PointsOnOrNearTheBoxBoundaryAreOutside)
{
    auto grid = RectangleGrid();
    // Points within a small margin of the box edge count as outside. The margin is at least the
    // 5e-6 tried here and less than 0.01, since the previous test gets a hit at y = 0.99.
    const Vector2 points[] = {
        {-2, 0}, {2, 0}, {0, -1}, {0, 1}, {2, 1}, {-2, -1}, {-2 + 5e-6f, 0}, {0, 1 - 5e-6f}, {3, 0}, {0, -4},
    };
    for (const Vector2& p : points) {
        TFeature feature = Junk();
        EXPECT_FALSE(grid->Intersect(p, feature)) << p.ToString();
        ExpectReset(feature);
    }
}

TEST(TGridTest, OutsideCellsAndPositiveDistancesReportNothing)
{
    // One cell from (0, 0) to (1, 1); corner values A (0,0), B (1,0), C (0,1), D (1,1).
    const struct {
        // Interpolation goes along x on both sides of the cell, then along y. For A = -0.1 at
        // (0.01, 0.01) the lower side gives -0.1 + 0.01 * 1.1 = -0.089, the upper side 1, and the
        // result is about -0.078: a hit. At (0.5, 0.5) the same corners give 0.45 and 1, so 0.725:
        // a miss. A distance of exactly 0 still counts as a hit.
        float a, b, c, d;
        Vector2 point;
        bool hit;
        float distance;
    } cases[] = {
        {1, 1, 1, 1, {0.5f, 0.5f}, false, 0},         // all corners outside
        {1, 1, 1, 1e-9f, {0.9f, 0.9f}, false, 0},      // still all outside, however close
        {-0.1f, 1, 1, 1, {0.5f, 0.5f}, false, 0},     // one corner inside, interpolated outside
        {-0.1f, 1, 1, 1, {0.01f, 0.01f}, true, -0.1f + 0.01f * 1.1f + 0.01f * (1 - (-0.1f + 0.01f * 1.1f))},
        {-1, -1, 1, 1, {0.5f, 0.5f}, true, 0},        // exactly on the interpolated outline
        {0, 0, 0, -2, {0.5f, 0.5f}, true, -0.5f},
    };
    for (const auto& c : cases) {
        // The first index is x and the second is y, so B at (1, 0) goes to values[1][0] and C at
        // (0, 1) to values[0][1].
        const float values[2][2] = {{c.a, c.c}, {c.b, c.d}};
        auto grid = HandGrid(Vector2(0, 0), Vector2(1, 1), 1, 2, 2, [&](int i, int j, Vector2) { return values[i][j]; });
        TFeature feature = Junk();
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.c << " " << c.d << " at "
                                        << c.point.ToString());
        ASSERT_EQ(grid->Intersect(c.point, feature), c.hit);
        if (c.hit) {
            EXPECT_NEAR(feature.Distance, c.distance, 1e-6f);
            EXPECT_NEAR(feature.Normal.Length(), 1.0f, 1e-6f);
        } else {
            ExpectReset(feature);
        }
    }
    // On the outline the normal still points from inside to outside.
    auto grid = HandGrid(Vector2(0, 0), Vector2(1, 1), 1, 2, 2, [](int, int j, Vector2) { return j == 0 ? -1.0f : 1.0f; });
    TFeature feature;
    // Halfway between -1 and 1 the distance is exactly 0. The normal comes from the differences
    // between the corners, here 0 in x and 2 in y, so a zero distance does not spoil its
    // direction.
    ASSERT_TRUE(grid->Intersect(Vector2(0.5f, 0.5f), feature));
    EXPECT_EQ(feature.Distance, 0.0f);
    EXPECT_EQ(feature.Normal, Vector2(0, 1));
}

TEST(TGridTest, GridThatWasNeverComputedReportsNothing)
{
    // No nodes were ever supplied, so the lookup has to give up before it indexes any, and must
    // still reset the feature.
    TGrid grid;
    TFeature feature = Junk();
    EXPECT_FALSE(grid.Intersect(Vector2(0, 0), feature));
    ExpectReset(feature);
}

TEST(TGridTest, PointJustInsideTheFarSideOfALargeBoxStaysInTheLattice)
{
    // At |x| = 512 the box margin is below float resolution, and the cell index of a point just
    // inside the far side rounds up onto the last lattice line. The lookup must still use the
    // last cell. Nodes fall linearly with x + y, so the normal is (1, 1) / sqrt(2) everywhere.
    auto grid = HandGrid(Vector2(-512, -512), Vector2(512, 512), 2, 513, 513,
                         [](int, int, Vector2 p) { return p.X + p.Y - 1200; });
    const float h = std::sqrt(0.5f);
    // 511.99997f is 2^-15 below 512. Adding 512 falls halfway between two floats and rounds to
    // 1024, which divided by the cell size 2 gives index 512. There are 513 lattice lines, so the
    // last cell has index 511, and using 512 would read past the final column or row. Expected
    // distances follow from x + y - 1200: 512 - 1200 = -688 and 1024 - 1200 = -176.
    const struct {
        Vector2 point;
        float distance;
    } cases[] = {
        {{511.99997f, 0}, -688},
        {{0, 511.99997f}, -688},
        {{511.99997f, 511.99997f}, -176},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.point.ToString());
        TFeature feature;
        ASSERT_TRUE(grid->Intersect(c.point, feature));
        // The tolerance is wider than in the other hand-built cases because neighbouring floats
        // near 688 are already about 6e-5 apart.
        EXPECT_NEAR(feature.Distance, c.distance, 1e-3f);
        EXPECT_NEAR(feature.Normal.X, h, 1e-4f);
        EXPECT_NEAR(feature.Normal.Y, h, 1e-4f);
    }
}

// The lookup as it was first written: the cell index is the floor of the offset in cells. The
// grid truncates instead, which is the same for every point its box contains; this keeps it so.
bool FlooredLookup(const TGrid& grid, const Vector2& point, Vector2& normal, float& distance)
{
    if (!grid.GetAABB().Contains(point)) {
        return false;
    }
    const Vector2 min = grid.GetAABB().GetMin();
    const float cell = grid.GetGridCellSize();
    const float inv = grid.GetGridCellSizeInv();
    int ix = static_cast<int>(std::floor((point.X - min.X) * inv));
    int iy = static_cast<int>(std::floor((point.Y - min.Y) * inv));
    ix = std::min(ix, grid.GetNx() - 2);
    iy = std::min(iy, grid.GetNy() - 2);
    const float fx = (point.X - (cell * static_cast<float>(ix) + min.X)) * inv;
    const float fy = (point.Y - (cell * static_cast<float>(iy) + min.Y)) * inv;
    const float* column = grid.GetNodes().data() + static_cast<size_t>(ix) * static_cast<size_t>(grid.GetNy());
    const float* next = column + grid.GetNy();
    const float a = column[iy], b = next[iy], c = column[iy + 1], d = next[iy + 1];
    if (a > 0.0f && b > 0.0f && c > 0.0f && d > 0.0f) {
        return false;
    }
    const float lower = MathHelper::Lerp(a, b, fx);
    const float upper = MathHelper::Lerp(c, d, fx);
    distance = MathHelper::Lerp(lower, upper, fy);
    if (distance > 0.0f) {
        return false;
    }
    normal = Vector2(MathHelper::Lerp(b, d, fy) - MathHelper::Lerp(a, c, fy), upper - lower);
    normal.Normalize();
    return true;
}

TEST(TGridTest, LookupGivesTheBitsOfTheFlooredCellEverywhereInTheBox)
{
    // A box off the origin and one across it, each with an uneven lattice: points on the
    // lattice lines, just beside them, just inside the margins (where the offset in cells is
    // tiny or rounds to a whole number) and a sweep through the box.
    const struct {
        Vector2 min, max;
        float cell;
    } grids[] = {
        {{-2, -1}, {2, 1}, 0.5f},
        {{100.25f, -7}, {131, 3.5f}, 1.7f},
        {{-1e-3f, -1e-3f}, {1e-3f, 1e-3f}, 1e-4f},
    };
    for (const auto& g : grids) {
        SCOPED_TRACE(g.min.ToString() + " " + g.max.ToString());
        const int nx = static_cast<int>(std::ceil((g.max.X - g.min.X) / g.cell)) + 1;
        const int ny = static_cast<int>(std::ceil((g.max.Y - g.min.Y) / g.cell)) + 1;
        auto grid = HandGrid(g.min, g.max, g.cell, nx, ny, [](int i, int j, Vector2) {
            return static_cast<float>((i * 7 + j * 3) % 5) - 3.0f;  // a rough field of both signs
        });
        std::vector<float> xs, ys;
        for (int k = 0; k <= 40; ++k) {
            const float t = static_cast<float>(k) / 40.0f;
            xs.push_back(g.min.X + t * (g.max.X - g.min.X));
            ys.push_back(g.min.Y + t * (g.max.Y - g.min.Y));
        }
        for (int i = 0; i < nx; ++i) {
            const float line = g.min.X + static_cast<float>(i) * g.cell;
            xs.insert(xs.end(), {line, std::nextafter(line, -INFINITY), std::nextafter(line, INFINITY)});
        }
        for (int j = 0; j < ny; ++j) {
            const float line = g.min.Y + static_cast<float>(j) * g.cell;
            ys.insert(ys.end(), {line, std::nextafter(line, -INFINITY), std::nextafter(line, INFINITY)});
        }
        for (const float e : {1e-5f, 2e-5f}) {
            xs.insert(xs.end(), {std::nextafter(g.min.X + e, INFINITY), std::nextafter(g.max.X - e, -INFINITY)});
            ys.insert(ys.end(), {std::nextafter(g.min.Y + e, INFINITY), std::nextafter(g.max.Y - e, -INFINITY)});
        }
        int inside = 0;
        for (const float x : xs) {
            for (const float y : ys) {
                const Vector2 point(x, y);
                Vector2 normal, expectedNormal;
                float distance = 0.0f, expectedDistance = 0.0f;
                const bool expected = FlooredLookup(*grid, point, expectedNormal, expectedDistance);
                ASSERT_EQ(grid->Lookup(point, normal, distance), expected) << point.ToString();
                if (expected) {
                    ++inside;
                    ASSERT_EQ(std::memcmp(&distance, &expectedDistance, sizeof distance), 0) << point.ToString();
                    ASSERT_EQ(std::memcmp(&normal, &expectedNormal, sizeof normal), 0) << point.ToString();
                }
            }
        }
        EXPECT_GT(inside, 100);  // the sweep reached the inside of the outline
    }
}

TEST(TGridTest, CloneSharesNothing)
{
    auto grid = RectangleGrid();
    auto clone = grid->Clone();
    EXPECT_EQ(clone->GetGridCellSize(), 1.0f);
    EXPECT_EQ(clone->GetGridCellSizeInv(), 1.0f);
    EXPECT_EQ(clone->GetNx(), 5);
    EXPECT_EQ(clone->GetNy(), 3);
    EXPECT_EQ(clone->GetAABB().GetMin(), Vector2(-2, -1));
    EXPECT_EQ(clone->GetAABB().GetMax(), Vector2(2, 1));
    EXPECT_EQ(clone->GetNodes(), grid->GetNodes());
    EXPECT_EQ(clone->GetPoints(), grid->GetPoints());

    // Equal contents above and different addresses here together show a deep copy: neither grid
    // can change the other's arrays or box.
    EXPECT_NE(&clone->GetNodes(), &grid->GetNodes());
    EXPECT_NE(&clone->GetPoints(), &grid->GetPoints());
    EXPECT_NE(&clone->GetAABB(), &grid->GetAABB());
    // This must be a copy, because a reference into the source would dangle after the reset below.
    const auto nodes = grid->GetNodes();
    grid.reset();  // the clone outlives its source
    EXPECT_EQ(clone->GetNodes(), nodes);

    TFeature feature;
    ASSERT_TRUE(clone->Intersect(Vector2(0, 0), feature));
    EXPECT_EQ(feature.Distance, -1.0f);
}

TEST(TGridTest, PointsAreTheGridsOwnAndCopiesAreNew)
{
    auto grid = RectangleGrid();
    // Two calls return the same vector, not a temporary built per call. The locals below are
    // declared as values and therefore are copies, which may be changed without reaching the grid.
    EXPECT_EQ(&grid->GetPoints(), &grid->GetPoints());
    std::vector<Vector2> points = grid->GetPoints();
    std::vector<float> nodes = grid->GetNodes();
    ASSERT_EQ(points.size(), 15u);
    ASSERT_EQ(nodes.size(), 15u);
    points[4].SetParts(100, 100);
    nodes[4] = 100;
    EXPECT_EQ(grid->GetPoints()[4], Vector2(-1, 0));  // i = 1, j = 1
    EXPECT_EQ(grid->GetNodes()[4], -1.0f);
}

TEST(TGridTest, IntersectAllocatesNothing)
{
    auto grid = RectangleGrid();
    TFeature feature;
    float total = 0;
    // The count is read after the grid and the feature exist, so their construction is not charged
    // to the lookups.
    const long long before = velmoor::test::AllocationCount();
    // The step 0.125 is exact in binary, so the sweep covers 41 x 25 points and reaches both ends.
    // It runs past the box on each side, so that rejected points are measured as well as hits.
    for (float x = -2.5f; x <= 2.5f; x += 0.125f) {
        for (float y = -1.5f; y <= 1.5f; y += 0.125f) {
            if (grid->Intersect(Vector2(x, y), feature)) {
                total += feature.Distance;
            }
        }
    }
    EXPECT_EQ(velmoor::test::AllocationCount(), before);
    // A negative total shows that some lookups were hits. Had all of them missed, the allocation
    // check would say nothing about the interpolation path.
    EXPECT_LT(total, 0.0f);
}

// --- Sampling a geometry --------------------------------------------------------------------

std::shared_ptr<TGeom> GeomFrom(TVertices& vertices)
{
    // Each call makes a new body, so a matrix set on one test's geometry cannot carry over to
    // another's.
    return TGeom::Create(std::make_shared<TBody>(), vertices, 1, std::nullopt, 0);
}

TEST(TGridComputeTest, RectangleGridMatchesItsOutline)
{
    auto rect = TVertices::CreateRectangle(4, 2);
    auto geom = GeomFrom(*rect);
    TGrid grid;
    grid.ComputeGrid(*geom->GetLocalVertices(), 1);
    EXPECT_EQ(grid.GetGridCellSize(), 1.0f);
    EXPECT_EQ(grid.GetGridCellSizeInv(), 1.0f);
    EXPECT_EQ(grid.GetAABB().GetMin(), Vector2(-2, -1));
    EXPECT_EQ(grid.GetAABB().GetMax(), Vector2(2, 1));
    ASSERT_EQ(grid.GetNx(), 5);
    ASSERT_EQ(grid.GetNy(), 3);
    ASSERT_EQ(grid.GetNodes().size(), 15u);
    ASSERT_EQ(grid.GetPoints().size(), 15u);
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 3; ++j) {
            const size_t k = static_cast<size_t>(i * 3 + j);
            const float expected = (j == 1 && i >= 1 && i <= 3) ? -1.0f : 0.0f;
            EXPECT_NEAR(grid.GetNodes()[k], expected, 1e-6f) << i << ", " << j;
            EXPECT_EQ(grid.GetPoints()[k], Vector2(-2.0f + static_cast<float>(i), -1.0f + static_cast<float>(j)));
        }
    }
    TFeature feature;
    ASSERT_TRUE(grid.Intersect(Vector2(1.5f, 0.5f), feature));
    EXPECT_NEAR(feature.Distance, -0.25f, 1e-6f);
}

TEST(TGridComputeTest, LatticeCoversTheBoxAndAccumulatesCoordinates)
{
    // A triangle: its box has corners outside the polygon, where the distances are positive.
    auto triangle = TVertices::Create({Vector2(0, 0), Vector2(0, 3), Vector2(4, 3)});
    auto geom = GeomFrom(*triangle);
    TGrid grid;
    const float cell = 0.3f;
    grid.ComputeGrid(*geom->GetLocalVertices(), cell);
    EXPECT_EQ(grid.GetNx(), static_cast<int>(std::ceil(4.0f / cell) + 1));  // 15
    EXPECT_EQ(grid.GetNy(), static_cast<int>(std::ceil(3.0f / cell) + 1));  // 11
    ASSERT_EQ(grid.GetNodes().size(), static_cast<size_t>(grid.GetNx() * grid.GetNy()));
    ASSERT_EQ(grid.GetPoints().size(), grid.GetNodes().size());

    // The coordinates are sums of repeated additions of the cell size.
    float x = 0;
    for (int i = 0; i < grid.GetNx(); ++i) {
        float y = 0;
        for (int j = 0; j < grid.GetNy(); ++j) {
            const size_t k = static_cast<size_t>(i * grid.GetNy() + j);
            ASSERT_EQ(grid.GetPoints()[k], Vector2(x, y)) << i << ", " << j;
            EXPECT_EQ(grid.GetNodes()[k], geom->GetNearestDistance(grid.GetPoints()[k]));
            y += cell;
        }
        x += cell;
    }
    // The lattice starts at the box's minimum corner and its last column reaches the far side.
    EXPECT_EQ(grid.GetPoints().front(), Vector2(0, 0));
    EXPECT_GE(grid.GetPoints().back().X, 4.0f - 1e-5f);
    EXPECT_GE(grid.GetPoints().back().Y, 3.0f - 1e-5f);
    // (4, 0) is outside the triangle, (1, 2) inside.
    EXPECT_GT(geom->GetNearestDistance(Vector2(4, 0)), 0.0f);
    TFeature feature;
    EXPECT_FALSE(grid.Intersect(Vector2(3.9f, 0.1f), feature));
    EXPECT_TRUE(grid.Intersect(Vector2(1, 2), feature));
    EXPECT_LT(feature.Distance, 0.0f);
}

TEST(TGridComputeTest, SamplesTheLocalOutlineWhereverTheGeometryIs)
{
    auto rect = TVertices::CreateRectangle(6, 2);
    auto geom = GeomFrom(*rect);
    TMatrix matrix;
    TMatrix::CreateRotationZRef(0.7f, matrix);
    matrix.M41 = 120;
    matrix.M42 = -35;
    geom->SetMatrix(matrix);
    const auto world = geom->GetWorldVertices()->GetVertices();
    const TAABB box = geom->GetAABB();

    TGrid grid;
    grid.ComputeGrid(*geom->GetLocalVertices(), 0.5f);
    EXPECT_EQ(geom->GetMatrix(), matrix);
    EXPECT_EQ(geom->GetWorldVertices()->GetVertices(), world);
    EXPECT_EQ(geom->GetAABB().GetMin(), box.GetMin());
    EXPECT_EQ(geom->GetAABB().GetMax(), box.GetMax());
    // The grid itself is in local coordinates.
    EXPECT_EQ(grid.GetAABB().GetMin(), Vector2(-3, -1));
    EXPECT_EQ(grid.GetAABB().GetMax(), Vector2(3, 1));
}

TEST(TGridComputeTest, RecomputingTheSourceLeavesACloneAlone)
{
    auto rect = TVertices::CreateRectangle(4, 2);
    auto geom = GeomFrom(*rect);
    TGrid grid;
    grid.ComputeGrid(*geom->GetLocalVertices(), 1);
    auto clone = grid.Clone();
    const auto nodes = clone->GetNodes();
    const auto points = clone->GetPoints();

    grid.ComputeGrid(*geom->GetLocalVertices(), 0.25f);
    EXPECT_EQ(grid.GetNx(), 17);
    EXPECT_EQ(grid.GetNy(), 9);
    EXPECT_EQ(grid.GetNodes().size(), 17u * 9u);
    EXPECT_EQ(clone->GetNx(), 5);
    EXPECT_EQ(clone->GetNy(), 3);
    EXPECT_EQ(clone->GetGridCellSize(), 1.0f);
    EXPECT_EQ(clone->GetNodes(), nodes);
    EXPECT_EQ(clone->GetPoints(), points);
}

TEST(TGridComputeTest, CircleGridApproximatesTheSignedDistance)
{
    auto circle = TVertices::CreateCircle(10, 64);
    auto geom = GeomFrom(*circle);
    TGrid grid;
    grid.ComputeGrid(*geom->GetLocalVertices(), 0.5f);
    const struct {
        Vector2 point;
        float distance;
        Vector2 normal;
    } cases[] = {
        {{5, 0}, -5, {1, 0}},
        {{0, -7}, -3, {0, -1}},
        {{-4, 4}, 4 * std::sqrt(2.0f) - 10, {-std::sqrt(0.5f), std::sqrt(0.5f)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.point.ToString());
        TFeature feature;
        ASSERT_TRUE(grid.Intersect(c.point, feature));
        EXPECT_NEAR(feature.Distance, c.distance, 0.05f);
        // The normal comes from one-sided differences across the cell: about cell / distance off.
        EXPECT_NEAR(feature.Normal.X, c.normal.X, 0.06f);
        EXPECT_NEAR(feature.Normal.Y, c.normal.Y, 0.06f);
    }
    TFeature feature;
    EXPECT_FALSE(grid.Intersect(Vector2(9, 9), feature));  // inside the box, outside the circle
}

// Fault: an infinite cell size gave a lattice of one node, and a lookup read the cell beyond it.
TEST(TGridComputeTest, CellSizeThatIsNotPositiveAndFiniteGivesAGridThatReportsNothing)
{
    auto rect = TVertices::CreateRectangle(4, 2);
    auto geom = GeomFrom(*rect);
    TMatrix matrix;
    TMatrix::CreateRotationZRef(0.2f, matrix);
    geom->SetMatrix(matrix);
    for (float cell : {0.0f, -1.0f, std::nanf(""), std::numeric_limits<float>::infinity()}) {
        TGrid grid;
        grid.ComputeGrid(*geom->GetLocalVertices(), cell);
        EXPECT_EQ(grid.GetNodes().size(), 0u);
        EXPECT_EQ(geom->GetMatrix(), matrix);
        TFeature feature = Junk();
        EXPECT_FALSE(grid.Intersect(Vector2(0, 0), feature));
        ExpectReset(feature);
    }
}

}  // namespace
}  // namespace velmoor
