// velmoor-bench-chipmunk: the benchmark worlds built with Chipmunk 7 through its public API, for
// a side-by-side comparison with velmoor-bench. Prints the same line with engine=chipmunk.
//
// Matching the worlds:
// - Chipmunk has no fixed unit, so everything stays in pixels; masses and moments of inertia
//   are the engine's values.
// - 10 iterations, sleeping off (Chipmunk's default), one thread, the default spatial index.
// - Shapes are the engine's: 32 x 32 boxes and 10-edge polygons with the engine's vertices.
// - Contact slop is the engine's allowed penetration, and the collision bias is chosen so that
//   a step corrects the same fraction of the overlap as the engine's bias factor.
// - The engine combines friction and restitution of a pair by their average; Chipmunk
//   multiplies them. Each shape gets the value that makes the product equal the engine's average
//   for every pair that can touch; where no such values exist (restitution of block on floor, with
//   block on block 0) a pre-solve handler for that pair of collision types sets them.
// - Linear drag becomes the space's damping (Chipmunk damps linear and angular velocity alike);
//   the engine's quadratic rotational drag has no counterpart.
#include <chipmunk/chipmunk.h>
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "bench/BenchHarness.h"
#include "bench/SceneLayouts.h"
#include "bench/peers/MallocCounter.h"

namespace velmoor::bench {

namespace {

constexpr int kIterations = 10;
constexpr cpCollisionType kBlockType = 1;
constexpr cpCollisionType kFloorType = 2;

class ChipmunkWorld : public BenchWorld {
public:
    ChipmunkWorld(const Point& gravity, float biasFactor, const WorldDefaults& defaults, float mass)
        : _space(cpSpaceNew())
    {
        cpSpaceSetIterations(_space, kIterations);
        cpSpaceSetGravity(_space, cpv(gravity.x, gravity.y));
        cpSpaceSetSleepTimeThreshold(_space, INFINITY);
        cpSpaceSetCollisionSlop(_space, defaults.allowedPenetration);
        // Chipmunk corrects 1 - bias^dt of the overlap per step; the engine biasFactor of it.
        cpSpaceSetCollisionBias(_space, std::pow(1.0 - biasFactor, 1.0 / kTimeStep));
        // The engine's drag takes c / m of the velocity per second, step by step.
        const double perStep = 1.0 - static_cast<double>(defaults.linearDragCoefficient) / mass * kTimeStep;
        cpSpaceSetDamping(_space, std::pow(perStep, 1.0 / kTimeStep));
    }
    ~ChipmunkWorld() override
    {
        for (cpShape* shape : _shapes) {
            cpSpaceRemoveShape(_space, shape);
            cpShapeFree(shape);
        }
        for (cpBody* body : _bodies) {
            cpSpaceRemoveBody(_space, body);
            cpBodyFree(body);
        }
        cpSpaceFree(_space);
    }
    ChipmunkWorld(const ChipmunkWorld&) = delete;
    ChipmunkWorld& operator=(const ChipmunkWorld&) = delete;

    void Step(float dt) override { cpSpaceStep(_space, dt); }
    int BodyCount() const override { return static_cast<int>(_bodies.size()); }
    void ForEachDynamicBody(const std::function<void(float, float, float, float)>& visit) const override
    {
        for (cpBody* body : _bodies) {
            if (cpBodyGetType(body) == CP_BODY_TYPE_DYNAMIC) {
                const cpVect p = cpBodyGetPosition(body);
                const cpVect v = cpBodyGetVelocity(body);
                visit(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(v.x),
                      static_cast<float>(v.y));
            }
        }
    }

    cpSpace* Space() { return _space; }
    cpBody* AddBody(cpBody* body)
    {
        _bodies.push_back(cpSpaceAddBody(_space, body));
        return body;
    }
    cpShape* AddShape(cpShape* shape)
    {
        _shapes.push_back(cpSpaceAddShape(_space, shape));
        return shape;
    }

private:
    cpSpace* _space;
    std::vector<cpBody*> _bodies;
    std::vector<cpShape*> _shapes;
};

struct PairMaterial {
    cpFloat friction;
    cpFloat restitution;
};

cpBool SetPairMaterial(cpArbiter* arbiter, cpSpace*, cpDataPointer data)
{
    const auto* material = static_cast<const PairMaterial*>(data);
    cpArbiterSetFriction(arbiter, material->friction);
    cpArbiterSetRestitution(arbiter, material->restitution);
    return cpTrue;
}

std::unique_ptr<BenchWorld> BuildPyramid()
{
    const PyramidLayout layout = MakePyramidLayout();
    auto world = std::make_unique<ChipmunkWorld>(layout.gravity, layout.biasFactor, layout.defaults, layout.blockMass);

    // Block against block: sqrt(0.4)^2 = 0.4 and 0 * 0 = 0, the engine's averages.
    const cpFloat blockFriction = std::sqrt(static_cast<cpFloat>(layout.blockFriction));
    const cpFloat moment = layout.blockMass * (2.0f * layout.blockSize * layout.blockSize) / 12.0f;
    for (const Point& position : layout.BlockPositions()) {
        cpBody* body = world->AddBody(cpBodyNew(layout.blockMass, moment));
        cpBodySetPosition(body, cpv(position.x, position.y));
        cpShape* shape = world->AddShape(cpBoxShapeNew(body, layout.blockSize, layout.blockSize, 0.0));
        cpShapeSetFriction(shape, blockFriction);
        cpShapeSetElasticity(shape, layout.blockRestitution);
        cpShapeSetCollisionType(shape, kBlockType);
    }

    cpBody* floor = world->AddBody(cpBodyNewStatic());
    cpBodySetPosition(floor, cpv(layout.floorCentre.x, layout.floorCentre.y));
    cpShape* floorShape = world->AddShape(cpBoxShapeNew(floor, layout.floorSize.x, layout.floorSize.y, 0.0));
    cpShapeSetFriction(floorShape, layout.floorFriction);
    cpShapeSetElasticity(floorShape, layout.floorRestitution);
    cpShapeSetCollisionType(floorShape, kFloorType);

    // Block against floor: the engine's averages, set on the pair itself.
    static PairMaterial blockOnFloor;
    blockOnFloor = {(layout.blockFriction + layout.floorFriction) / 2.0f,
                    (layout.blockRestitution + layout.floorRestitution) / 2.0f};
    cpCollisionHandler* handler = cpSpaceAddCollisionHandler(world->Space(), kBlockType, kFloorType);
    handler->preSolveFunc = SetPairMaterial;
    handler->userData = &blockOnFloor;
    return world;
}

std::unique_ptr<BenchWorld> BuildBallField(int tiles, bool moving)
{
    const BallFieldLayout layout = MakeBallFieldLayout(tiles, moving);
    auto world = std::make_unique<ChipmunkWorld>(layout.gravity, layout.biasFactor, layout.defaults, layout.mass);

    // Balls touch only walls: the ball carries the pair's restitution and its own friction, the
    // walls restitution 1 and the factor that turns the ball's friction into the pair's average.
    const float ballRestitution = (layout.restitution + layout.frame.restitution) / 2.0f;

    cpBody* frame = world->AddBody(cpBodyNewStatic());
    cpBodySetPosition(frame, cpv(layout.frame.centre.x, layout.frame.centre.y));
    for (const FrameLayout::Wall& wall : layout.frame.Walls()) {
        const cpFloat hx = wall.size.x / 2.0f;
        const cpFloat hy = wall.size.y / 2.0f;
        const cpBB box = cpBBNew(wall.offset.x - hx, wall.offset.y - hy, wall.offset.x + hx, wall.offset.y + hy);
        cpShape* shape = world->AddShape(cpBoxShapeNew2(frame, box, 0.0));
        cpShapeSetFriction(shape, (wall.friction + layout.friction) / 2.0f / layout.friction);
        cpShapeSetElasticity(shape, 1.0);
        cpShapeSetFilter(shape, cpShapeFilterNew(static_cast<cpGroup>(layout.frame.collisionGroup),
                                                 CP_ALL_CATEGORIES, CP_ALL_CATEGORIES));
    }

    // The engine's 10-edge circle: vertex i at angle i * 36 degrees, y negated.
    std::vector<cpVect> vertices;
    for (int i = 0; i < layout.edges; ++i) {
        const double angle = 2.0 * std::numbers::pi * i / layout.edges;
        vertices.push_back(cpv(layout.radius * std::cos(angle), -layout.radius * std::sin(angle)));
    }
    const cpFloat moment = 0.5 * layout.mass * layout.radius * layout.radius;
    size_t ball = 0;
    for (const BallRow& row : layout.rows) {
        const cpShapeFilter filter = cpShapeFilterNew(CP_NO_GROUP, static_cast<cpBitmask>(row.category),
                                                      static_cast<cpBitmask>(layout.collidesWith));
        for (int i = 0; i < row.count; ++i) {
            cpBody* body = world->AddBody(cpBodyNew(layout.mass, moment));
            const Point position = row.Position(i);
            cpBodySetPosition(body, cpv(position.x, position.y));
            if (!layout.velocities.empty()) {
                cpBodySetVelocity(body, cpv(layout.velocities[ball].x, layout.velocities[ball].y));
            }
            ++ball;
            cpShape* shape = world->AddShape(
                cpPolyShapeNew(body, static_cast<int>(vertices.size()), vertices.data(), cpTransformIdentity, 0.0));
            cpShapeSetFriction(shape, layout.friction);
            cpShapeSetElasticity(shape, ballRestitution);
            cpShapeSetFilter(shape, filter);
        }
    }
    return world;
}

// Debian's library is built with its debug checks on and announces that on standard output when
// the first space is made. Make that space with standard output closed, so that the output holds
// only the figures, and say it on standard error instead.
void SwallowLibraryBanner()
{
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    if (saved < 0 || null < 0) {
        return;
    }
    dup2(null, STDOUT_FILENO);
    cpSpaceFree(cpSpaceNew());
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(null);
    close(saved);
    std::fprintf(stderr, "note: Chipmunk %s; a library built without NDEBUG runs its debug checks\n", cpVersionString);
}

std::unique_ptr<BenchWorld> MakeWorld(const std::string& scene)
{
    if (scene == "pyramid") {
        return BuildPyramid();
    }
    if (scene == "stress-idle") {
        return BuildBallField(1, false);
    }
    if (scene == "stress-moving") {
        return BuildBallField(1, true);
    }
    if (scene == "stress-large") {
        return BuildBallField(2, true);
    }
    throw std::invalid_argument("unknown scene '" + scene + "'");
}

}  // namespace

}  // namespace velmoor::bench

int main(int argc, char** argv)
{
    using namespace velmoor::bench;
    SwallowLibraryBanner();
    return RunBenchmark(argc, argv, "chipmunk", CommonSceneNames(), MakeWorld, MallocCount);
}
