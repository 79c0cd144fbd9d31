// Collision geometries and their factory: placement on the body, the signed distance and point
// tests, identity and cloning, collision events, and the default grid cell size.
#include "engine/dynamics/TGeom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <type_traits>
#include <vector>

#include "engine/dynamics/TGeomFactory.h"
#include "engine/math/MathHelper.h"
#include "engine/simulator/TPhysicsSimulator.h"
#include "../support/TestObjects.h"

namespace velmoor {
namespace {

using test::CollisionRecorder;

// Returns a shared pointer because the geometry takes one and keeps it. Several tests pass the
// result straight in, hold no body themselves and later reach it through GetBody. The rotation
// stays at the body's starting value.
std::shared_ptr<TBody> BodyAt(float x, float y)
{
    auto body = std::make_shared<TBody>();
    body->SetPosition(Vector2(x, y));
    return body;
}

// Compares the two components separately. The tolerance is needed because the float cosine of a
// quarter turn is not exactly zero, so turned coordinates carry a small error. On failure the
// whole vector is printed, not just the component that missed.
void ExpectNear(const Vector2& actual, const Vector2& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.X, expected.X, tolerance) << actual.ToString();
    EXPECT_NEAR(actual.Y, expected.Y, tolerance) << actual.ToString();
}

TEST(GeomTest, RectangleIsPlacedAtTheBodyPlusItsOffsetAndTurnsWithTheBody)
{
    auto body = BodyAt(100, 50);
    body->SetRotation(0);  // stored as a full turn
    auto geom = TGeomFactory::CreateRectangleGeom(nullptr, body, 40, 20, Vector2(10, 0), 0, -1);

    // The shorter side is 20, so the derived size is 20 * 0.1 = 2.
    EXPECT_EQ(geom->GetCollisionGridCellSize(), 2.0f);  // a tenth of the shorter side
    ExpectNear(geom->GetPosition(), Vector2(110, 50));
    // The centre (110, 50) less the half sides (20, 10) gives (90, 40), and adding them gives
    // (130, 60).
    ExpectNear(geom->GetAABB().GetMin(), Vector2(90, 40));
    ExpectNear(geom->GetAABB().GetMax(), Vector2(130, 60));
    ASSERT_EQ(geom->GetWorldVertices()->Count(), geom->GetLocalVertices()->Count());
    ExpectNear((*geom->GetWorldVertices())[0], Vector2(90, 40));  // local (-20, -10)
    EXPECT_EQ(geom->GetBody(), body);

    // A quarter turn carries the offset (10, 0) to (0, 10).
    const std::vector<Vector2>* vertexStorage = &geom->GetWorldVertices()->GetVertices();
    // Two addresses are kept because they catch different changes: the vector's own address shows
    // a replaced list, the first element's shows a reallocated buffer.
    const Vector2* firstVertex = &(*geom->GetWorldVertices())[0];
    body->SetRotation(MathHelper::PiOver2);
    ExpectNear(geom->GetPosition(), Vector2(100, 60));
    EXPECT_FLOAT_EQ(geom->GetRotation(), MathHelper::PiOver2);
    // The quarter turn swaps the sides, so the box is 20 wide and 40 high around (100, 60): x runs
    // from 90 to 110 and y from 40 to 80.
    ExpectNear(geom->GetAABB().GetMin(), Vector2(90, 40));
    ExpectNear(geom->GetAABB().GetMax(), Vector2(110, 80));
    // A quarter turn maps (x, y) to (-y, x), so (-20, -10) becomes (10, -20), and adding (100, 60)
    // gives (110, 40).
    ExpectNear((*geom->GetWorldVertices())[0], Vector2(110, 40));  // (-20, -10) turned, plus (100, 60)
    // The world vertices are rewritten in place.
    EXPECT_EQ(&geom->GetWorldVertices()->GetVertices(), vertexStorage);
    EXPECT_EQ(&(*geom->GetWorldVertices())[0], firstVertex);

    // Moving the body moves the geometry at once.
    body->SetPosition(Vector2(0, 0));
    // The body is still turned by a quarter, so at the origin only the turned offset (0, 10)
    // remains.
    ExpectNear(geom->GetPosition(), Vector2(0, 10));
}

TEST(GeomTest, RotationOffsetTurnsTheGeometryRelativeToItsBody)
{
    auto body = BodyAt(0, 0);
    body->SetRotation(0.5f);
    auto geom = TGeomFactory::CreateRectangleGeom(nullptr, body, 40, 20, std::nullopt, MathHelper::PiOver2, -1);
    // The geometry's rotation is the plain sum of the body's rotation and the offset.
    EXPECT_FLOAT_EQ(geom->GetRotation(), 0.5f + MathHelper::PiOver2);
    body->SetRotation(MathHelper::PiOver2);
    EXPECT_FLOAT_EQ(geom->GetRotation(), MathHelper::PiOver2 + MathHelper::PiOver2);
    // Turned by half a turn in all, the box is 40 wide and 20 high again.
    EXPECT_NEAR(geom->GetAABB().GetWidth(), 40, 1e-4f);
    EXPECT_NEAR(geom->GetAABB().GetHeight(), 20, 1e-4f);
}

TEST(GeomTest, PolygonIsCentredOnItsCentroidAndReorderedInTheCallersList)
{
    auto body = BodyAt(0, 0);
    auto list = TVertices::Create({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    auto geom = TGeomFactory::CreatePolygonGeom(nullptr, body, *list, std::nullopt, 0, -1);

    // The centroid is (5, 5). Subtracting it gives (-5, -5), (5, -5), (5, 5), (-5, 5), and
    // reversing that order puts (-5, 5) first. Every later index, vertex or edge, refers to this
    // order and not to the one the caller wrote.
    const std::vector<Vector2> expected = {{-5, 5}, {5, 5}, {5, -5}, {-5, -5}};
    EXPECT_EQ(list->GetVertices(), expected);  // the caller's list was translated, then reversed
    EXPECT_EQ(geom->GetLocalVertices()->GetVertices(), expected);
    // With the body at the origin and no offsets, world and local vertices are exactly equal, so
    // no tolerance is used.
    EXPECT_EQ(geom->GetWorldVertices()->GetVertices(), expected);
    // Two separate copies: neither is the caller's list nor each other.
    EXPECT_NE(geom->GetLocalVertices().get(), list.get());
    EXPECT_NE(geom->GetLocalVertices().get(), geom->GetWorldVertices().get());
    (*list)[0] = Vector2(100, 100);
    // Writing to the caller's list after creation must not reach the geometry, whose grid was
    // computed from the earlier outline.
    EXPECT_EQ((*geom->GetLocalVertices())[0], Vector2(-5, 5));
}

class GeomDistanceTest : public ::testing::Test {
protected:
    // The 4 x 2 rectangle of sixteen vertices, centred on the origin.
    std::shared_ptr<TBody> body = BodyAt(0, 0);
    // Members are initialised in declaration order, so body has to stay above geom. The long sides
    // are divided in steps of 1 and the short sides in steps of 0.5, which is where the edge used
    // in the feature test comes from.
    std::shared_ptr<TGeom> geom = TGeomFactory::CreateRectangleGeom(nullptr, body, 4, 2, std::nullopt, 0, -1);
};

TEST_F(GeomDistanceTest, NearestDistanceIsSignedByTheOutwardNormals)
{
    // Negative means inside. The origin is 1 away from the top and bottom sides, so it gives -1.
    // The point (1.9, 0) lies 0.1 short of the right side at x = 2 and gives -0.1, while (3, 2) is
    // one unit past the corner (2, 1) on both axes and gives the square root of 2.
    const struct {
        Vector2 point;
        float distance;
    } cases[] = {
        {{0, 0}, -1},
        {{0, 3}, 2},
        {{3, 2}, std::sqrt(2.0f)},  // beyond a corner: the corner's vertex normal decides
        {{-3, -2}, std::sqrt(2.0f)},
        {{2, 1}, 0},                // a vertex
        {{0.5f, 1}, 0},             // on an edge
        {{1.9f, 0}, -0.1f},
        {{-2.5f, 0}, 0.5f},
    };
    for (const auto& c : cases) {
        // Names the point in the failure message, since all cases share one expectation line.
        SCOPED_TRACE(c.point.ToString());
        EXPECT_NEAR(geom->GetNearestDistance(c.point), c.distance, 1e-5f);
    }
}

TEST_F(GeomDistanceTest, NearestFeatureOfAnEdgeIsAnEndOrTheFootOfThePerpendicular)
{
    // Edge 0 runs down the left side from (-2, -1) to (-2, -0.5); its outward normal is (-1, 0).
    const TFeature before = geom->GetNearestFeature(Vector2(-3, -2), 0);
    // The point lies below the start of the edge, so its projection falls before the edge and the
    // result is clamped to the start vertex. The offset (-1, -1) gives the distance sqrt(2).
    EXPECT_EQ(before.Position, Vector2(-2, -1));
    // At an end the vertex normal is used instead of the edge normal, so that both edges meeting
    // there give the same sign to a point beyond the corner.
    ExpectNear(before.Normal, (*geom->GetLocalVertices()).GetVertexNormal(0));
    EXPECT_FLOAT_EQ(before.Distance, std::sqrt(2.0f));

    // The height -0.75 is between -1 and -0.5, so the perpendicular meets the edge itself and the
    // edge's own normal applies.
    const TFeature inside = geom->GetNearestFeature(Vector2(-3, -0.75f), 0);
    ExpectNear(inside.Position, Vector2(-2, -0.75f));
    ExpectNear(inside.Normal, Vector2(-1, 0));
    EXPECT_FLOAT_EQ(inside.Distance, 1);

    // The height 0 is past the end at -0.5, so the result is clamped to the end, which is vertex
    // 1, at a distance of 0.5.
    const TFeature beyond = geom->GetNearestFeature(Vector2(-2, 0), 0);
    EXPECT_EQ(beyond.Position, Vector2(-2, -0.5f));
    ExpectNear(beyond.Normal, (*geom->GetLocalVertices()).GetVertexNormal(1));
    EXPECT_FLOAT_EQ(beyond.Distance, 0.5f);
}

TEST(GeomTest, NearestDistanceIsExactlyTheSignedNearestOfTheEdgesFeatures)
{
    // A concave outline (a C), and points inside, outside, in the notch and far away: the
    // distance grids sample GetNearestDistance at every node, so it must give bit for bit what
    // the nearest of every edge's features, signed by that feature's normal, gives.
    auto list = std::make_shared<TVertices>();
    // The outline is a 90 by 90 square with a notch cut in from the right, between y = 25 and y =
    // 65 and as deep as x = 25. It is centred on its centroid when the geometry is made, so the
    // sample points below are relative to that centre.
    for (const Vector2& v : {Vector2(0, 0), Vector2(90, 0), Vector2(90, 25), Vector2(25, 25), Vector2(25, 65),
                             Vector2(90, 65), Vector2(90, 90), Vector2(0, 90)}) {
        list->Add(v);
    }
    auto geom = TGeomFactory::CreatePolygonGeom(nullptr, BodyAt(0, 0), *list, std::nullopt, 0, 5);
    const TVertices& local = *geom->GetLocalVertices();
    for (float x = -120.0f; x <= 120.0f; x += 7.3f) {
        for (float y = -120.0f; y <= 120.0f; y += 6.1f) {
            const Vector2 p(x, y);
            // Serves as the starting value of the search: the first edge's feature has to be
            // nearer than this one to replace it.
            TFeature best = TFeature::Create(p);
            for (int i = 0; i < local.Count(); ++i) {
                const TFeature feature = geom->GetNearestFeature(p, i);
                // The strict comparison keeps the first of several equally near features. A vertex
                // belongs to two edges, so ties do occur, and the exact comparison below depends
                // on which one is kept.
                if (feature.Distance < best.Distance) {
                    best = feature;
                }
            }
            // The sign comes from the side of the feature's normal on which the point lies. A dot
            // product of zero counts as outside, so the distance is then not negated.
            const float expected =
                Vector2::Dot(Vector2::SubtractVectors(p, best.Position), best.Normal) >= 0.0f ? best.Distance
                                                                                              : -best.Distance;
            // Exact equality is intended here: a faster search may skip edges but may not change
            // the rounding. ASSERT stops at the first differing point instead of reporting the
            // rest of the sweep.
            ASSERT_EQ(geom->GetNearestDistance(p), expected) << p.ToString();
        }
    }
}

TEST(GeomTest, CollideTellsWorldPointsInsideFromOnOrOutside)
{
    auto body = BodyAt(200, 100);
    auto geom = TGeomFactory::CreateRectangleGeom(nullptr, body, 40, 20, std::nullopt, 0, -1);
    EXPECT_TRUE(geom->Collide(Vector2(200, 100)));
    // In the body's frame this is (18, 8), which is 2 short of both the right side at 20 and the
    // top at 10.
    EXPECT_TRUE(geom->Collide(Vector2(218, 108)));
    // In the body's frame this is (0, -10), where the distance is zero. Only a point strictly
    // inside counts as a collision.
    EXPECT_FALSE(geom->Collide(Vector2(200, 90)));   // on the outline
    EXPECT_FALSE(geom->Collide(Vector2(221, 100)));  // outside the grid's box
    EXPECT_FALSE(geom->Collide(Vector2(0, 0)));

    // The point test follows the body.
    body->SetPosition(Vector2(0, 0));
    body->SetRotation(MathHelper::PiOver2);
    // This point was the centre before the move, so a hit here would mean that the test still used
    // the old placement.
    EXPECT_FALSE(geom->Collide(Vector2(200, 100)));
    EXPECT_TRUE(geom->Collide(Vector2(0, 0)));
    // Turned back by a quarter, (0, 18) becomes (18, 0), inside the half width of 20, while (18,
    // 0) becomes (0, -18), beyond the half height of 10.
    EXPECT_TRUE(geom->Collide(Vector2(0, 18)));   // 40 high now
    EXPECT_FALSE(geom->Collide(Vector2(18, 0)));  // and 20 wide
}

TEST(GeomTest, GeometryOfFewerThanThreeVerticesHasNoGridAndContainsNothing)
{
    auto body = BodyAt(0, 0);
    // Asking for a circle of radius 10 with zero edges yields a single vertex at (10, 0), a simple
    // way to get an outline that encloses no area.
    auto geom = TGeomFactory::CreateCircleGeom(nullptr, body, 10, 0, std::nullopt, 0, 1);
    EXPECT_EQ(geom->GetLocalVertices()->Count(), 1);
    EXPECT_EQ(geom->GetGrid(), nullptr);
    // The point tested is the vertex itself, so even an exact match is no collision when there is
    // no grid. Both Collide and Intersect have to cope with the null grid.
    EXPECT_FALSE(geom->Collide(Vector2(10, 0)));
    TFeature feature;
    EXPECT_FALSE(geom->Intersect(Vector2(10, 0), feature));
    // It still follows its body.
    body->SetPosition(Vector2(5, 5));
    EXPECT_EQ((*geom->GetWorldVertices())[0], Vector2(15, 5));
}

TEST(GeomTest, CollideWithGeometryLooksForAVertexOfEitherInsideTheOther)
{
    auto big = TGeomFactory::CreateRectangleGeom(nullptr, BodyAt(0, 0), 100, 100, std::nullopt, 0, -1);
    auto inside = TGeomFactory::CreateRectangleGeom(nullptr, BodyAt(10, 10), 10, 10, std::nullopt, 0, -1);
    auto apart = TGeomFactory::CreateRectangleGeom(nullptr, BodyAt(200, 0), 10, 10, std::nullopt, 0, -1);
    EXPECT_TRUE(big->CollideWithGeometry(*inside));  // only the small one's vertices are inside
    // The roles are swapped: now the vertices found inside belong to the geometry the call is made
    // on. Checking only the argument's vertices would miss this, because the big square's corners
    // at 50 all lie outside the small one.
    EXPECT_TRUE(inside->CollideWithGeometry(*big));
    EXPECT_FALSE(big->CollideWithGeometry(*apart));
}

TEST(GeomTest, TransformsBetweenFramesAndNormalsTurnInPlace)
{
    auto body = BodyAt(50, 0);
    body->SetRotation(MathHelper::PiOver2);
    auto geom = TGeomFactory::CreateRectangleGeom(nullptr, body, 10, 10, std::nullopt, 0, -1);

    Vector2 local;
    // Relative to the body the point is (0, 5), and undoing the quarter turn gives (5, 0). The
    // next check sends that result back, so the two transforms must be inverses.
    geom->TransformToLocalCoordinates(Vector2(50, 5), local);
    ExpectNear(local, Vector2(5, 0));
    ExpectNear(geom->GetWorldPosition(local), Vector2(50, 5));

    Vector2 normal(1, 0);
    // Because input and output are the same object, both components must be read before either is
    // written. If X were overwritten with 0 first, Y would be computed from that 0 and the result
    // would be (0, 0) instead of (0, 1).
    geom->TransformNormalToWorld(normal, normal);  // no translation, same vector in and out
    ExpectNear(normal, Vector2(0, 1), 1e-6f);
}

TEST(GeomTest, IdsCountUpAndACloneDrawsAFreshOne)
{
    auto body = BodyAt(0, 0);
    auto first = TGeomFactory::CreateRectangleGeom(nullptr, body, 10, 10, std::nullopt, 0, -1);
    auto second = TGeomFactory::CreateCircleGeom(nullptr, body, 5, 8, std::nullopt, 0, -1);
    auto clone = TGeomFactory::CloneGeom(nullptr, body, *first, std::nullopt, 0);
    // Ids are compared with each other and not with constants, since geometries made earlier in
    // the same process also draw ids.
    EXPECT_EQ(second->GetId(), first->GetId() + 1);
    EXPECT_EQ(clone->GetId(), second->GetId() + 1);
    EXPECT_TRUE(TGeom::LessThan(*first, *clone));
    EXPECT_TRUE(TGeom::MoreThan(*clone, *second));
    // The order is strict: a geometry is not less than itself, as sorting requires.
    EXPECT_FALSE(TGeom::LessThan(*first, *first));
    EXPECT_TRUE(first->Equals(*first));
    // Equality follows identity, not shape: the clone has the same outline and is still a
    // different geometry.
    EXPECT_FALSE(first->Equals(*clone));
}

TEST(GeomTest, ASharedGridIsReplacedNotChangedWhenOneGeometryRecomputesIt)
{
    auto source = TGeomFactory::CreateRectangleGeom(nullptr, BodyAt(0, 0), 40, 20, std::nullopt, 0, 2);
    auto clone = TGeomFactory::CloneGeom(nullptr, BodyAt(100, 100), *source, std::nullopt, 0);
    const std::shared_ptr<const TGrid> shared = source->GetGrid();
    // A copy of the values, so that a later change made in place to the shared grid would show up.
    const std::vector<float> nodes = shared->GetNodes();

    // The new cell size makes the clone compute a grid of its own. The source keeps the very same
    // object, with its old cell size and nodes.
    clone->SetCollisionGridCellSize(4);
    EXPECT_NE(clone->GetGrid(), shared);
    EXPECT_EQ(clone->GetGrid()->GetGridCellSize(), 4.0f);
    EXPECT_EQ(source->GetGrid(), shared);
    EXPECT_EQ(shared->GetGridCellSize(), 2.0f);
    EXPECT_EQ(shared->GetNodes(), nodes);

    // After this neither geometry uses the first grid, and the pointer held here still has to find
    // it as it was.
    source->SetCollisionGridCellSize(1);
    EXPECT_EQ(source->GetGrid()->GetGridCellSize(), 1.0f);
    EXPECT_EQ(clone->GetGrid()->GetGridCellSize(), 4.0f);
    EXPECT_EQ(shared->GetNodes(), nodes);  // whoever still holds the old grid sees it unchanged
}

// Fault: GetGrid handed out the grid a clone shares with its source writable, so a ComputeGrid
// through the source's changed every clone's (231 nodes became 45 in the clone).
TEST(GeomTest, ASharedGridIsHandedOutReadOnly)
{
    auto source = TGeomFactory::CreateRectangleGeom(nullptr, BodyAt(0, 0), 40, 20, std::nullopt, 0, 2);
    auto clone = TGeomFactory::CloneGeom(nullptr, BodyAt(100, 100), *source, std::nullopt, 0);
    // The rest of the test means something only if the two really share one grid to begin with.
    ASSERT_EQ(clone->GetGrid(), source->GetGrid());
    // Dereferencing the pointer gives a reference type, for which is_const is always false, so the
    // reference has to be removed before asking.
    EXPECT_TRUE((std::is_const_v<std::remove_reference_t<decltype(*source->GetGrid())>>));

    // Changing one geometry's grid goes through a copy, given to that geometry alone.
    auto changed = source->GetGrid()->Clone();
    // The clone of the grid is writable and belongs to nobody yet, so it can be recomputed before
    // SetGrid hands it over.
    changed->ComputeGrid(*source->GetLocalVertices(), 5);
    source->SetGrid(changed);
    // Nodes sit on both ends of each side. Cell size 5 on 40 by 20 gives (8 + 1) * (4 + 1) = 45,
    // and the untouched grid with cell size 2 has (20 + 1) * (10 + 1) = 231.
    EXPECT_EQ(source->GetGrid()->GetNx() * source->GetGrid()->GetNy(), 45);
    EXPECT_EQ(clone->GetGrid()->GetNx() * clone->GetGrid()->GetNy(), 231);
    EXPECT_EQ(clone->GetGrid()->GetGridCellSize(), 2.0f);
}

TEST(GeomTest, CloneCopiesShapeGridMaterialAndFilteringButNotTagOrListeners)
{
    auto sourceBody = BodyAt(0, 0);
    auto source = TGeomFactory::CreateRectangleGeom(nullptr, sourceBody, 40, 20, Vector2(1, 1), 0.3f, 3);
    // Each value set from here on differs from what a new geometry starts with, so a clone that
    // merely kept its defaults would fail.
    source->SetRestitutionCoefficient(0.6f);
    source->SetFrictionCoefficient(0.7f);
    source->SetCollisionGroup(5);
    source->SetCollisionEnabled(0);
    source->SetCollisionResponseEnabled(0);
    source->SetCollisionCategory(CollisionCategories::Cat3);
    source->SetCollidesWith(CollisionCategories::Cat4);
    source->SetTag(std::make_shared<TObject>());
    source->AddCollisionEventListener(std::make_shared<CollisionRecorder>());

    auto body = BodyAt(100, 100);
    // The clone gets its own offset and rotation offset as arguments; the source's (1, 1) and 0.3
    // must not carry over.
    auto clone = TGeomFactory::CloneGeom(nullptr, body, *source, Vector2(0, 10), 0);

    EXPECT_EQ(clone->GetCollisionGridCellSize(), 3.0f);
    ASSERT_NE(clone->GetGrid(), nullptr);
    EXPECT_EQ(clone->GetGrid(), source->GetGrid());  // the same shape shares one grid
    EXPECT_EQ(clone->GetRestitutionCoefficient(), 0.6f);
    EXPECT_EQ(clone->GetFrictionCoefficient(), 0.7f);
    EXPECT_EQ(clone->GetCollisionGroup(), 5);
    EXPECT_EQ(clone->GetCollisionEnabled(), 0);
    EXPECT_EQ(clone->GetcollisionResponseEnabled(), 0);
    EXPECT_EQ(clone->GetCollisionCategory(), CollisionCategories::Cat3);
    EXPECT_EQ(clone->GetCollidesWith(), CollisionCategories::Cat4);
    EXPECT_EQ(clone->GetTag(), nullptr);
    EXPECT_TRUE(clone->GetCollisionEventListenerCount() == 0);
    EXPECT_EQ(clone->GetLocalVertices()->GetVertices(), source->GetLocalVertices()->GetVertices());
    // The list objects are separate while the vertices behind them are shared, so cloning copies
    // no outline until one side changes it.
    EXPECT_NE(clone->GetLocalVertices(), source->GetLocalVertices());
    EXPECT_TRUE(clone->GetLocalVertices()->SharesVerticesWith(*source->GetLocalVertices()));

    // Placed by its own offset and rotation offset on its own body.
    EXPECT_EQ(clone->GetBody(), body);
    ExpectNear(clone->GetPosition(), Vector2(100, 110));
    EXPECT_FLOAT_EQ(clone->GetRotation(), body->GetRotation());
    EXPECT_TRUE(clone->Collide(Vector2(100, 110)));
    // The clone listens to its own body only, so moving the source's body must leave it in place.
    sourceBody->SetPosition(Vector2(-500, 0));
    ExpectNear(clone->GetPosition(), Vector2(100, 110));
}

// Fault guarded: clones read their source's local vertices until one of them changes its own;
// a change made in place through one clone's list must not move the source or another clone.
TEST(GeomTest, ACloneThatChangesItsLocalVerticesLeavesTheOthersAlone)
{
    auto source = TGeomFactory::CreateRectangleGeom(nullptr, BodyAt(0, 0), 40, 20, std::nullopt, 0, -1);
    auto changed = TGeomFactory::CloneGeom(nullptr, BodyAt(100, 0), *source, std::nullopt, 0);
    auto other = TGeomFactory::CloneGeom(nullptr, BodyAt(200, 0), *source, std::nullopt, 0);
    // Copies by value, taken before the change, because references into the lists would follow any
    // unwanted edit.
    const std::vector<Vector2> outline = source->GetLocalVertices()->GetVertices();
    const std::vector<Vector2> otherWorld = other->GetWorldVertices()->GetVertices();

    // The first write through this list has to detach it from the shared vertices before moving
    // them.
    changed->GetLocalVertices()->Translate(Vector2(0, 5));
    // Setting the position makes the geometry rebuild its world vertices from the changed local
    // ones, even though the position is the same as before.
    changed->GetBody()->SetPosition(Vector2(100, 0));  // the same pose: only the outline changed

    EXPECT_EQ(source->GetLocalVertices()->GetVertices(), outline);
    EXPECT_EQ(other->GetLocalVertices()->GetVertices(), outline);
    EXPECT_TRUE(other->GetLocalVertices()->SharesVerticesWith(*source->GetLocalVertices()));
    EXPECT_FALSE(changed->GetLocalVertices()->SharesVerticesWith(*source->GetLocalVertices()));
    EXPECT_EQ(other->GetWorldVertices()->GetVertices(), otherWorld);
    // The first local vertex was (-20, -10). Moved up by 5 and placed at x = 100, it ends at (80,
    // -5).
    ExpectNear(changed->GetWorldVertices()->GetVertices()[0], Vector2(100 + outline[0].X, 5 + outline[0].Y));
    ExpectNear(source->GetWorldVertices()->GetVertices()[0], outline[0]);
}

// Holds one answer per listener, in the order they are added, and the result expected from the
// whole call. GoogleTest finds PrintTo through the argument's type and prints the name instead of
// the raw bytes.
struct ListenerCase {
    const char* name;
    std::vector<bool> accepts;
    bool expected;
    friend void PrintTo(const ListenerCase& c, std::ostream* os) { *os << c.name; }
};

class GeomCollisionEvents : public ::testing::TestWithParam<ListenerCase> {};

TEST_P(GeomCollisionEvents, AcceptWhenAnyListenerAnswersAndCallEveryListener)
{
    const ListenerCase c = GetParam();
    auto body = BodyAt(0, 0);
    auto geom = TGeomFactory::CreateRectangleGeom(nullptr, body, 10, 10, std::nullopt, 0, -1);
    auto other = TGeomFactory::CreateRectangleGeom(nullptr, body, 10, 10, std::nullopt, 0, -1);
    std::vector<std::shared_ptr<CollisionRecorder>> listeners;
    for (bool accept : c.accepts) {
        // The recorders are kept here as well, so that their events can be read after the call.
        listeners.push_back(std::make_shared<CollisionRecorder>(accept));
        geom->AddCollisionEventListener(listeners.back());
    }
    TContactList contacts;
    EXPECT_EQ(geom->OnCollision(geom.get(), other.get(), &contacts), c.expected);
    // Each listener must have heard exactly one event, including those after one that already
    // accepted. The case {true, false} would fail here if the loop stopped at the first
    // acceptance.
    for (const auto& listener : listeners) {
        ASSERT_EQ(listener->events.size(), 1u);
        const auto& e = listener->events[0];
        EXPECT_EQ(e.message, geom.get());
        EXPECT_EQ(e.geom1, geom.get());
        EXPECT_EQ(e.geom2, other.get());
        EXPECT_TRUE(e.hasContactList);
        EXPECT_EQ(e.isExiting, 0);
    }
}

// A geometry without listeners accepts the collision. Once there are listeners, at least one has
// to accept, and the two mixed cases show that their order does not matter.
INSTANTIATE_TEST_SUITE_P(Cases, GeomCollisionEvents,
                         ::testing::Values(ListenerCase{"NoListeners", {}, true},
                                           ListenerCase{"NullThenObject", {false, true}, true},
                                           ListenerCase{"ObjectThenNull", {true, false}, true},
                                           ListenerCase{"AllNull", {false, false}, false}),
                         [](const ::testing::TestParamInfo<ListenerCase>& info) {
                             // GoogleTest builds the test name from this, so each case name must
                             // be unique and contain only letters, digits or underscores.
                             return std::string(info.param.name);
                         });

TEST(GeomTest, ExitEventsCarryNoContactsAndAListenerAddedTwiceHearsTwice)
{
    auto body = BodyAt(0, 0);
    auto geom = TGeomFactory::CreateRectangleGeom(nullptr, body, 10, 10, std::nullopt, 0, -1);
    auto other = TGeomFactory::CreateRectangleGeom(nullptr, body, 10, 10, std::nullopt, 0, -1);
    auto listener = std::make_shared<CollisionRecorder>(false);
    geom->AddCollisionEventListener(listener);
    // The same object is registered again on purpose: listeners are not checked for duplicates, so
    // one exit produces two events.
    geom->AddCollisionEventListener(listener);

    geom->OnCollisionExit(geom.get(), other.get());
    ASSERT_EQ(listener->events.size(), 2u);
    for (const auto& e : listener->events) {
        EXPECT_EQ(e.message, geom.get());
        EXPECT_EQ(e.geom1, geom.get());
        EXPECT_EQ(e.geom2, other.get());
        EXPECT_FALSE(e.hasContactList);
        EXPECT_EQ(e.isExiting, 1);
    }

    // Dropping the collision listeners leaves the body listener: the geometry still follows.
    geom->ClearListeners();
    geom->OnCollisionExit(geom.get(), other.get());
    EXPECT_EQ(listener->events.size(), 2u);
    TContactList contacts;
    // The recorder refuses every collision, so acceptance here also shows that neither of its
    // registrations is left.
    EXPECT_TRUE(geom->OnCollision(geom.get(), other.get(), &contacts));
    body->SetPosition(Vector2(7, 0));
    ExpectNear(geom->GetPosition(), Vector2(7, 0));
}

TEST(GeomTest, CollisionCategoriesAreTheLow31Bits)
{
    EXPECT_EQ(CollisionCategories::All & CollisionCategories::Cat31, CollisionCategories::Cat31);
    EXPECT_GT(CollisionCategories::All, 0);  // the sign bit is clear
    EXPECT_EQ(CollisionCategories::Cat1, 1);
    EXPECT_EQ(CollisionCategories::Cat16, 32768);
    EXPECT_EQ(CollisionCategories::Cat31, 1073741824);
    // Cat31 is 2^30. The bits below it are 2^30 - 1, and together they make 2^31 - 1, the largest
    // positive 32-bit signed value.
    EXPECT_EQ(CollisionCategories::All, (CollisionCategories::Cat31 - 1) | CollisionCategories::Cat31);
}

TEST(GeomTest, NewGeometryCollidesWithEverythingAndHasNeutralMaterial)
{
    auto geom = TGeomFactory::CreateRectangleGeom(nullptr, BodyAt(0, 0), 10, 10, std::nullopt, 0, -1);
    // Category and mask both start with every category bit set, so filtering excludes nothing
    // until a caller narrows one of them.
    EXPECT_EQ(geom->GetCollisionCategory(), CollisionCategories::All);
    EXPECT_EQ(geom->GetCollidesWith(), CollisionCategories::All);
    EXPECT_EQ(geom->GetCollisionGroup(), 0);
    EXPECT_EQ(geom->GetCollisionEnabled(), 1);
    EXPECT_EQ(geom->GetcollisionResponseEnabled(), 1);
    EXPECT_EQ(geom->GetRestitutionCoefficient(), 0.0f);
    EXPECT_EQ(geom->GetFrictionCoefficient(), 0.0f);
    EXPECT_EQ(geom->isRemoved, 0);
}

TEST(GeomTest, RecomputingTheGridKeepsTheGeometryWhereItIs)
{
    auto body = BodyAt(300, 200);
    body->SetRotation(0.3f);
    auto geom = TGeomFactory::CreateRectangleGeom(nullptr, body, 40, 20, std::nullopt, 0, -1);
    // Copies, compared exactly further down: recomputing the grid works on the local outline and
    // must not disturb the world vertices by even a rounding error.
    const std::vector<Vector2> world = geom->GetWorldVertices()->GetVertices();
    const Vector2 min = geom->GetAABB().GetMin();

    geom->SetCollisionGridCellSize(1);
    EXPECT_EQ(geom->GetCollisionGridCellSize(), 1.0f);
    EXPECT_EQ(geom->GetGrid()->GetGridCellSize(), 1.0f);
    EXPECT_EQ(geom->GetWorldVertices()->GetVertices(), world);
    EXPECT_EQ(geom->GetAABB().GetMin(), min);
    EXPECT_TRUE(geom->Collide(Vector2(300, 200)));

    // The same pose again after the matrix was replaced puts the geometry back on its body.
    geom->SetMatrix(TMatrix::Identity());
    EXPECT_TRUE(geom->Collide(Vector2(0, 0)));
    // The body already has this position. The update must still reach the geometry and not be
    // skipped as unchanged, or it would stay at the origin where SetMatrix put it.
    body->SetPosition(Vector2(300, 200));
    EXPECT_EQ(geom->GetWorldVertices()->GetVertices(), world);
    EXPECT_TRUE(geom->Collide(Vector2(300, 200)));
    EXPECT_FALSE(geom->Collide(Vector2(0, 0)));
}

TEST(GeomTest, GeometryThatGoesAwayStopsListeningToItsBody)
{
    auto body = BodyAt(0, 0);
    auto keep = TGeomFactory::CreateRectangleGeom(nullptr, body, 10, 10, std::nullopt, 0, -1);
    {
        // This is the only owner, so the geometry is destroyed at the closing brace and has to
        // remove its handler from the body then.
        auto gone = TGeomFactory::CreateRectangleGeom(nullptr, body, 10, 10, std::nullopt, 0, -1);
        EXPECT_EQ(body->updateHandler.Count(), 2);
    }
    EXPECT_EQ(body->updateHandler.Count(), 1);
    // A handler left behind would be called here on a destroyed object.
    body->SetPosition(Vector2(3, 4));
    ExpectNear(keep->GetPosition(), Vector2(3, 4));
}

TEST(GeomTest, GeometryGivenAnotherBodyCanGoAwaySafely)
{
    auto first = BodyAt(0, 0);
    auto second = BodyAt(50, 0);
    {
        auto geom = TGeomFactory::CreateRectangleGeom(nullptr, first, 10, 10, std::nullopt, 0, -1);
        // Changing bodies moves the geometry at once, without waiting for the new body's next
        // update, and must also end the subscription to the first body.
        geom->SetBody(second);
        ExpectNear(geom->GetPosition(), Vector2(50, 0));
        second->SetPosition(Vector2(60, 0));
        ExpectNear(geom->GetPosition(), Vector2(60, 0));
    }
    // Neither body may still reach the geometry.
    first->SetPosition(Vector2(1, 1));
    second->SetPosition(Vector2(2, 2));
    // There is nothing left to compare. The test passes if none of these updates calls into the
    // destroyed geometry, and rotation is tried as well as position.
    first->SetRotation(1);
}

struct CellSizeCase {
    const char* name;
    float given;
    float expected;  // for a 40 x 20 rectangle
    friend void PrintTo(const CellSizeCase& c, std::ostream* os) { *os << c.name; }
};

class GeomFactoryCellSize : public ::testing::TestWithParam<CellSizeCase> {};

TEST_P(GeomFactoryCellSize, NegativeMeansATenthOfTheShorterSideAndOtherValuesAreKept)
{
    const CellSizeCase c = GetParam();
    auto body = BodyAt(0, 0);
    // Only a negative size is replaced, by 20 * 0.1 = 2. Zero is passed through as it is, so it
    // does not ask for the derived size.
    auto rectangle = TGeomFactory::CreateRectangleGeom(nullptr, body, 40, 20, std::nullopt, 0, c.given);
    EXPECT_EQ(rectangle->GetCollisionGridCellSize(), c.expected);
    auto list = TVertices::CreateRectangle(40, 20);
    // The factory for polygons has to apply the same rule as the one for rectangles, so an equal
    // outline is sent through both.
    auto polygon = TGeomFactory::CreatePolygonGeom(nullptr, body, *list, std::nullopt, 0, c.given);
    EXPECT_EQ(polygon->GetCollisionGridCellSize(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, GeomFactoryCellSize,
                         ::testing::Values(CellSizeCase{"MinusOne", -1, 2}, CellSizeCase{"SlightlyNegative", -0.01f, 2},
                                           CellSizeCase{"Zero", 0, 0}, CellSizeCase{"Positive", 3.5f, 3.5f}),
                         [](const ::testing::TestParamInfo<CellSizeCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(GeomFactoryTest, CellSizeFactorScalesTheDerivedSize)
{
    // The factor is shared by all geometries the factory makes, so it is saved and put back.
    // Restoring it before the checks also matters to the last one, which expects the usual factor:
    // 30 * 0.1 = 3.
    const float saved = TGeomFactory::GetGridCelLSizeAABBFactor();
    EXPECT_EQ(saved, 0.1f);
    TGeomFactory::SetGridCellSizeAABBFactor(0.25f);
    auto circle = TGeomFactory::CreateCircleGeom(nullptr, BodyAt(0, 0), 8, 4, std::nullopt, 0, -1);
    TGeomFactory::SetGridCellSizeAABBFactor(saved);
    EXPECT_FLOAT_EQ(circle->GetCollisionGridCellSize(), 16 * 0.25f);  // the square of radius 8 has sides 16
    EXPECT_EQ(TGeomFactory::CalculateGridCellSizeFromAABB(*TVertices::CreateRectangle(30, 50)), 3.0f);
}

TEST(GeomFactoryTest, GeometriesMadeWithASimulatorJoinItAtItsNextStep)
{
    auto sim = TPhysicsSimulator::Create(Vector2(0, 0));
    auto body = BodyAt(0, 0);
    auto rectangle = TGeomFactory::CreateRectangleGeom(sim.get(), body, 10, 10, std::nullopt, 0, -1);
    auto circle = TGeomFactory::CreateCircleGeom(sim.get(), body, 5, 8, std::nullopt, 0, -1);
    auto list = TVertices::CreateRectangle(4, 4);
    auto polygon = TGeomFactory::CreatePolygonGeom(sim.get(), body, *list, std::nullopt, 0, -1);
    auto clone = TGeomFactory::CloneGeom(sim.get(), body, *rectangle, std::nullopt, 0);
    auto loose = TGeomFactory::CreateRectangleGeom(nullptr, body, 10, 10, std::nullopt, 0, -1);
    // Creation only queues the geometries; the list itself changes at the start of a step or
    // during it, not while the caller is still building the scene.
    EXPECT_EQ(sim->GetGeomList().Count(), 0);

    sim->Update(0.01f);
    // ASSERT protects the indexing below, which would read past the end of a shorter list. The
    // geometries appear in the order in which they were made.
    ASSERT_EQ(sim->GetGeomList().Count(), 4);
    EXPECT_EQ(sim->GetGeomList()[0], rectangle);
    EXPECT_EQ(sim->GetGeomList()[1], circle);
    EXPECT_EQ(sim->GetGeomList()[2], polygon);
    EXPECT_EQ(sim->GetGeomList()[3], clone);
    // With a null simulator the geometry follows its body but is never queued, so the step must
    // not pick it up through the body it shares with the others.
    EXPECT_FALSE(sim->GetGeomList().Contains(loose));
}

}  // namespace
}  // namespace velmoor
