/*
 * Turns the engine-free layouts into simulators filled with bodies and geometries, and wraps each
 * in a benchmark world chosen by scene name. Builders set up a first geometry completely and then
 * clone it, so the order of settings and clones matters. Bodies are created in the layout's order,
 * which is also what pairs them with their positions or velocities. The joints scene is the
 * exception: its world is built elsewhere and passed through.
 */
#include "bench/VelmoorScenes.h"

#include <stdexcept>

#include "bench/SceneLayouts.h"
#include "engine/dynamics/TBodyFactory.h"
#include "engine/dynamics/TGeomFactory.h"
#include "bench/JointsScene.h"
#include "engine/simulator/TPhysicsSimulator.h"

namespace velmoor::bench {

namespace {

Vector2 ToVector(const Point& p) { return Vector2(p.x, p.y); }

// Demo 4: a reference block outside the simulation, cloned once per block (the pyramid's way).
std::shared_ptr<TPhysicsSimulator> BuildPyramid()
{
    const PyramidLayout layout = MakePyramidLayout();
    auto sim = TPhysicsSimulator::Create(ToVector(layout.gravity));
    sim->SetBiasFactor(layout.biasFactor);
    sim->SetMaxContactsToDetect(layout.maxContactsToDetect);

    // The null simulator keeps the reference pair out of the world, so the pyramid does not gain
    // an extra block.
    auto referenceBody =
        TBodyFactory::CreateRectangleBody(nullptr, layout.blockSize, layout.blockSize, layout.blockMass);
    auto referenceGeom = TGeomFactory::CreateRectangleGeom(nullptr, referenceBody, layout.blockSize, layout.blockSize,
                                                           std::nullopt, 0, -1);
    // Friction and restitution are set before the cloning loop, since no clone is given values of
    // its own afterwards.
    referenceGeom->SetFrictionCoefficient(layout.blockFriction);
    referenceGeom->SetRestitutionCoefficient(layout.blockRestitution);

    const std::vector<Point> positions = layout.BlockPositions();
    // Keeps the bodies in creation order so that the placing loop can match blocks[i] with
    // positions[i].
    std::vector<std::shared_ptr<TBody>> blocks;
    for (size_t i = 0; i < positions.size(); ++i) {
        auto body = TBodyFactory::CloneBody(sim.get(), *referenceBody);
        TGeomFactory::CloneGeom(sim.get(), body, *referenceGeom, std::nullopt, 0);
        blocks.push_back(body);
    }
    // The pyramid places the blocks after all of them exist, bottom row first.
    for (size_t i = 0; i < positions.size(); ++i) {
        blocks[i]->SetPosition(ToVector(positions[i]));
    }

    auto floorBody = TBodyFactory::CreateRectangleBody(sim.get(), layout.floorSize.x, layout.floorSize.y, 1);
    floorBody->SetStatic(1);
    auto floorGeom = TGeomFactory::CreateRectangleGeom(sim.get(), floorBody, layout.floorSize.x, layout.floorSize.y,
                                                       std::nullopt, 0, -1);
    floorGeom->SetRestitutionCoefficient(layout.floorRestitution);
    floorGeom->SetFrictionCoefficient(layout.floorFriction);
    // The floor's top is at 718 - 50 = 668 and the bottom blocks reach down to 643 + 16 = 659, so
    // the pyramid starts 9 px above the floor and drops onto it.
    floorBody->SetPosition(ToVector(layout.floorCentre));
    return sim;
}

// The screen border: one static body with four wall geometries; the second of each pair is a
// clone of the first.
void LoadFrame(TPhysicsSimulator& sim, const FrameLayout& frame)
{
    // The body covers the whole frame, but only the wall geometries added below collide; their
    // offsets are relative to its centre.
    auto body = TBodyFactory::CreateRectangleBody(&sim, frame.width, frame.height, 1);
    body->SetStatic(1);
    body->SetPosition(ToVector(frame.centre));

    const std::vector<FrameLayout::Wall> walls = frame.Walls();
    auto makeWall = [&](const FrameLayout::Wall& wall) {
        auto geom = TGeomFactory::CreateRectangleGeom(&sim, body, wall.size.x, wall.size.y, ToVector(wall.offset), 0,
                                                      -1);
        geom->SetRestitutionCoefficient(frame.restitution);
        geom->SetFrictionCoefficient(wall.friction);
        geom->SetCollisionGroup(frame.collisionGroup);
        geom->SetCollisionGridCellSize(frame.gridCellSize);
        return geom;
    };
    // Relies on the order of Walls(): left, right, top, bottom. Only the offset of walls 1 and 3
    // is read here, so the two walls of a pair must share size and friction; a difference given to
    // the second one in the layout would not reach the world.
    auto left = makeWall(walls[0]);
    TGeomFactory::CloneGeom(&sim, body, *left, ToVector(walls[1].offset), 0);
    auto top = makeWall(walls[2]);
    TGeomFactory::CloneGeom(&sim, body, *top, ToVector(walls[3].offset), 0);
}

// Demo 8: rows of balls, each row a first ball and clones of it.
std::shared_ptr<TPhysicsSimulator> BuildBallField(int tiles, bool moving)
{
    const BallFieldLayout layout = MakeBallFieldLayout(tiles, moving);
    auto sim = TPhysicsSimulator::Create(ToVector(layout.gravity));
    // The bias factor is not passed on here, unlike in the pyramid, so the simulator's own default
    // applies.
    sim->SetMaxContactsToDetect(layout.maxContactsToDetect);
    LoadFrame(*sim, layout.frame);

    // Counts across all rows and is not reset per row, because the velocities are one flat list:
    // with 40 balls a row, the second row begins at velocities[40].
    size_t ball = 0;
    for (const BallRow& row : layout.rows) {
        const Vector2 start = ToVector(row.start);
        const Vector2 end = ToVector(row.end);
        std::vector<std::shared_ptr<TBody>> bodies;
        bodies.push_back(TBodyFactory::CreateCircleBody(sim.get(), layout.radius, layout.mass));
        bodies[0]->SetPosition(start);
        for (int i = 1; i < row.count; ++i) {
            bodies.push_back(TBodyFactory::CloneBody(sim.get(), *bodies[0]));
            // Same fraction as BallRow::Position, so ball 39 of 40 gets t = 1 and lands on the
            // row's end. A row of one ball skips the loop and never divides by zero.
            const float t = static_cast<float>(i) / static_cast<float>(row.count - 1);
            bodies.back()->SetPosition(Vector2::Lerp(start, end, t));
        }
        // Each row makes a new first geometry because the category belongs to the row. All
        // settings must be done before the clones below are taken from it.
        auto first = TGeomFactory::CreateCircleGeom(sim.get(), bodies[0], layout.radius, layout.edges, std::nullopt,
                                                    0, -1);
        first->SetRestitutionCoefficient(layout.restitution);
        first->SetFrictionCoefficient(layout.friction);
        first->SetCollisionCategory(row.category);
        first->SetCollidesWith(layout.collidesWith);
        for (int i = 1; i < row.count; ++i) {
            TGeomFactory::CloneGeom(sim.get(), bodies[static_cast<size_t>(i)], *first, std::nullopt, 0);
        }
        // An empty list means that the balls stay at rest; otherwise it must hold at least as many
        // entries as there are balls, as the index is not checked.
        if (!layout.velocities.empty()) {
            for (const auto& body : bodies) {
                body->SetLinearVelocity(ToVector(layout.velocities[ball++]));
            }
        }
    }
    return sim;
}

}  // namespace

const std::vector<std::string>& VelmoorSceneNames()
{
    // The peers build the common scenes; stress-huge (Demo 8's pattern in each of 4 x 4 tiles,
    // 25,600 balls: past what fits in the caches) and the joints scene are the engine's alone.
    static const std::vector<std::string> names = [] {
        // A copy, so the added names do not reach the list that the other engines share. The
        // static is initialised once, on the first call, and the returned reference stays valid.
        std::vector<std::string> all = CommonSceneNames();
        all.push_back("stress-huge");
        all.push_back("joints");
        return all;
    }();
    return names;
}

// Each call builds a fresh world, so runs share no bodies. The names must match those in
// VelmoorSceneNames: one listed there without a branch here ends in the exception.
std::unique_ptr<VelmoorBenchWorld> MakeVelmoorWorld(const std::string& scene)
{
    if (scene == "pyramid") {
        return std::make_unique<VelmoorBenchWorld>(BuildPyramid());
    }
    if (scene == "stress-idle") {
        return std::make_unique<VelmoorBenchWorld>(BuildBallField(1, false));
    }
    if (scene == "stress-moving") {
        return std::make_unique<VelmoorBenchWorld>(BuildBallField(1, true));
    }
    if (scene == "stress-large") {
        return std::make_unique<VelmoorBenchWorld>(BuildBallField(2, true));
    }
    if (scene == "stress-huge") {
        // Four tiles per side make 16 tiles of 1,600 balls in a 4096 x 3072 frame.
        return std::make_unique<VelmoorBenchWorld>(BuildBallField(4, true));
    }
    if (scene == "joints") {
        return MakeJointsWorld();
    }
    throw std::invalid_argument("unknown scene '" + scene + "'");
}

}  // namespace velmoor::bench
