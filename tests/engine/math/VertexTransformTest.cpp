// The vectorised transform and refit against the scalar one it replaces, to the bit.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "engine/math/internal/TVertexTransform.h"

namespace velmoor {
namespace {

// The geometry's refit as it was: transform the first vertex, start the box there, then
// transform every vertex and take strictly smaller or larger values.
TVertexTransform::Bounds Reference(const std::vector<Vector2>& local, std::vector<Vector2>& world, const TMatrix& m)
{
    Vector2::TransformRef(local[0], m, world[0]);
    TVertexTransform::Bounds b{world[0].X, world[0].Y, world[0].X, world[0].Y};
    for (size_t i = 0; i < local.size(); ++i) {
        Vector2& v = world[i];
        Vector2::TransformRef(local[i], m, v);
        if (v.X < b.minX) b.minX = v.X;
        if (v.X > b.maxX) b.maxX = v.X;
        if (v.Y < b.minY) b.minY = v.Y;
        if (v.Y > b.maxY) b.maxY = v.Y;
    }
    return b;
}

TMatrix Pose(float c, float s, float x, float y)
{
    TMatrix m = TMatrix::Identity();
    m.M11 = c;
    m.M12 = s;
    m.M21 = -s;
    m.M22 = c;
    m.M41 = x;
    m.M42 = y;
    return m;
}

void ExpectSameBits(const std::vector<Vector2>& local, const TMatrix& m)
{
    std::vector<Vector2> wanted(local.size());
    std::vector<Vector2> got(local.size());
    const TVertexTransform::Bounds a = Reference(local, wanted, m);
    TVertexTransform::Bounds b{};
    TVertexTransform::TransformAndBound(local.data(), got.data(), local.size(), m, b);
    for (size_t i = 0; i < local.size(); ++i) {
        EXPECT_EQ(std::bit_cast<uint32_t>(got[i].X), std::bit_cast<uint32_t>(wanted[i].X)) << "vertex " << i;
        EXPECT_EQ(std::bit_cast<uint32_t>(got[i].Y), std::bit_cast<uint32_t>(wanted[i].Y)) << "vertex " << i;
    }
    EXPECT_EQ(std::bit_cast<uint32_t>(b.minX), std::bit_cast<uint32_t>(a.minX));
    EXPECT_EQ(std::bit_cast<uint32_t>(b.minY), std::bit_cast<uint32_t>(a.minY));
    EXPECT_EQ(std::bit_cast<uint32_t>(b.maxX), std::bit_cast<uint32_t>(a.maxX));
    EXPECT_EQ(std::bit_cast<uint32_t>(b.maxY), std::bit_cast<uint32_t>(a.maxY));
}

TEST(VertexTransformTest, SameBitsAsTheScalarRefit)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    const TMatrix turned = Pose(0.6f, 0.8f, 10.5f, -3.25f);
    // No turn and a translation of -0, which keeps the sign of every zero.
    const TMatrix identity = Pose(1, 0, -0.0f, -0.0f);
    const struct {
        const char* name;
        std::vector<Vector2> local;
        TMatrix m;
    } cases[] = {
        {"one vertex", {{1, 2}}, turned},
        {"odd count", {{1, 2}, {-3, 4}, {5, -6}}, turned},
        {"even count", {{1, 2}, {-3, 4}, {5, -6}, {0.5f, 0.25f}}, turned},
        {"NaN first", {{nan, 2}, {-3, 4}, {5, -6}, {7, 8}, {9, 1}}, turned},
        {"NaN later", {{1, 2}, {-3, nan}, {5, -6}, {nan, 8}, {9, 1}}, turned},
        // Zeros of both signs: the scalar refit keeps the first it meets.
        {"-0 before +0", {{1, 1}, {-0.0f, -0.0f}, {0.0f, 0.0f}, {2, 2}}, identity},
        {"+0 before -0", {{1, 1}, {2, 2}, {0.0f, 0.0f}, {-0.0f, -0.0f}, {3, 3}}, identity},
        {"-0 only as a maximum", {{-1, -1}, {-0.0f, -0.0f}, {-2, -2}, {0.0f, 0.0f}}, identity},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectSameBits(c.local, c.m);
    }

    // Random polygons of every small size.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-100.0f, 100.0f);
    for (size_t count = 1; count <= 17; ++count) {
        SCOPED_TRACE(count);
        std::vector<Vector2> local(count);
        for (Vector2& v : local) {
            v = Vector2(coordinate(random), coordinate(random));
        }
        ExpectSameBits(local, Pose(0.28f, -0.96f, coordinate(random), coordinate(random)));
    }
}

}  // namespace
}  // namespace velmoor
