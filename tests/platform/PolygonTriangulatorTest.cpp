/*
 * Checks a triangulator by geometry instead of by expected index lists, so any valid way of
 * cutting an outline passes. Outlines are flat x, y lists, and the returned indices count points,
 * not floats. For each outline, in both directions, the triangles must have some area, have their
 * centroids inside, and add up to the outline's own area. A second test covers input without area
 * and an outline that crosses itself.
 */
#include "platform/PolygonTriangulator.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace velmoor::platform {
namespace {

// Shoelace sum: twice the area, with a sign that follows the direction of the points. The 10 by 10
// square gives 200, and -200 when reversed. Products are taken in double so that float rounding
// stays out of the comparison.
double SignedArea2(const std::vector<float>& xy)
{
    const size_t n = xy.size() / 2;
    double sum = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        sum += static_cast<double>(xy[2 * i]) * xy[2 * j + 1] - static_cast<double>(xy[2 * j]) * xy[2 * i + 1];
    }
    return sum;
}

bool Inside(const std::vector<float>& xy, double px, double py)
{
    bool inside = false;
    const size_t n = xy.size() / 2;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const double xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
        // Counts the edges crossed by a ray towards greater x; an odd count means inside.
        // Comparing both ends with the same strict test counts a shared corner once and skips
        // horizontal edges, which would otherwise divide by zero.
        if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) {
            inside = !inside;
        }
    }
    return inside;
}

std::vector<float> Reversed(const std::vector<float>& xy)
{
    std::vector<float> out;
    // The decrement sits in the condition so that index 0 is still visited and the unsigned
    // counter ends the loop without being used after it wraps.
    for (size_t i = xy.size() / 2; i-- > 0;) {
        out.push_back(xy[2 * i]);
        out.push_back(xy[2 * i + 1]);
    }
    return out;
}

struct Outline {
    std::string name;
    std::vector<float> xy;
};

TEST(PolygonTriangulatorTest, TrianglesTileTheOutlineExactly)
{
    const Outline outlines[] = {
        {"triangle", {0, 0, 10, 0, 0, 10}},
        {"square", {0, 0, 10, 0, 10, 10, 0, 10}},
        {"arch", {10, 10, 50, 10, 50, 50, 40, 50, 40, 20, 20, 20, 20, 50, 10, 50}},
        {"arrow", {0, 0, 20, 10, 0, 20, 6, 10}},
        {"comb", {0, 0, 30, 0, 30, 20, 25, 5, 20, 20, 15, 5, 10, 20, 5, 5, 0, 20}},
        {"square with a point on an edge", {0, 0, 5, 0, 10, 0, 10, 10, 0, 10}},
        {"square with the point on the edge first", {5, 0, 10, 0, 10, 10, 0, 10, 0, 0}},
    };
    // One triangulator and one result vector serve every run, so anything left over from an
    // earlier outline would show up in a later one.
    PolygonTriangulator triangulator;
    std::vector<int> triangles;
    for (const Outline& outline : outlines) {
        for (const bool reverse : {false, true}) {
            const std::vector<float> xy = reverse ? Reversed(outline.xy) : outline.xy;
            SCOPED_TRACE(outline.name + (reverse ? " (reversed)" : ""));
            ASSERT_TRUE(triangulator.Triangulate(xy, triangles));
            // At most n - 2 triangles (fewer when a vertex on a straight edge is dropped).
            ASSERT_FALSE(triangles.empty());
            // Every outline has at least three points, so the unsigned subtraction cannot wrap.
            // The arch has 8 points and may give up to 6 triangles, or 18 indices.
            ASSERT_LE(triangles.size(), 3 * (xy.size() / 2 - 2));
            double area = 0.0;
            for (size_t t = 0; t < triangles.size(); t += 3) {
                const std::vector<float> corners = {xy[2 * triangles[t]],     xy[2 * triangles[t] + 1],
                                                    xy[2 * triangles[t + 1]], xy[2 * triangles[t + 1] + 1],
                                                    xy[2 * triangles[t + 2]], xy[2 * triangles[t + 2] + 1]};
                const double a = SignedArea2(corners);
                EXPECT_NE(a, 0.0);
                area += std::fabs(a);
                // Every triangle lies inside the outline: its centroid does.
                const double cx = (corners[0] + corners[2] + corners[4]) / 3.0;
                const double cy = (corners[1] + corners[3] + corners[5]) / 3.0;
                EXPECT_TRUE(Inside(xy, cx, cy)) << "triangle " << t / 3 << " leaves the outline";
            }
            // Inside and not overlapping: the areas add up to the outline's area.
            EXPECT_NEAR(area, std::fabs(SignedArea2(xy)), 1e-6);
        }
    }
}

TEST(PolygonTriangulatorTest, DegenerateAndCrossingOutlines)
{
    PolygonTriangulator triangulator;
    // Starts filled, so the empty check below proves that old results are cleared.
    std::vector<int> triangles = {1, 2, 3};
    EXPECT_TRUE(triangulator.Triangulate(std::vector<float>{0, 0, 5, 5}, triangles));
    EXPECT_TRUE(triangles.empty());
    EXPECT_TRUE(triangulator.Triangulate(std::vector<float>{0, 0, 5, 5, 10, 10}, triangles));  // a line
    EXPECT_TRUE(triangles.empty());
    // An outline that crosses itself runs out of ears: it is still filled (as a fan), and reported.
    EXPECT_FALSE(triangulator.Triangulate(std::vector<float>{0, 0, 40, 40, 50, 30, 40, 20, 0, 60}, triangles));
    // Five points make a fan of three triangles.
    EXPECT_EQ(triangles.size(), 9u);
}

}  // namespace
}  // namespace velmoor::platform
