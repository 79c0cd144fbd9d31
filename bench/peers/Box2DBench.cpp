// velmoor-bench-box2d: the benchmark worlds built with Box2D 2.4 through its public API, for a
// side-by-side comparison with velmoor-bench. Prints the same line with engine=box2d.
//
// Matching the worlds:
// - 50 px per metre; positions, sizes, velocities and gravity are divided by 50; masses and
//   moments of inertia are set directly (the engine's values, inertia in kg m^2).
// - 8 velocity and 3 position iterations, sleeping off. Continuous collision is off, since the
//   engine has none (no body here moves more than a fraction of its size per step).
// - The engine combines friction and restitution of a pair by their average; Box2D takes the
//   geometric mean of the frictions and the larger restitution. Each fixture gets the value
//   that makes Box2D's combination equal the engine's for every pair that can touch.
// - Linear drag becomes linear damping c / m; the engine's quadratic rotational drag (tiny at
//   these speeds) has no Box2D counterpart and is left out.
// - Restitution applies at every approach speed, as in the engine (threshold 0).
#include <box2d/box2d.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "bench/BenchHarness.h"
#include "bench/SceneLayouts.h"
#include "bench/peers/MallocCounter.h"

namespace velmoor::bench {

namespace {

constexpr float kPixelsPerMetre = 50.0f;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

b2Vec2 ToMetres(const Point& p) { return b2Vec2(p.x / kPixelsPerMetre, p.y / kPixelsPerMetre); }
float ToMetres(float pixels) { return pixels / kPixelsPerMetre; }

// Friction for one side so that sqrt(mine * other) equals the engine's (mine + other) / 2.
float FrictionFor(float mine, float other)
{
    const float combined = (mine + other) / 2.0f;
    return combined * combined / other;
}

class Box2DWorld : public BenchWorld {
public:
    explicit Box2DWorld(const Point& gravity) : _world(std::make_unique<b2World>(ToMetres(gravity)))
    {
        _world->SetAllowSleeping(false);
        _world->SetContinuousPhysics(false);
    }
    void Step(float dt) override { _world->Step(dt, kVelocityIterations, kPositionIterations); }

    // The queries through b2World::RayCast and QueryAABB, each answer kept the way an embedder
    // keeps it (in a vector with room made beforehand). A ray reports every fixture it crosses
    // (the callback answers 1, go on), or for the nearest only the closest so far (the callback
    // answers the fraction, which clips the ray); a box keeps the fixtures whose own box overlaps it (the
    // tree reports those whose enlarged box does), the engine's answer.
    bool SupportsQueries() const override { return true; }
    long long CastRays(const QueryBatch& batch, bool nearestOnly) override
    {
        long long count = 0;
        for (size_t i = 0; i < batch.rayStart.size(); ++i) {
            _rays.hits.clear();
            _rays.nearestOnly = nearestOnly;
            _world->RayCast(&_rays, ToMetres(batch.rayStart[i]), ToMetres(batch.rayEnd[i]));
            count += static_cast<long long>(_rays.hits.size());
        }
        return count;
    }
    long long QueryBoxes(const QueryBatch& batch) override
    {
        long long count = 0;
        for (size_t i = 0; i < batch.boxMin.size(); ++i) {
            _boxes.found.clear();
            _boxes.box.lowerBound = ToMetres(batch.boxMin[i]);
            _boxes.box.upperBound = ToMetres(batch.boxMax[i]);
            _world->QueryAABB(&_boxes, _boxes.box);
            count += static_cast<long long>(_boxes.found.size());
        }
        return count;
    }
    int BodyCount() const override { return _world->GetBodyCount(); }
    void ForEachDynamicBody(const std::function<void(float, float, float, float)>& visit) const override
    {
        for (const b2Body* body = _world->GetBodyList(); body != nullptr; body = body->GetNext()) {
            if (body->GetType() == b2_dynamicBody) {
                const b2Vec2 p = body->GetPosition();
                const b2Vec2 v = body->GetLinearVelocity();
                visit(p.x * kPixelsPerMetre, p.y * kPixelsPerMetre, v.x * kPixelsPerMetre, v.y * kPixelsPerMetre);
            }
        }
    }
    b2World& World() { return *_world; }

private:
    struct RayHit {
        b2Fixture* fixture;
        b2Vec2 point;
        b2Vec2 normal;
        float fraction;
    };
    struct AllHits : b2RayCastCallback {
        AllHits() { hits.reserve(256); }
        float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override
        {
            if (!nearestOnly) {
                hits.push_back({fixture, point, normal, fraction});
                return 1.0f;
            }
            if (hits.empty()) {
                hits.push_back({fixture, point, normal, fraction});
            } else {
                hits.front() = {fixture, point, normal, fraction};  // Box2D reports only nearer ones now
            }
            return fraction;
        }
        std::vector<RayHit> hits;
        bool nearestOnly = false;
    };
    struct Overlapping : b2QueryCallback {
        Overlapping() { found.reserve(256); }
        bool ReportFixture(b2Fixture* fixture) override
        {
            b2AABB own;  // GetAABB is the tree's enlarged box: the fixture's own comes from its shape
            fixture->GetShape()->ComputeAABB(&own, fixture->GetBody()->GetTransform(), 0);
            if (b2TestOverlap(own, box)) {
                found.push_back(fixture);
            }
            return true;
        }
        b2AABB box;
        std::vector<b2Fixture*> found;
    };
    AllHits _rays;
    Overlapping _boxes;

    std::unique_ptr<b2World> _world;
};

b2Body* AddDynamicBody(b2World& world, const Point& position, float mass, float linearDragCoefficient)
{
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = ToMetres(position);
    def.allowSleep = false;
    def.linearDamping = linearDragCoefficient / mass;
    return world.CreateBody(&def);
}

void SetMass(b2Body* body, float mass, float momentOfInertiaPx)
{
    b2MassData data;
    data.mass = mass;
    data.center = b2Vec2(0.0f, 0.0f);
    data.I = momentOfInertiaPx / (kPixelsPerMetre * kPixelsPerMetre);
    body->SetMassData(&data);
}

std::unique_ptr<BenchWorld> BuildPyramid()
{
    const PyramidLayout layout = MakePyramidLayout();
    auto world = std::make_unique<Box2DWorld>(layout.gravity);

    const float half = ToMetres(layout.blockSize / 2.0f);
    b2PolygonShape blockShape;
    blockShape.SetAsBox(half, half);
    b2FixtureDef blockFixture;
    blockFixture.shape = &blockShape;
    blockFixture.density = 0.0f;
    // Block against block: sqrt(0.4 * 0.4) = 0.4 and max(0, 0) = 0, as the engine's averages.
    blockFixture.friction = layout.blockFriction;
    blockFixture.restitution = layout.blockRestitution;
    blockFixture.restitutionThreshold = 0.0f;

    const float moment = layout.blockMass * (2.0f * layout.blockSize * layout.blockSize) / 12.0f;
    for (const Point& position : layout.BlockPositions()) {
        b2Body* body =
            AddDynamicBody(world->World(), position, layout.blockMass, layout.defaults.linearDragCoefficient);
        body->CreateFixture(&blockFixture);
        SetMass(body, layout.blockMass, moment);
    }

    b2BodyDef floorDef;
    floorDef.type = b2_staticBody;
    floorDef.position = ToMetres(layout.floorCentre);
    b2Body* floor = world->World().CreateBody(&floorDef);
    b2PolygonShape floorShape;
    floorShape.SetAsBox(ToMetres(layout.floorSize.x / 2.0f), ToMetres(layout.floorSize.y / 2.0f));
    b2FixtureDef floorFixture;
    floorFixture.shape = &floorShape;
    // Block against floor: the engine's friction (0.4 + 0.2) / 2 and restitution (0 + 0.2) / 2.
    floorFixture.friction = FrictionFor(layout.floorFriction, layout.blockFriction);
    floorFixture.restitution = (layout.floorRestitution + layout.blockRestitution) / 2.0f;
    floorFixture.restitutionThreshold = 0.0f;
    floor->CreateFixture(&floorFixture);
    return world;
}

std::unique_ptr<BenchWorld> BuildBallField(int tiles, bool moving)
{
    const BallFieldLayout layout = MakeBallFieldLayout(tiles, moving);
    auto world = std::make_unique<Box2DWorld>(layout.gravity);

    // The frame: one static body, four box fixtures, all bits for categories and mask, and one
    // shared negative group (never collide with each other; they are on one body anyway).
    b2BodyDef frameDef;
    frameDef.type = b2_staticBody;
    frameDef.position = ToMetres(layout.frame.centre);
    b2Body* frame = world->World().CreateBody(&frameDef);
    for (const FrameLayout::Wall& wall : layout.frame.Walls()) {
        b2PolygonShape shape;
        shape.SetAsBox(ToMetres(wall.size.x / 2.0f), ToMetres(wall.size.y / 2.0f), ToMetres(wall.offset), 0.0f);
        b2FixtureDef fixture;
        fixture.shape = &shape;
        // Ball against wall: sqrt(0.2 * f) equals the engine's (0.2 + wall friction) / 2.
        fixture.friction = FrictionFor(wall.friction, layout.friction);
        // The ball carries the pair's average restitution; Box2D takes the larger one.
        fixture.restitution = layout.frame.restitution;
        fixture.restitutionThreshold = 0.0f;
        fixture.filter.categoryBits = 0xFFFF;
        fixture.filter.maskBits = 0xFFFF;
        fixture.filter.groupIndex = static_cast<int16>(-layout.frame.collisionGroup);
        frame->CreateFixture(&fixture);
    }

    // Balls: Box2D polygons have at most 8 vertices, so each 10-edge circle is a true circle.
    b2CircleShape ballShape;
    ballShape.m_radius = ToMetres(layout.radius);
    b2FixtureDef ballFixture;
    ballFixture.shape = &ballShape;
    ballFixture.friction = layout.friction;
    ballFixture.restitution = (layout.restitution + layout.frame.restitution) / 2.0f;
    ballFixture.restitutionThreshold = 0.0f;
    ballFixture.filter.maskBits = static_cast<uint16>(layout.collidesWith);

    const float moment = 0.5f * layout.mass * layout.radius * layout.radius;
    size_t ball = 0;
    for (const BallRow& row : layout.rows) {
        ballFixture.filter.categoryBits = static_cast<uint16>(row.category);
        for (int i = 0; i < row.count; ++i) {
            b2Body* body =
                AddDynamicBody(world->World(), row.Position(i), layout.mass, layout.defaults.linearDragCoefficient);
            body->CreateFixture(&ballFixture);
            SetMass(body, layout.mass, moment);
            if (!layout.velocities.empty()) {
                body->SetLinearVelocity(ToMetres(layout.velocities[ball]));
            }
            ++ball;
        }
    }
    return world;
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
    return RunBenchmark(argc, argv, "box2d", CommonSceneNames(), MakeWorld, MallocCount);
}
