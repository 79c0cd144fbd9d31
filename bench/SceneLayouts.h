#pragma once

// The benchmark worlds described without any physics engine, so that every engine builds the
// same bodies at the same places. Units are the demo's: pixels, seconds, y pointing down.

#include <cstdint>
#include <string>
#include <vector>

namespace velmoor::bench {

struct Point {
    float x = 0.0f;
    float y = 0.0f;
};

// Settings the demo worlds leave at the engine's defaults. The engine's scenes do not set them;
// the other engines' programs copy them where their APIs allow.
struct WorldDefaults {
    float allowedPenetration = 0.05f;        // contact slop, px
    float linearDragCoefficient = 0.001f;    // drag force = -c * velocity, per body
    float rotationalDragCoefficient = 0.001f;  // drag torque = -c * w * |w|, per body
};

// Demo 4's world without its agent: the 136 blocks of the pyramid on a static floor.
struct PyramidLayout {
    Point gravity{0.0f, 50.0f};
    float biasFactor = 0.4f;
    int maxContactsToDetect = 2;
    WorldDefaults defaults;

    Point floorSize{1024.0f, 100.0f};
    Point floorCentre{512.0f, 718.0f};
    float floorRestitution = 0.2f;
    float floorFriction = 0.2f;

    float blockSize = 32.0f;
    float blockMass = 1.0f;
    float blockFriction = 0.4f;
    float blockRestitution = 0.0f;

    // Bottom row of 16, gaps of 32/3, first block at (176, 643); bottom row first, each row
    // left to right, as the pyramid places them.
    int bottomRowCount = 16;
    float spacing = 32.0f / 3.0f;
    Point firstBlock{1024 / 2 - 16 * 0.5f * 42, 768 - 125};
    Point rowStep{32.0f / 2.0f + (32.0f / 3.0f) / 2.0f, -(32.0f + 32.0f / 3.0f)};
    Point columnStep{32.0f / 3.0f + 32.0f, 0.0f};

    std::vector<Point> BlockPositions() const;
};

// One row of balls: `count` balls evenly from start to end (first on start, last on end).
struct BallRow {
    Point start;
    Point end;
    int count = 40;
    int category = 1;

    // The centre of ball i, computed as a linear interpolation in single precision.
    Point Position(int i) const;
};

// The frame of four static walls on one body, as the screen border of the demos makes it.
struct FrameLayout {
    float width = 1024.0f;
    float height = 768.0f;
    float borderWidth = 38.0f;
    Point centre{512.0f, 384.0f};
    float restitution = 0.2f;
    float sideFriction = 0.5f;       // left and right walls
    float topBottomFriction = 0.2f;  // top and bottom walls
    int collisionGroup = 100;
    float gridCellSize = 20.0f;

    struct Wall {
        Point size;
        Point offset;  // from the frame's centre
        float friction;
    };
    // Left, right, top, bottom.
    std::vector<Wall> Walls() const;
};

// Demo 8's world without its agent: rows of small balls inside the frame, no gravity. The balls'
// masks admit only Cat5, which no ball carries, so balls never collide with each other; they
// do collide with the walls, whose categories and masks are all bits.
struct BallFieldLayout {
    Point gravity{0.0f, 0.0f};
    float biasFactor = 0.8f;  // the simulator's default, left unchanged by the demo
    int maxContactsToDetect = 2;
    WorldDefaults defaults;
    FrameLayout frame;

    float radius = 5.0f;
    int edges = 10;
    float mass = 0.5f;
    float restitution = 0.7f;
    float friction = 0.2f;
    int collidesWith = 16;  // Cat5

    std::vector<BallRow> rows;   // creation order: red, blue, green, black groups
    std::vector<Point> velocities;  // one per ball in creation order; empty: all at rest

    int BallCount() const;
};

// Names of the scenes every engine runs, in their default order.
inline const std::vector<std::string>& CommonSceneNames()
{
    static const std::vector<std::string> names = {"pyramid", "stress-idle", "stress-moving", "stress-large"};
    return names;
}

PyramidLayout MakePyramidLayout();

// tiles = 1: Demo 8's 1,600 balls in the 1024 x 768 frame. tiles = 2: the same pattern in each
// quadrant of a frame twice as wide and twice as high (6,400 balls, the same density).
// moving: each ball gets a velocity uniform in [-300, 300] px/s per axis from a fixed sequence.
BallFieldLayout MakeBallFieldLayout(int tiles, bool moving);

// The area the queries of a scene are spread over: the inside of its frame (the 1024 x 768
// screen for the scenes without one).
void SceneQueryArea(const std::string& scene, Point& min, Point& max);

// The fixed pseudo-random sequence behind the initial velocities: uniform in [low, high).
class FixedSequence {
public:
    explicit FixedSequence(uint32_t seed) : _state(seed) {}
    float Uniform(float low, float high);

private:
    uint32_t _state;
};

}  // namespace velmoor::bench
