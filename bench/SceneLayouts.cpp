/*
 * Computes where the bodies of the benchmark scenes stand and how fast they start, as plain
 * numbers without any engine type. The pyramid and the frame derive positions from their layout's
 * fields, while the ball field is first filled with rows and then, if moving, with one velocity
 * per ball. The velocities come from a seeded generator, so each build of the same layout gives
 * the same values.
 */
#include "bench/SceneLayouts.h"

namespace velmoor::bench {

// Row j holds bottomRowCount - j blocks, and each row starts half a column step further right,
// which centres it over the gaps below. With the defaults row 0 starts at (176, 643) and row 1 at
// about (197.33, 600.33); 16 + 15 + ... + 1 gives 136.
std::vector<Point> PyramidLayout::BlockPositions() const
{
    std::vector<Point> positions;
    for (int j = 0; j < bottomRowCount; ++j) {
        const float fj = static_cast<float>(j);
        const Point rowStart{firstBlock.x + rowStep.x * fj, firstBlock.y + rowStep.y * fj};
        for (int k = 0; k < bottomRowCount - j; ++k) {
            const float fk = static_cast<float>(k);
            positions.push_back({rowStart.x + columnStep.x * fk, rowStart.y + columnStep.y * fk});
        }
    }
    return positions;
}

// Needs a count of at least 2, since the divisor is count - 1. For 40 balls from x = 50 to x = 974
// the step is 924 / 39, so ball 1 is at about 73.69.
Point BallRow::Position(int i) const
{
    const float t = static_cast<float>(i) / static_cast<float>(count - 1);
    return {start.x + t * (end.x - start.x), start.y + t * (end.y - start.y)};
}

std::vector<FrameLayout::Wall> FrameLayout::Walls() const
{
    const float hw = width * 0.5f;
    const float hh = height * 0.5f;
    const float hb = borderWidth * 0.5f;
    // Moving each centre in by half the border puts the wall's outer edge on the frame's edge: 512
    // - 19 = 493 for the side walls. The walls span the full width and height, so they overlap in
    // the corners.
    return {
        {{borderWidth, height}, {-(hw - hb), 0.0f}, sideFriction},
        {{borderWidth, height}, {hw - hb, 0.0f}, sideFriction},
        {{width, borderWidth}, {0.0f, -(hh - hb)}, topBottomFriction},
        {{width, borderWidth}, {0.0f, hh - hb}, topBottomFriction},
    };
}

int BallFieldLayout::BallCount() const
{
    int count = 0;
    for (const auto& row : rows) {
        count += row.count;
    }
    return count;
}

PyramidLayout MakePyramidLayout() { return PyramidLayout{}; }

BallFieldLayout MakeBallFieldLayout(int tiles, bool moving)
{
    BallFieldLayout layout;
    const float tileWidth = 1024.0f;
    const float tileHeight = 768.0f;
    layout.frame.width = tileWidth * static_cast<float>(tiles);
    layout.frame.height = tileHeight * static_cast<float>(tiles);
    layout.frame.centre = {layout.frame.width / 2, layout.frame.height / 2};

    // Demo 8's rows: ten rows per group, 12 px apart, with larger jumps between the groups.
    struct Group {
        int category;
        float jumpAfter;
    };
    // jumpAfter comes on top of the last row's 12 px step, so within a tile the groups start at y
    // = 50, 194, 458 and 602, and the last row lies at 710.
    const Group groups[] = {{1, 24.0f}, {4, 144.0f}, {2, 24.0f}, {8, 0.0f}};
    for (int ty = 0; ty < tiles; ++ty) {
        for (int tx = 0; tx < tiles; ++tx) {
            const float ox = tileWidth * static_cast<float>(tx);
            const float oy = tileHeight * static_cast<float>(ty);
            Point start{50.0f, 50.0f};
            Point end{tileWidth - 50.0f, 50.0f};
            for (const Group& group : groups) {
                for (int r = 0; r < 10; ++r) {
                    layout.rows.push_back({{start.x + ox, start.y + oy}, {end.x + ox, end.y + oy}, 40, group.category});
                    start.y += 12.0f;
                    end.y += 12.0f;
                }
                start.y += group.jumpAfter;
                end.y += group.jumpAfter;
            }
        }
    }
    if (moving) {
        // Seeded anew on each call. The draw order, x then y for each ball in row order, decides
        // which ball gets which velocity.
        FixedSequence sequence(20240611u);
        const int count = layout.BallCount();
        layout.velocities.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            const float vx = sequence.Uniform(-300.0f, 300.0f);
            const float vy = sequence.Uniform(-300.0f, 300.0f);
            layout.velocities.push_back({vx, vy});
        }
    }
    return layout;
}

void SceneQueryArea(const std::string& scene, Point& min, Point& max)
{
    const bool large = scene == "stress-large";
    // Only the frame is used, so no velocities are drawn. Two tiles give a 2048 x 1536 frame
    // centred on (1024, 768), hence an area from (0, 0) to (2048, 1536).
    const FrameLayout frame = large || scene == "stress-idle" || scene == "stress-moving"
                                  ? MakeBallFieldLayout(large ? 2 : 1, false).frame
                                  : FrameLayout();
    min = {frame.centre.x - frame.width / 2.0f, frame.centre.y - frame.height / 2.0f};
    max = {frame.centre.x + frame.width / 2.0f, frame.centre.y + frame.height / 2.0f};
}

// The seed must not be zero, because the shifts and xors would keep a zero state at zero. The top
// 24 bits become a fraction in steps of 1/16777216; a fraction of 0.75 over -300 to 300 gives 150.
float FixedSequence::Uniform(float low, float high)
{
    // xorshift32: the same numbers on every compiler and machine.
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    const double unit = static_cast<double>(_state >> 8) / 16777216.0;  // [0, 1)
    return static_cast<float>(static_cast<double>(low) + unit * (static_cast<double>(high) - low));
}

}  // namespace velmoor::bench
