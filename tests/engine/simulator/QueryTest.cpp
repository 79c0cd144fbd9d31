// Ray casts, box and point queries between steps: checked against a brute-force reference
// computed here from every geometry's world vertices, on random worlds of boxes, circles, turned
// and concave polygons, static and moving.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "engine/dynamics/TBodyFactory.h"
#include "engine/dynamics/TGeomFactory.h"
#include "engine/math/TEngineError.h"
#include "engine/simulator/TPhysicsSimulator.h"
#include "../support/Scenes.h"
#include "../support/TestObjects.h"
#include "../../support/HeapCounter.h"

namespace velmoor::test {
namespace {

using Geoms = std::vector<std::shared_ptr<TGeom>>;

// ---- The reference: every geometry, from its world vertices -------------------------------

struct ReferenceHit {
    // Plain pointer, compared by address with the engine's shared pointer in ExpectRayMatches; it
    // is only good while the simulator keeps the geometry.
    const TGeom* geom;
    // Position along the segment, 0 at the start and 1 at the end. It is kept in double so that
    // the float rounding being measured is the engine's and not the reference's.
    double fraction;
    // The entry point and the outward unit normal; the normal is (0, 0) when the start is already
    // inside.
    double px, py, nx, ny;
};

// Even-odd point-in-polygon test.
bool InsideOutline(const std::vector<Vector2>& v, double x, double y)
{
    // A ray to the right of the point flips the answer at each edge it crosses, so an odd number
    // of crossings means inside. In a square from (0, 0) to (10, 10) the point (5, 5) crosses only
    // the edge at x = 10, one flip, inside.
    bool inside = false;
    // j trails i by one and starts at the last vertex, which closes the outline.
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        const double xi = v[i].X, yi = v[i].Y, xj = v[j].X, yj = v[j].Y;
        // One strict comparison per end counts a vertex lying exactly at y for one side only, so
        // two edges meeting there are not miscounted. It also skips horizontal edges, which keeps
        // yj - yi from being zero in the division.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) {
            inside = !inside;
        }
    }
    return inside;
}

// Where the segment enters the geometry: at 0 when the geometry's Collide(start) says it is
// inside; otherwise the first crossing of the outline after which the segment runs inside it.
bool ReferenceRay(const TGeom& geom, const Vector2& s, const Vector2& e, ReferenceHit& hit)
{
    hit.geom = &geom;
    // The start is judged by the engine's own point test, so the reference agrees by construction
    // on what counts as inside. What is checked for such a ray is that the engine reports fraction
    // 0, the start itself and a zero normal.
    if (geom.Collide(s)) {
        hit = {&geom, 0.0, s.X, s.Y, 0.0, 0.0};
        return true;
    }
    const std::vector<Vector2>& v = geom.GetWorldVertices()->GetVertices();
    const size_t n = v.size();
    double area2 = 0.0;  // twice the signed area (x right, y down)
    for (size_t i = 0; i < n; ++i) {
        // Shoelace sum, whose sign tells which way the outline runs. The unit square (0,0), (1,0),
        // (1,1), (0,1) adds 0 + 1 + 1 + 0 = 2, so an outline running along its top edge from left
        // to right is positive here.
        area2 += static_cast<double>(v[i].X) * v[(i + 1) % n].Y - static_cast<double>(v[(i + 1) % n].X) * v[i].Y;
    }
    // The casts come before the subtraction, so the difference is taken in double and not rounded
    // to float first.
    const double dx = static_cast<double>(e.X) - s.X, dy = static_cast<double>(e.Y) - s.Y;
    struct Crossing {
        double t;
        size_t edge;
    };
    std::vector<Crossing> crossings;
    for (size_t i = 0; i < n; ++i) {
        const Vector2& a = v[i];
        const Vector2& b = v[(i + 1) % n];
        const double ex = static_cast<double>(b.X) - a.X, ey = static_cast<double>(b.Y) - a.Y;
        const double det = ex * dy - ey * dx;
        // Zero for an edge parallel to the segment, and for every edge when the segment has length
        // 0. A zero-length ray therefore finds no crossings and can only hit through the Collide
        // test above.
        if (det == 0.0) continue;
        // Solves s + t * d = a + u * e: t is the place along the segment, u the place along the
        // edge.
        const double t = (ex * (a.Y - s.Y) - ey * (a.X - s.X)) / det;
        const double u = (dx * (a.Y - s.Y) - dy * (a.X - s.X)) / det;
        // Both ranges are closed, so a segment through a vertex may be recorded by both edges that
        // meet there. The loop below copes with such doubles.
        if (t >= 0 && t <= 1 && u >= 0 && u <= 1) crossings.push_back({t, i});
    }
    // Crossings were found in outline order; the walk below needs them in order along the segment.
    std::sort(crossings.begin(), crossings.end(), [](const Crossing& a, const Crossing& b) { return a.t < b.t; });
    for (size_t k = 0; k < crossings.size(); ++k) {
        // After the last crossing the stretch to look at runs to the segment's end.
        const double next = k + 1 < crossings.size() ? crossings[k + 1].t : 1.0;
        const double mid = (crossings[k].t + next) / 2.0;
        // A crossing counts as an entry only if the middle of the stretch after it lies inside,
        // which rules out exits and grazed corners. Of two crossings at the same vertex the first
        // has a stretch of no length and is passed over, leaving the second to decide. A segment
        // that merely ends on the outline is no hit for the same reason.
        if (next - crossings[k].t < 1e-9 || !InsideOutline(v, s.X + mid * dx, s.Y + mid * dy)) {
            continue;
        }
        const Vector2& a = v[crossings[k].edge];
        const Vector2& b = v[(crossings[k].edge + 1) % n];
        double ex = static_cast<double>(b.X) - a.X, ey = static_cast<double>(b.Y) - a.Y;
        // For the square above, the top edge has ex = 1 and ey = 0, which gives the normal (0,
        // -1): upwards, out of the shape, since y points down.
        const double length = std::hypot(ex, ey);
        // The outward side of an edge: right of it for a positive area (y down), left otherwise.
        const double nx = area2 > 0 ? ey / length : -ey / length;
        const double ny = area2 > 0 ? -ex / length : ex / length;
        const double t = crossings[k].t;
        hit = {&geom, t, s.X + t * dx, s.Y + t * dy, nx, ny};
        return true;
    }
    return false;
}

// One hit at most per geometry, in list order and not by distance: ExpectRayMatches looks hits up
// by geometry, so no sort is needed here.
std::vector<ReferenceHit> ReferenceRayCast(const TPhysicsSimulator& sim, const Vector2& s, const Vector2& e, int mask)
{
    std::vector<ReferenceHit> hits;
    for (const auto& geom : sim.GetGeomList()) {
        ReferenceHit hit{};
        // One shared bit between category and mask is enough; a mask of 0 matches nothing.
        if ((geom->GetCollisionCategory() & mask) != 0 && ReferenceRay(*geom, s, e, hit)) {
            hits.push_back(hit);
        }
    }
    return hits;
}

Geoms ReferenceBox(const TPhysicsSimulator& sim, const TAABB& box)
{
    Geoms found;
    for (const auto& geom : sim.GetGeomList()) {
        // Starts as an inverted box, so that the first vertex sets all four sides.
        float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
        for (const Vector2& p : geom->GetWorldVertices()->GetVertices()) {
            minX = std::min(minX, p.X);
            minY = std::min(minY, p.Y);
            maxX = std::max(maxX, p.X);
            maxY = std::max(maxY, p.Y);
        }
        // Strict comparisons: boxes that only share an edge or a corner count as overlapping, as
        // QueryAABB is expected to treat them.
        if (!(box.GetMin().X > maxX || minX > box.GetMax().X || box.GetMin().Y > maxY || minY > box.GetMax().Y)) {
            found.push_back(geom);
        }
    }
    // The caller compares whole vectors, so the order by id is part of what is checked.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a->GetId() < b->GetId(); });
    return found;
}

Geoms ReferencePoint(const TPhysicsSimulator& sim, const Vector2& p)
{
    Geoms found;
    for (const auto& geom : sim.GetGeomList()) {
        // Uses the same Collide as the engine, so the comparison is about which geometries
        // CollideAll considers and in what order, not about the containment arithmetic.
        if (geom->Collide(p)) found.push_back(geom);
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a->GetId() < b->GetId(); });
    return found;
}

// ---- Random worlds ----------------------------------------------------------------------------

struct RandomWorld {
    std::shared_ptr<TPhysicsSimulator> sim;
    // The floor's body is at index 0, then one body per random geometry; the test that moves
    // bodies relies on this to leave the floor alone.
    std::vector<std::shared_ptr<TBody>> bodies;
};

std::shared_ptr<TVertices> ConcaveShape(int kind, float size)
{
    const float s = size;
    switch (kind) {
    case 0:  // a U open at the top (y down)
        // Arms and bottom bar are each a third of the size thick: for 90 the gap runs from x = 30
        // to 60 and the bar from y = 60 to 90.
        return TVertices::Create({Vector2(0, 0), Vector2(s / 3, 0), Vector2(s / 3, 2 * s / 3), Vector2(2 * s / 3, 2 * s / 3),
                                  Vector2(2 * s / 3, 0), Vector2(s, 0), Vector2(s, s), Vector2(0, s)});
    case 1: {  // a five-pointed star
        std::vector<Vector2> points;
        for (int i = 0; i < 10; ++i) {
            // Tips at half the size alternate with notches at a fifth of it, 36 degrees apart.
            // Unlike the other two shapes it is centred on the origin.
            const float r = i % 2 == 0 ? s / 2 : s / 5;
            const float a = static_cast<float>(i) * 3.14159265f / 5.0f;
            points.emplace_back(r * std::cos(a), r * std::sin(a));
        }
        return TVertices::Create(points);
    }
    default:  // an L
        return TVertices::Create({Vector2(0, 0), Vector2(s / 3, 0), Vector2(s / 3, 2 * s / 3), Vector2(s, 2 * s / 3),
                                  Vector2(s, s), Vector2(0, s)});
    }
}

RandomWorld MakeRandomWorld(unsigned seed, int count)
{
    // Everything random below comes from this one generator, so adding, removing or reordering a
    // draw changes all of the world that follows it.
    std::mt19937 rng(seed);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    RandomWorld world;
    world.sim = TPhysicsSimulator::Create(Vector2(0, 60));
    world.bodies.push_back(AddFloor(*world.sim)->GetBody());
    const int categories[] = {CollisionCategories::Cat1, CollisionCategories::Cat2, CollisionCategories::Cat3};
    for (int i = 0; i < count; ++i) {
        // Kinds 0 and 1 are a rectangle and a circle from the factories; 2 and 3 go through the
        // polygon factory, as a rectangle and as a concave shape.
        const int kind = static_cast<int>(rng() % 4);
        const float size = uniform(6, 70);
        std::shared_ptr<TBody> body;
        std::shared_ptr<TGeom> geom;
        TPhysicsSimulator* sim = world.sim.get();
        if (kind == 0) {
            const float w = size, h = uniform(6, 70);
            body = TBodyFactory::CreateRectangleBody(sim, w, h, 1);
            geom = TGeomFactory::CreateRectangleGeom(sim, body, w, h, std::nullopt, 0, -1);
        } else if (kind == 1) {
            body = TBodyFactory::CreateCircleBody(sim, size / 2, 1);
            // A circle gets 8 to 16 edges, so the reference can treat it as a polygon like the
            // rest.
            geom = TGeomFactory::CreateCircleGeom(sim, body, size / 2, 8 + static_cast<int>(rng() % 9), std::nullopt, 0, -1);
        } else {
            // Concave shapes are at least 20 in size, which keeps the arms of the U and the L
            // above 6 units thick.
            auto shape = kind == 2 ? TVertices::CreateRectangle(size, uniform(6, 40))
                                   : ConcaveShape(static_cast<int>(rng() % 3), std::max(size, 20.0f));
            body = TBodyFactory::CreatePolygonBody(sim, *shape, 1);
            geom = TGeomFactory::CreatePolygonGeom(sim, body, *shape, std::nullopt, 0, -1);
        }
        body->SetPosition(Vector2(uniform(40, 980), uniform(40, 620)));
        body->SetRotation(uniform(-3.2f, 3.2f));
        // About a third of the bodies are static; the others are set moving so that the steps
        // before the queries shift them.
        if (rng() % 3 == 0) {
            body->SetStatic(1);
        } else {
            body->SetLinearVelocity(Vector2(uniform(-80, 80), uniform(-80, 80)));
            body->SetAngularVelocity(uniform(-2, 2));
        }
        // One category out of three, so that the narrower masks in ExpectQueriesMatch leave some
        // geometries out.
        geom->SetCollisionCategory(categories[rng() % 3]);
        world.bodies.push_back(body);
    }
    return world;
}

// Compares one ray cast with the reference: the same geometries, nearest first with ties by id,
// the same fractions, points and normals.
void ExpectRayMatches(const TPhysicsSimulator& sim, const Vector2& s, const Vector2& e, int mask,
                      std::vector<TRayHit>& hits)
{
    // The vector still holds the previous query's hits, so the size check below also shows that
    // the call replaces its contents.
    sim.RayCast(s, e, hits, mask);
    std::vector<ReferenceHit> expected = ReferenceRayCast(sim, s, e, mask);
    ASSERT_EQ(hits.size(), expected.size());
    for (size_t i = 0; i + 1 < hits.size(); ++i) {
        // Strict in both parts: neighbours with the same fraction and the same id fail, so a
        // geometry reported twice in a row at one fraction is caught.
        const bool ordered = hits[i].fraction < hits[i + 1].fraction ||
                             (hits[i].fraction == hits[i + 1].fraction && hits[i].geom->GetId() < hits[i + 1].geom->GetId());
        EXPECT_TRUE(ordered) << "hit " << i << " and the next are out of order";
    }
    for (const TRayHit& hit : hits) {
        auto match = std::find_if(expected.begin(), expected.end(), [&](const ReferenceHit& r) { return r.geom == hit.geom.get(); });
        ASSERT_NE(match, expected.end()) << "geometry " << hit.geom->GetId() << " is not hit in the reference";
        EXPECT_NEAR(hit.fraction, match->fraction, 1e-5);
        EXPECT_NEAR(hit.point.X, match->px, 1e-2);
        EXPECT_NEAR(hit.point.Y, match->py, 1e-2);
        EXPECT_NEAR(hit.normal.X, match->nx, 1e-4);
        EXPECT_NEAR(hit.normal.Y, match->ny, 1e-4);
    }
    TRayHit first;
    // The single-hit query must give the very fraction of the full one, without tolerance, since
    // both answers come from the engine. On a miss the geometry must be null.
    const bool any = sim.RayCastFirst(s, e, first, mask);
    ASSERT_EQ(any, !hits.empty());
    if (any) {
        EXPECT_EQ(first.geom, hits.front().geom);
        EXPECT_EQ(first.fraction, hits.front().fraction);
    } else {
        EXPECT_EQ(first.geom, nullptr);
    }
}

// Random queries over the world: rays of every length (from inside geometries too, and of
// length 0), boxes, points.
void ExpectQueriesMatch(const TPhysicsSimulator& sim, unsigned seed, int queries)
{
    std::mt19937 rng(seed);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    // Picked by q % 3, so each mask serves a third of the queries.
    const int masks[] = {CollisionCategories::All, CollisionCategories::Cat1,
                         CollisionCategories::Cat2 | CollisionCategories::Cat3};
    std::vector<TRayHit> hits;
    Geoms found;
    for (int q = 0; q < queries; ++q) {
        SCOPED_TRACE("query " + std::to_string(q));
        // The range reaches beyond the area where bodies are placed, so some rays and boxes start
        // outside the crowd.
        Vector2 s(uniform(-50, 1070), uniform(-50, 800));
        if (q % 5 == 0) {  // from a geometry's position: often inside it
            // The remainder needs a list that is not empty; the floor provides that once the world
            // has taken a step.
            s = sim.GetGeomList()[static_cast<int>(rng() % static_cast<unsigned>(sim.GetGeomList().Count()))]->GetPosition();
        }
        // Every seventh ray has length 0. Of the others, those with q divisible by 3 may be up to
        // 1500 long and the rest up to 200; the long ones thus go with the mask for all
        // categories.
        const float length = q % 7 == 0 ? 0.0f : q % 3 == 0 ? uniform(0, 1500) : uniform(0, 200);
        const float angle = uniform(-3.2f, 3.2f);
        const Vector2 e(s.X + length * std::cos(angle), s.Y + length * std::sin(angle));
        // hits and found are reused for every query, so anything left over from an earlier one
        // would show up as a mismatch.
        ExpectRayMatches(sim, s, e, masks[q % 3], hits);

        const float w = uniform(0, 150), h = uniform(0, 150);
        const TAABB box = TAABB::Create(Vector2(s.X - w / 2, s.Y - h / 2), Vector2(s.X + w / 2, s.Y + h / 2));
        sim.QueryAABB(box, found);
        EXPECT_EQ(found, ReferenceBox(sim, box));

        sim.CollideAll(s, found);
        EXPECT_EQ(found, ReferencePoint(sim, s));
    }
}

TEST(QueryTest, AgreesWithAWalkOverEveryGeometryOnRandomWorlds)
{
    const struct {
        unsigned seed;
        int geometries;
        int stepsBefore;
    } cases[] = {{1, 12, 0}, {2, 80, 30}, {3, 200, 120}, {4, 40, 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        RandomWorld world = MakeRandomWorld(c.seed, c.geometries);
        // At least one step is needed, because new geometries enter the world only during a step;
        // without it the queries would run on an empty world.
        Step(*world.sim, c.stepsBefore == 0 ? 1 : c.stepsBefore);
        ExpectQueriesMatch(*world.sim, c.seed * 17, 300);
        // Moved between steps: the queries see the new places at once.
        for (size_t i = 1; i < world.bodies.size(); i += 3) {
            // The loop starts at 1 to skip the floor and moves every third body, static ones
            // included, so that moved and unmoved geometries are mixed.
            const Vector2 p = world.bodies[i]->GetPosition();
            world.bodies[i]->SetPosition(Vector2(p.X + 37, p.Y - 23));
            world.bodies[i]->SetRotation(world.bodies[i]->GetRotation() + 0.7f);
        }
        ExpectQueriesMatch(*world.sim, c.seed * 31, 150);
        // Steps again after the move by hand, to check that queries also follow what the simulator
        // itself moves afterwards.
        Step(*world.sim, 7);
        ExpectQueriesMatch(*world.sim, c.seed * 43, 150);
    }
}

TEST(QueryTest, AConcaveGeometryIsHitWhereTheSegmentEntersItAndTiesGoByGeometryId)
{
    // No gravity, so the shapes stay where they are put and the expected numbers can be worked out
    // by hand.
    auto sim = TPhysicsSimulator::Create(Vector2(0, 0));
    // A U 90 wide and tall, opening upwards (y down), its box from (100, 100) to (190, 190).
    auto shape = ConcaveShape(0, 90);
    auto body = TBodyFactory::CreatePolygonBody(sim.get(), *shape, 1);
    auto u = TGeomFactory::CreatePolygonGeom(sim.get(), body, *shape, std::nullopt, 0, -1);
    // The body's position need not be the corner of the shape's box, so the body is moved by the
    // difference. If the box began at (-45, -50) with the body at (0, 0), the body would go to
    // (145, 150) and the box to (100, 100).
    const Vector2 min = u->GetAABB().GetMin(), at = body->GetPosition();
    body->SetPosition(Vector2(100 - min.X + at.X, 100 - min.Y + at.Y));
    // Two boxes of the same size in the same place (a group keeps them from pushing each other
    // apart): hit at the same fraction.
    auto a = AddBox(*sim, Vector2(400, 145), 20);
    auto b = AddBox(*sim, Vector2(400, 145), 20);
    a->SetCollisionGroup(1);
    b->SetCollisionGroup(1);
    Step(*sim, 1);
    // Fatal on failure, as all the coordinates below rest on this placement.
    ASSERT_NEAR(u->GetAABB().GetMin().X, 100.0f, 1e-4);
    ASSERT_NEAR(u->GetAABB().GetMax().Y, 190.0f, 1e-4);
    std::vector<TRayHit> hits;

    // Straight down the U's gap: through its top box, into the bottom bar at y = 160.
    sim->RayCast(Vector2(145, 50), Vector2(145, 250), hits);
    // Hits at y = 160 and leaves at 190, fractions 0.55 and 0.7. The middle of that stretch is y =
    // 175, inside the bar, so the entry is at 110 / 200.
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].geom, u);
    EXPECT_NEAR(hits[0].point.Y, 160.0f, 1e-3);
    EXPECT_NEAR(hits[0].fraction, 110.0f / 200.0f, 1e-5);
    EXPECT_NEAR(hits[0].normal.X, 0.0f, 1e-6);
    EXPECT_NEAR(hits[0].normal.Y, -1.0f, 1e-6);

    // Across both twins and the U's two arms: the twins in id order, each with its left face.
    sim->RayCast(Vector2(50, 110), Vector2(500, 145), hits);
    // Three hits and not four: the ray enters the U's left arm at x = 100 and its right arm at x =
    // 160, but a geometry is reported once, at its first entry.
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].geom, u);
    EXPECT_EQ(hits[1].geom, a);
    EXPECT_EQ(hits[2].geom, b);
    // Exactly equal, so it is the id that puts a before b. Both are entered at x = 390, where y is
    // about 136.4, just inside their left faces, which span 135 to 155.
    EXPECT_EQ(hits[1].fraction, hits[2].fraction);
    EXPECT_NEAR(hits[1].normal.X, -1.0f, 1e-6);

    // From inside both twins: fraction 0, the start, a zero normal; a zero-length ray is the
    // point query at its start.
    for (const Vector2& end : {Vector2(600, 145), Vector2(400, 141)}) {
        // The start is inside both boxes, which cover 390 to 410 by 135 to 155. The second end
        // equals the start and gives the zero-length case.
        sim->RayCast(Vector2(400, 141), end, hits);
        ASSERT_EQ(hits.size(), 2u);
        EXPECT_EQ(hits[0].geom, a);
        EXPECT_EQ(hits[1].geom, b);
        for (const TRayHit& hit : hits) {
            EXPECT_EQ(hit.fraction, 0.0f);
            EXPECT_EQ(hit.point, Vector2(400, 141));
            EXPECT_EQ(hit.normal, Vector2(0, 0));
        }
    }
    // The mask: only geometries whose categories meet it.
    a->SetCollisionCategory(CollisionCategories::Cat1);
    b->SetCollisionCategory(CollisionCategories::Cat4);
    // b shares only Cat4 with the mask, which is enough; a shares nothing, although it lies in the
    // same place.
    sim->RayCast(Vector2(350, 145), Vector2(450, 145), hits, CollisionCategories::Cat4 | CollisionCategories::Cat5);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].geom, b);
    sim->RayCast(Vector2(350, 145), Vector2(450, 145), hits, CollisionCategories::None);
    EXPECT_TRUE(hits.empty());

    // CollideAll: every geometry containing the point, in id order; Collide keeps its answer.
    Geoms found;
    sim->CollideAll(Vector2(401, 146), found);
    EXPECT_EQ(found, (Geoms{a, b}));
    // Two geometries contain the point, but Collide returns one, here the one with the lower id.
    EXPECT_EQ(sim->Collide(Vector2(401, 146)), a);
    // The point is inside the U's bounding box but outside its outline, so a box test alone would
    // wrongly report it.
    sim->CollideAll(Vector2(145, 120), found);  // in the U's gap
    EXPECT_TRUE(found.empty());
    // QueryAABB: boxes that touch count.
    sim->QueryAABB(TAABB::Create(Vector2(190, 0), Vector2(390, 135)), found);
    EXPECT_EQ(found, (Geoms{u, a, b}));
    sim->QueryAABB(TAABB::Create(Vector2(191, 0), Vector2(389.9f, 134.9f)), found);
    EXPECT_TRUE(found.empty());
}

TEST(QueryTest, SeesAdditionsAndRemovalsFromTheNextStepAndAClearAtOnce)
{
    auto sim = TPhysicsSimulator::Create(Vector2(0, 0));
    auto box = AddBox(*sim, Vector2(300, 300), 40);
    Geoms found;
    sim->CollideAll(Vector2(300, 300), found);
    EXPECT_TRUE(found.empty()) << "a geometry waiting for the next step is not in the world yet";
    Step(*sim, 1);
    sim->CollideAll(Vector2(300, 300), found);
    EXPECT_EQ(found, Geoms{box});
    box->GetBody()->SetPosition(Vector2(700, 300));  // between steps
    sim->CollideAll(Vector2(300, 300), found);
    EXPECT_TRUE(found.empty());
    sim->CollideAll(Vector2(700, 300), found);
    EXPECT_EQ(found, Geoms{box});
    // Removal is followed by a step before the query, since it takes effect with the step, as
    // additions do. The query area also covers (700, 300), where the box was last.
    sim->RemoveGeom(box);
    Step(*sim, 1);
    sim->QueryAABB(TAABB::Create(Vector2(0, 0), Vector2(1000, 1000)), found);
    EXPECT_TRUE(found.empty());
    auto other = AddBox(*sim, Vector2(100, 100), 40);
    Step(*sim, 1);
    // No step follows, unlike after RemoveGeom: the cleared world must already be empty for the
    // next query.
    sim->Clear();
    sim->QueryAABB(TAABB::Create(Vector2(0, 0), Vector2(1000, 1000)), found);
    EXPECT_TRUE(found.empty());
}

TEST(QueryTest, AGeometryWhoseBodyWentNonFiniteIsNeverReported)
{
    auto sim = TPhysicsSimulator::Create(Vector2(0, 0));
    auto lost = AddBox(*sim, Vector2(300, 300), 40);
    auto kept = AddBox(*sim, Vector2(600, 300), 40);
    Step(*sim, 1);
    // Comparisons with NaN are false, so an overlap test that rejects on min > max would let such
    // a geometry through every query. The second box shows that it does not disturb finding the
    // others either.
    lost->GetBody()->SetPosition(Vector2(std::numeric_limits<float>::quiet_NaN(), 300));
    Geoms found;
    sim->QueryAABB(TAABB::Create(Vector2(0, 0), Vector2(1000, 1000)), found);
    EXPECT_EQ(found, Geoms{kept});
    std::vector<TRayHit> hits;
    // Runs along y = 300 through the place the lost box had and on through the kept one.
    sim->RayCast(Vector2(0, 300), Vector2(1000, 300), hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].geom, kept);
    sim->CollideAll(Vector2(600, 300), found);
    EXPECT_EQ(found, Geoms{kept});
}

TEST(QueryTest, RefusesNonFiniteArgumentsAndCallsDuringAStep)
{
    auto sim = TPhysicsSimulator::Create(Vector2(0, 100));
    AddFloor(*sim);
    auto box = AddBox(*sim, Vector2(512, 640));
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    std::vector<TRayHit> hits;
    TRayHit hit;
    Geoms found;
    const struct {
        // std::function lets lambdas of different types sit in one table.
        std::function<void()> call;
        const char* message;
    } cases[] = {
        {[&] { sim->RayCast(Vector2(nan, 0), Vector2(1, 1), hits); }, "TPhysicsSimulator::RayCast: the start must be finite (got nan)"},
        {[&] { sim->RayCast(Vector2(0, 0), Vector2(1, -inf), hits); }, "TPhysicsSimulator::RayCast: the end must be finite (got -inf)"},
        {[&] { sim->RayCastFirst(Vector2(0, inf), Vector2(1, 1), hit); }, "TPhysicsSimulator::RayCastFirst: the start must be finite (got inf)"},
        {[&] { sim->QueryAABB(TAABB::Create(Vector2(0, 0), Vector2(nan, 1)), found); },
         "TPhysicsSimulator::QueryAABB: the box's maximum must be finite (got nan)"},
        {[&] { sim->CollideAll(Vector2(inf, 0), found); }, "TPhysicsSimulator::CollideAll: the point must be finite (got inf)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // The messages name the method, the argument and the offending component: for the end (1,
        // -inf) it is -inf that is reported.
        ExpectEngineError(c.call, c.message);
    }

    // Queries are called through a pointer to const, so they must be refused from within a step
    // even for a caller that can only read.
    const TPhysicsSimulator* world = sim.get();
    int refused = 0;
    auto listener = std::make_shared<CollisionRecorder>();
    listener->hook = [&](TCollisionEventArgs&) {
        // The hook may run on many collisions; the four calls are made on the first only, which
        // keeps the final count at 4.
        if (refused > 0) return;
        const struct {
            std::function<void()> call;
            const char* message;
        } inStep[] = {
            {[&] { world->RayCast(Vector2(0, 0), Vector2(1, 1), hits); }, "TPhysicsSimulator::RayCast: called during a step of the same simulator"},
            {[&] { world->RayCastFirst(Vector2(0, 0), Vector2(1, 1), hit); }, "TPhysicsSimulator::RayCastFirst: called during a step of the same simulator"},
            {[&] { world->QueryAABB(TAABB::Create(Vector2(0, 0), Vector2(1, 1)), found); }, "TPhysicsSimulator::QueryAABB: called during a step of the same simulator"},
            {[&] { world->CollideAll(Vector2(0, 0), found); }, "TPhysicsSimulator::CollideAll: called during a step of the same simulator"},
        };
        for (const auto& c : inStep) {
            ExpectEngineError(c.call, c.message);
            ++refused;
        }
    };
    box->AddCollisionEventListener(listener);
    Step(*sim, 200);
    // Also fails if the box never touches the floor, because the count would then stay 0 and
    // nothing would have been tested.
    EXPECT_EQ(refused, 4);
}

TEST(QueryTest, AllocatesNothingWhenTheCallersVectorsHaveRoom)
{
    RandomWorld world = MakeRandomWorld(9, 150);
    Step(*world.sim, 20);
    std::vector<TRayHit> hits;
    // The world has 151 geometries with the floor, and each appears at most once in a result, so
    // 256 places are enough and the vectors need not grow.
    hits.reserve(256);
    Geoms found;
    found.reserve(256);
    TRayHit hit;
    const TPhysicsSimulator& sim = *world.sim;
    for (int round = 0; round < 6; ++round) {
        world.sim->Update(0.01f);
        // The index is rebuilt by the first query after the step; it takes its room in the
        // first rounds.
        const long long before = AllocationCount();
        for (int i = 0; i < 200; ++i) {
            const Vector2 s(static_cast<float>(i * 5), static_cast<float>(i * 3 % 700));
            // Start and end mirror each other about (512, 350), so every ray crosses the middle of
            // the world.
            sim.RayCast(s, Vector2(1024 - s.X, 700 - s.Y), hits);
            sim.RayCastFirst(s, Vector2(s.X + 200, s.Y + 50), hit);
            sim.QueryAABB(TAABB::Create(s, Vector2(s.X + 120, s.Y + 90)), found);
            sim.CollideAll(s, found);
        }
        // Rounds 0 and 1 are the warm-up; from round 2 on all 800 queries of a round must manage
        // without the heap. The count is taken after Update, so the step's own allocations stay
        // out of it.
        if (round >= 2) {
            EXPECT_EQ(AllocationCount() - before, 0) << "round " << round;
        }
    }
}

}  // namespace
}  // namespace velmoor::test
