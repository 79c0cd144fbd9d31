// What the engine refuses, and what stays safe when listeners change a world in the middle of
// its step.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "engine/collision/TBruteForceCollider.h"
#include "engine/dynamics/TBodyFactory.h"
#include "engine/dynamics/TGeomFactory.h"
#include "engine/joints/TJoint.h"
#include "engine/controllers/TController.h"
#include "engine/geometry/TGrid.h"
#include "engine/math/TEngineError.h"
#include "engine/simulator/TPhysicsSimulator.h"
#include "../support/Scenes.h"
#include "../support/TestObjects.h"

namespace velmoor::test {
namespace {

// NaN makes every ordered comparison false, so a guard written as a refusal of values at or below
// zero lets it through. That is why the tables below give it rows of its own beside zero, negative
// and infinite values.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Lets a test write its corners as a braced list. Where the result is dereferenced straight into a
// factory call, the temporary pointer lives until that call returns, so the vertices stay valid
// for its whole length.
std::shared_ptr<TVertices> Polygon(std::initializer_list<Vector2> points) { return TVertices::Create(points); }

// Runs one table of refused calls against a shared set of objects. The rows can share them only
// because a refusal must leave its target unchanged, and the checks after the loop prove that it
// did.
TEST(BadInputTest, IsRefusedWithAMessageNamingTheOperationAndTheValue)
{
    auto sim = TPhysicsSimulator::Create(Vector2(0, 100));
    // A second world for the ownership rows: body and geom are made in sim, so adding them here
    // must be refused.
    auto other = TPhysicsSimulator::Create(Vector2(0, 100));
    auto body = TBodyFactory::CreateRectangleBody(sim.get(), 10, 10, 1);
    // The last argument is the grid cell size. With -1 it is derived as the factor times the
    // shorter side, which is how the 1000 x 0.001 sliver below gets 0.1 * 0.001 = 0.0001 and so
    // 10000001 x 11 nodes.
    auto geom = TGeomFactory::CreateRectangleGeom(sim.get(), body, 10, 10, std::nullopt, 0, -1);
    const std::shared_ptr<TBody> noBody;
    // The perimeter is 400, so an edge length of 1e-7 asks for 4000000000 vertices. That is beyond
    // a 32-bit signed int, and the expected message still shows the full number, so the count must
    // be worked out in a wider type before it is compared with the limit.
    auto square = Polygon({{0, 0}, {100, 0}, {100, 100}, {0, 100}});

    // The first two fields only label a failure; call and message are what is tested. The calls
    // capture the locals above by reference, so the table must not outlive them.
    const struct {
        const char* operation;
        const char* argument;
        std::function<void()> call;
        const char* message;
    } cases[] = {
        {"SetMaxContactsToResolve", "-1", [&] { sim->SetMaxContactsToResolve(-1); },
         "TPhysicsSimulator::SetMaxContactsToResolve: the count cannot be negative (got -1)"},
        {"SetMaxContactsToDetect", "-3", [&] { sim->SetMaxContactsToDetect(-3); },
         "TPhysicsSimulator::SetMaxContactsToDetect: the count cannot be negative (got -3)"},
        {"SetIterations", "-5", [&] { sim->SetIterations(-5); },
         "TPhysicsSimulator::SetIterations: the count cannot be negative (got -5)"},
        {"SetWorkerCount", "0", [&] { sim->SetWorkerCount(0); },
         "TPhysicsSimulator::SetWorkerCount: the count must be at least 1 (got 0)"},
        {"SetWorkerCount", "-2", [&] { sim->SetWorkerCount(-2); },
         "TPhysicsSimulator::SetWorkerCount: the count must be at least 1 (got -2)"},
        {"AddBody", "null", [&] { sim->AddBody(nullptr); }, "TPhysicsSimulator::AddBody: the body is null"},
        {"AddGeom", "null", [&] { sim->AddGeom(nullptr); }, "TPhysicsSimulator::AddGeom: the geometry is null"},
        {"AddJoint", "null", [&] { sim->AddJoint(nullptr); }, "TPhysicsSimulator::AddJoint: the joint is null"},
        {"AddController", "null", [&] { sim->AddController(nullptr); },
         "TPhysicsSimulator::AddController: the controller is null"},
        {"RemoveGeom", "null", [&] { sim->RemoveGeom(nullptr); }, "TPhysicsSimulator::RemoveGeom: the geometry is null"},
        {"RemoveBody", "null", [&] { sim->RemoveBody(nullptr); }, "TPhysicsSimulator::RemoveBody: the body is null"},
        {"SetBroadPhaseCollider", "null", [&] { other->SetBroadPhaseCollider(nullptr); },
         "TPhysicsSimulator::SetBroadPhaseCollider: the broad phase is null"},
        {"CreateRectangleGeom", "no body",
         [&] { TGeomFactory::CreateRectangleGeom(nullptr, noBody, 10, 10, std::nullopt, 0, -1); },
         "TGeom::Create: the body is null"},
        {"CloneGeom", "no body", [&] { TGeomFactory::CloneGeom(nullptr, noBody, *geom, std::nullopt, 0); },
         "TGeom::CreateFromClone: the body is null"},
        {"Update", "NaN", [&] { sim->Update(kNaN); },
         "TPhysicsSimulator::Update: the time step must be finite (got nan)"},
        {"Update", "infinity", [&] { sim->Update(kInf); },
         "TPhysicsSimulator::Update: the time step must be finite (got inf)"},
        {"Update", "-infinity", [&] { sim->Update(-kInf); },
         "TPhysicsSimulator::Update: the time step must be finite (got -inf)"},
        {"SetMass", "NaN", [&] { body->SetMass(kNaN); }, "TBody::SetMass: the mass must be finite (got nan)"},
        {"SetMass", "infinity", [&] { body->SetMass(kInf); }, "TBody::SetMass: the mass must be finite (got inf)"},
        {"SetMomentOfInertia", "NaN", [&] { body->SetMomentOfInertia(kNaN); },
         "TBody::SetMomentOfInertia: the moment of inertia must be finite (got nan)"},
        {"SetMomentOfInertia", "-infinity", [&] { body->SetMomentOfInertia(-kInf); },
         "TBody::SetMomentOfInertia: the moment of inertia must be finite (got -inf)"},
        {"CreatePolygonGeom", "collinear points",
         [&] { TGeomFactory::CreatePolygonGeom(nullptr, body, *Polygon({{0, 0}, {5, 5}, {10, 10}}), std::nullopt, 0, -1); },
         "TGeomFactory::CreatePolygonGeom: the polygon encloses no area (got 0)"},
        {"CreatePolygonGeom", "one point",
         [&] { TGeomFactory::CreatePolygonGeom(nullptr, body, *Polygon({{3, 4}}), std::nullopt, 0, -1); },
         "TGeomFactory::CreatePolygonGeom: the polygon encloses no area (got 0)"},
        {"CreatePolygonGeom", "two points",
         [&] { TGeomFactory::CreatePolygonGeom(nullptr, body, *Polygon({{0, 0}, {10, 0}}), std::nullopt, 0, -1); },
         "TGeomFactory::CreatePolygonGeom: the polygon encloses no area (got 0)"},
        {"CreatePolygonGeom", "a bow tie whose halves cancel",
         [&] {
             // The shoelace terms are 0, -100, +100 and 0. They sum to zero although the corners
             // are not collinear, so the check has to look at the signed area and not at the shape
             // or the number of points.
             TGeomFactory::CreatePolygonGeom(nullptr, body, *Polygon({{0, 0}, {10, 10}, {10, 0}, {0, 10}}), std::nullopt,
                                             0, -1);
         },
         "TGeomFactory::CreatePolygonGeom: the polygon encloses no area (got 0)"},
        {"CreatePolygonBody", "collinear points",
         [&] { TBodyFactory::CreatePolygonBody(nullptr, *Polygon({{0, 0}, {5, 0}, {10, 0}}), 1); },
         "TBodyFactory::CreatePolygonBody: the polygon encloses no area (got 0)"},
        {"CreatePolygonBody", "a bow tie whose halves cancel",
         [&] { TBodyFactory::CreatePolygonBody(nullptr, *Polygon({{0, 0}, {10, 10}, {10, 0}, {0, 10}}), 1); },
         "TBodyFactory::CreatePolygonBody: the polygon encloses no area (got 0)"},
        {"CreateRectangleGeom", "a 1000 x 0.001 sliver",
         [&] { TGeomFactory::CreateRectangleGeom(nullptr, body, 1000, 0.001f, std::nullopt, 0, -1); },
         "TGrid::ComputeGrid: cell size 0.0001 gives 10000001 x 11 nodes, more than the limit of 1000000"},
        {"CreateRectangleGeom", "500 x 500 with cell size 0.05",
         [&] { TGeomFactory::CreateRectangleGeom(nullptr, body, 500, 500, std::nullopt, 0, 0.05f); },
         "TGrid::ComputeGrid: cell size 0.05 gives 10001 x 10001 nodes, more than the limit of 1000000"},
        {"SetGridCellSizeAABBFactor", "NaN", [] { TGeomFactory::SetGridCellSizeAABBFactor(kNaN); },
         "TGeomFactory::SetGridCellSizeAABBFactor: the factor must be positive and finite (got nan)"},
        {"SetGridCellSizeAABBFactor", "infinity", [] { TGeomFactory::SetGridCellSizeAABBFactor(kInf); },
         "TGeomFactory::SetGridCellSizeAABBFactor: the factor must be positive and finite (got inf)"},
        {"SetGridCellSizeAABBFactor", "0", [] { TGeomFactory::SetGridCellSizeAABBFactor(0); },
         "TGeomFactory::SetGridCellSizeAABBFactor: the factor must be positive and finite (got 0)"},
        {"SetGridCellSizeAABBFactor", "-0.1", [] { TGeomFactory::SetGridCellSizeAABBFactor(-0.1f); },
         "TGeomFactory::SetGridCellSizeAABBFactor: the factor must be positive and finite (got -0.1)"},
        {"CreateRectangleGeom", "cell size NaN",
         [&] { TGeomFactory::CreateRectangleGeom(nullptr, body, 10, 10, std::nullopt, 0, kNaN); },
         "TGeom::Create: the cell size must be finite (got nan)"},
        {"CreateRectangleGeom", "cell size infinity",
         [&] { TGeomFactory::CreateRectangleGeom(nullptr, body, 10, 10, std::nullopt, 0, kInf); },
         "TGeom::Create: the cell size must be finite (got inf)"},
        {"SetLocalVertices", "null", [&] { geom->SetLocalVertices(nullptr); },
         "TGeom::SetLocalVertices: the vertex list is null"},
        {"SetWorldVertices", "null", [&] { geom->SetWorldVertices(nullptr); },
         "TGeom::SetWorldVertices: the vertex list is null"},
        {"CreateCircle", "2147483647 edges", [] { TVertices::CreateCircle(10, 2147483647); },
         "TVertices::CreateCircle: the number of edges is more than the limit of 1000000 (got 2.14748e+09)"},
        {"CreateCircleGeom", "1000001 edges",
         [&] { TGeomFactory::CreateCircleGeom(nullptr, body, 10, 1000001, std::nullopt, 0, -1); },
         "TVertices::CreateCircle: the number of edges is more than the limit of 1000000 (got 1e+06)"},
        {"SubDivideEdges", "1e-7 on a 100 x 100 square", [&] { square->SubDivideEdges(1e-7f); },
         "TVertices::SubDivideEdges: edge length 1e-07 gives 4000000000 vertices, more than the limit of 1000000"},
        {"SubDivideEdges", "0", [&] { square->SubDivideEdges(0); },
         "TVertices::SubDivideEdges: the edge length must be positive (got 0)"},
        {"SubDivideEdges", "NaN", [&] { square->SubDivideEdges(kNaN); },
         "TVertices::SubDivideEdges: the edge length must be positive (got nan)"},
        {"AddGeom", "a geometry of another simulator", [&] { other->AddGeom(geom); },
         "TPhysicsSimulator::AddGeom: the geometry belongs to another simulator"},
        {"AddBody", "a body of another simulator", [&] { other->AddBody(body); },
         "TPhysicsSimulator::AddBody: the body belongs to another simulator"},
    };
    for (const auto& c : cases) {
        // All rows fail at the same source line, so the trace is what tells which call and
        // argument went wrong.
        SCOPED_TRACE(std::string(c.operation) + "(" + c.argument + ")");
        ExpectEngineError(c.call, c.message);
    }
    // The refused settings kept their values, and the world still steps.
    EXPECT_EQ(sim->GetMaxContactsToResolve(), 4);
    // 10 and 5 here, like the 4 above, are the values the world had before the loop, since no
    // setter for them succeeded.
    EXPECT_EQ(sim->GetMaxContactsToDetect(), 10);
    EXPECT_EQ(sim->GetIterations(), 5);
    EXPECT_EQ(body->GetMass(), 1.0f);
    // The factor is static and shared by every geometry made later in the process. A refused value
    // that stuck would change the grids of other tests too, not just this one.
    EXPECT_EQ(TGeomFactory::GetGridCelLSizeAABBFactor(), 0.1f);
    // Still the four corners: the refused subdivisions must fail before they add or replace any
    // vertex.
    EXPECT_EQ(square->Count(), 4);
    ASSERT_NE(geom->GetLocalVertices(), nullptr);
    ASSERT_NE(geom->GetWorldVertices(), nullptr);
    // Stepping after the refused NaN and infinite time steps and masses shows that none of them
    // reached the body, since a single NaN would spread to its position here.
    Step(*sim, 3);
    EXPECT_TRUE(std::isfinite(body->GetPosition().Y));
}

TEST(BadInputTest, SubdivisionJustUnderTheLimitIsDone)
{
    // 4 edges of 100 cut into 250,000 pieces each: exactly the limit.
    auto square = Polygon({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    // The limit is inclusive: 4 * 250,000 = 1,000,000 is accepted. The edge length 0.0004 has no
    // exact float value, so the expected count also depends on rounding not adding a piece to an
    // edge.
    square->SubDivideEdges(100.0f / 250000.0f);
    EXPECT_EQ(square->Count(), TVertices::MaxVertices);
}

// Unlike the messages in the table above, these name neither the operation nor the value, so a
// change that brings them into the common form breaks this test.
TEST(BadInputTest, TheSpecifiedMessagesStayAsTheyWere)
{
    auto body = TBodyFactory::CreateBody(nullptr, 1, 1);
    ExpectEngineError([&] { body->SetMass(0); }, "Mass cannot be 0");
    ExpectEngineError([&] { body->SetMomentOfInertia(0); }, "Moment of Inertia cannot be 0");
    // An empty list has its own message. A polygon with points but no area gets the "encloses no
    // area" one instead, so the check for emptiness has to come first.
    ExpectEngineError([] { TBodyFactory::CreatePolygonBody(nullptr, *TVertices::Create({}), 1); },
                      "vertexes invalid to calculate moment of inertia");
    auto sim = TPhysicsSimulator::Create(Vector2(0, 0));
    AddBox(*sim, Vector2(100, 100));
    // An added geometry waits in a pending queue until a step takes it in. Without this update the
    // geometry list would still be empty, and the list is what the next call is refused for.
    sim->Update(0.01f);
    ExpectEngineError([&] { sim->SetBroadPhaseCollider(TBruteForceCollider::Create(sim.get())); },
                      "The Geomlist must be empty when setting the broad phase collider type");
}

TEST(BadInputTest, APolygonWithAreaIsAcceptedEvenWhenItCrossesItself)
{
    // A bow tie with unequal halves has a non-zero signed area: it is taken as it comes.
    auto body = TBodyFactory::CreateBody(nullptr, 1, 1);
    // The shoelace terms are 0, -200, +80 and 0, so the signed area is -60. A negative area only
    // reflects the order of the corners and must not be refused as if it were zero.
    auto vertices = Polygon({{0, 0}, {20, 10}, {20, 0}, {0, 4}});
    auto geom = TGeomFactory::CreatePolygonGeom(nullptr, body, *vertices, std::nullopt, 0, -1);
    // Moving vertices to their centroid divides by the area in the usual formula, so a degenerate
    // polygon would show up here as infinite or NaN coordinates.
    for (const Vector2& v : geom->GetWorldVertices()->GetVertices()) {
        EXPECT_TRUE(std::isfinite(v.X) && std::isfinite(v.Y));
    }
}

TEST(BadInputTest, AGridJustUnderTheLimitIsComputed)
{
    auto body = TBodyFactory::CreateBody(nullptr, 1, 1);
    // A square of 999 x 999 cells: 1000 x 1000 nodes.
    auto square = Polygon({{0, 0}, {999, 0}, {999, 999}, {0, 999}});
    // An explicit cell size of 1 bypasses the factor, which would give cells of 99.9 and a tiny
    // grid. Nodes are cells plus one per axis, so 1000 * 1000 meets the limit exactly and must
    // still pass.
    auto geom = TGeomFactory::CreatePolygonGeom(nullptr, body, *square, std::nullopt, 0, 1);
    EXPECT_EQ(geom->GetGrid()->GetNx() * geom->GetGrid()->GetNy(), TGrid::MaxNodes);
}

// Fault: SetCollisionGridCellSize(inf) was taken, and the next narrow phase read beyond the grid's
// one node (AddressSanitizer: heap-buffer-overflow); NaN left the geometry without a grid.
TEST(BadInputTest, ARefusedCellSizeLeavesTheGridAsItWas)
{
    // The first size is positive and finite, so it passes the argument check and is refused only
    // when the grid is computed: 100 / 0.01 + 1 = 10001 nodes per axis. The old grid must
    // therefore survive a failure that comes that late. The other sizes fail the argument check
    // itself.
    const struct {
        float size;
        const char* message;
    } cases[] = {
        {0.01f, "TGrid::ComputeGrid: cell size 0.01 gives 10001 x 10001 nodes, more than the limit of 1000000"},
        {kInf, "TGeom::SetCollisionGridCellSize: the cell size must be positive and finite (got inf)"},
        {-kInf, "TGeom::SetCollisionGridCellSize: the cell size must be positive and finite (got -inf)"},
        {kNaN, "TGeom::SetCollisionGridCellSize: the cell size must be positive and finite (got nan)"},
        {0.0f, "TGeom::SetCollisionGridCellSize: the cell size must be positive and finite (got 0)"},
        {-2.0f, "TGeom::SetCollisionGridCellSize: the cell size must be positive and finite (got -2)"},
    };
    auto body = TBodyFactory::CreateBody(nullptr, 1, 1);
    auto source = TGeomFactory::CreateRectangleGeom(nullptr, body, 100, 100, std::nullopt, 0, -1);
    // A clone is built by a different factory path than its source, so both go through the same
    // cases.
    auto clone = TGeomFactory::CloneGeom(nullptr, body, *source, std::nullopt, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        for (const auto& geom : {source, clone}) {
            // Holding the old grid keeps its memory in use, so a newly built grid cannot get the
            // same address and pass the pointer comparison below.
            const std::shared_ptr<const TGrid> grid = geom->GetGrid();
            ExpectEngineError([&] { geom->SetCollisionGridCellSize(c.size); }, c.message);
            EXPECT_EQ(geom->GetGrid(), grid);
            // 0.1 * 100 = 10 is the derived size, and 100 / 10 + 1 = 11 the nodes per axis. Both
            // rely on the shared factor still being 0.1.
            EXPECT_EQ(geom->GetCollisionGridCellSize(), 10.0f);
            EXPECT_EQ(geom->GetGrid()->GetNx(), 11);
        }
    }
}

// The world of the fault: a box on a floor whose cell sizes were refused still rests on it.
TEST(BadInputTest, ABoxWhoseCellSizesWereRefusedStillRestsOnTheFloor)
{
    auto sim = TPhysicsSimulator::Create(Vector2(0, 100));
    auto floor = AddFloor(*sim);
    auto box = AddBox(*sim, Vector2(512, 600));
    for (float size : {kInf, kNaN}) {
        EXPECT_THROW(floor->SetCollisionGridCellSize(size), TEngineError);
        EXPECT_THROW(box->SetCollisionGridCellSize(size), TEngineError);
        EXPECT_THROW(TGeomFactory::SetGridCellSizeAABBFactor(size), TEngineError);
    }
    // Had the factor been taken as infinite or NaN, this box would get a useless cell size even
    // though the first two objects kept theirs. It starts 88 px to the side of the first box, so
    // both come down on the floor itself.
    auto late = AddBox(*sim, Vector2(600, 600));  // made with the factor as it was
    // From 600 to the resting height of 652 is 52 px, about 1 s under a gravity of 100, which
    // leaves some 2 s to settle.
    Step(*sim, 300);
    // 668 is the floor's top edge and 16 half the box's height.
    EXPECT_NEAR(box->GetBody()->GetPosition().Y, 668 - 16, 1.0f);
    EXPECT_NEAR(late->GetBody()->GetPosition().Y, 668 - 16, 1.0f);
}

TEST(OwnershipTest, RemovingAGeometryFromOneWorldLeavesItInNoOtherWorld)
{
    auto first = TPhysicsSimulator::Create(Vector2(0, 100));
    auto second = TPhysicsSimulator::Create(Vector2(0, 100));
    auto floor = AddFloor(*second);
    auto box = AddBox(*second, Vector2(512, 600));
    // The first world cannot take the floor, and removing it there does nothing to the second.
    ExpectEngineError([&] { first->AddGeom(floor); }, "TPhysicsSimulator::AddGeom: the geometry belongs to another simulator");
    // Removing a foreign object is silently ignored, while removing null throws. It must not touch
    // the owner recorded in the object either, or the second world would lose its claim on the
    // floor.
    first->RemoveGeom(floor);
    first->RemoveBody(floor->GetBody());
    // Removals are carried out by a step, so without this one a wrongly accepted removal would
    // stay queued and the test would pass without having tried it.
    Step(*first, 1);
    Step(*second, 300);
    // The resting height shows that the floor still takes part in the second world's collisions.
    EXPECT_NEAR(box->GetBody()->GetPosition().Y, 668 - 16, 1.0f);

    // Once the second world has let the floor go, another may take it.
    second->RemoveGeom(floor);
    // RemoveGeom only queues the removal. The floor keeps its owner until this step, and the first
    // world would refuse it before then.
    Step(*second, 1);
    EXPECT_NO_THROW(first->AddGeom(floor));
}

TEST(OwnershipTest, AClearedOrDestroyedWorldLetsItsGeometriesGo)
{
    // Made without a simulator, so neither object has an owner yet. The test's own pointers keep
    // them alive while worlds come and go.
    auto body = TBodyFactory::CreateBody(nullptr, 1, 1);
    auto geom = TGeomFactory::CreateRectangleGeom(nullptr, body, 10, 10, std::nullopt, 0, -1);
    {
        // This world is destroyed without a step, so its destructor has to release objects that
        // are still queued. If it did not, the AddGeom on the next world would throw.
        auto gone = TPhysicsSimulator::Create(Vector2(0, 0));
        gone->AddGeom(geom);  // still pending when the world goes
        gone->AddBody(body);
    }
    auto cleared = TPhysicsSimulator::Create(Vector2(0, 0));
    cleared->AddGeom(geom);
    cleared->AddBody(body);
    // The step moves both objects from the queue into the world's lists, so Clear is tested on
    // admitted objects where the block above tested pending ones.
    Step(*cleared, 1);
    cleared->Clear();
    // The cleared world is still alive here, so it is Clear itself, not destruction, that must
    // have released the objects.
    auto next = TPhysicsSimulator::Create(Vector2(0, 0));
    EXPECT_NO_THROW(next->AddGeom(geom));
    EXPECT_NO_THROW(next->AddBody(body));
}

// Fault: Clear left every geometry in the broad phase, so a box fell onto the old, invisible floor.
TEST(ClearTest, EmptiesTheBroadPhaseToo)
{
    for (int collider = 0; collider < 2; ++collider) {
        SCOPED_TRACE(collider == 0 ? "selective sweep" : "brute force");
        auto sim = TPhysicsSimulator::Create(Vector2(0, 100));
        if (collider == 1) {
            // The broad phase can be replaced only while the geometry list is empty, so this comes
            // before the floor and the box are added. The other pass keeps the collider that the
            // world starts with.
            sim->SetBroadPhaseCollider(TBruteForceCollider::Create(sim.get()));
        }
        AddFloor(*sim);
        AddBox(*sim, Vector2(512, 600));
        Step(*sim, 100);
        sim->Clear();
        // Only the box is added again. A floor entry left in the broad phase would stop it at 652,
        // well short of the 800 checked below.
        auto box = AddBox(*sim, Vector2(512, 600));
        Step(*sim, 200);
        EXPECT_GT(box->GetBody()->GetPosition().Y, 800.0f) << "the box fell through where the floor was";
        EXPECT_EQ(sim->GetArbiterList().Count(), 0);
    }
}

// A collision listener running inside the step.
class ListenerHook : public TObject {
public:
    // Hooks written as lambdas capture test locals by reference, so those locals must last as long
    // as the world can still raise events.
    explicit ListenerHook(std::function<void(TCollisionEventArgs&)> hook) : _hook(std::move(hook)) {}
    TObject* SendMessage(TObject*, TObject* context) override
    {
        // Events arrive as a generic message, so the context is cast back to its event type. This
        // makes the class fit only for collision events.
        _hook(*dynamic_cast<TCollisionEventArgs*>(context));
        return this;
    }

private:
    std::function<void(TCollisionEventArgs&)> _hook;
};

// Fault: Clear from a collision listener freed the arbiters the narrow phase was walking; from an
// exit listener the compaction refilled the cleared list with null arbiters.
TEST(ClearTest, FromAListenerInsideTheStepTakesEffectWhenTheStepEnds)
{
    // The two events are raised at different points of the step, so a deferred Clear has to hold
    // for both.
    const struct {
        const char* name;
        int isExiting;  // the event that clears
    } cases[] = {{"collision listener", 0}, {"exit listener", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto sim = TPhysicsSimulator::Create(Vector2(0, 100));
        auto boxes = std::vector<std::shared_ptr<TGeom>>{AddFloor(*sim)};  // exits reach the floor only
        // Six boxes land together, so several arbiters exist when the first event fires and the
        // step still has work on the others after Clear was asked for. Each starts with its lower
        // edge at 656, 12 px above the floor.
        for (int i = 0; i < 6; ++i) {
            boxes.push_back(AddBox(*sim, Vector2(300.0f + 60.0f * static_cast<float>(i), 640)));
        }
        TPhysicsSimulator* world = sim.get();
        int clears = 0;
        auto listener = std::make_shared<ListenerHook>([&](TCollisionEventArgs& args) {
            // More events can follow in the same step, so the counter limits the listener to one
            // Clear. It also ends the loop below.
            if (args.isExiting == c.isExiting && clears == 0) {
                ++clears;
                world->Clear();
                // The step is still walking these lists, so a Clear from inside it may only be
                // noted and must be carried out afterwards.
                EXPECT_GT(world->GetGeomList().Count(), 0) << "the lists stay until the step ends";
            }
        });
        for (auto& box : boxes) {
            box->AddCollisionEventListener(listener);
        }
        // Exits: lift the boxes off the floor after they landed.
        for (int step = 0; step < 200 && clears == 0; ++step) {
            // The 12 px fall takes about 0.49 s, so by step 60 the boxes have landed. The
            // collision case has already cleared by then and never gets here; the exit case needs
            // the lift to end its contacts.
            if (step == 60) {
                for (auto& box : boxes) {
                    // The floor is in the same vector and must stay where it is, or the boxes
                    // might not part from it.
                    if (box->GetBody()->IsStatic()) continue;
                    box->GetBody()->SetPosition(Vector2(box->GetBody()->GetPosition().X, 100));
                }
            }
            sim->Update(0.01f);
        }
        // Without this check the test would pass even if the event never came and nothing was
        // cleared.
        ASSERT_EQ(clears, 1);
        // The vector still owns all the geometries, so the list is empty because the world let
        // them go, not because they were destroyed.
        EXPECT_EQ(sim->GetGeomList().Count(), 0);
        EXPECT_EQ(sim->GetBodyList().Count(), 0);
        EXPECT_EQ(sim->GetArbiterList().Count(), 0);
        // A null or stale arbiter left behind by the deferred Clear would be met in these steps.
        Step(*sim, 5);  // and the next steps run on the empty world
        auto box = AddBox(*sim, Vector2(512, 600));
        Step(*sim, 200);
        EXPECT_GT(box->GetBody()->GetPosition().Y, 800.0f);
    }
}

TEST(StepTest, AnUpdateFromInsideTheStepIsRefused)
{
    auto sim = TPhysicsSimulator::Create(Vector2(0, 100));
    AddFloor(*sim);
    auto box = AddBox(*sim, Vector2(512, 640));
    TPhysicsSimulator* world = sim.get();
    bool refused = false;
    box->AddCollisionEventListener(std::make_shared<ListenerHook>([&](TCollisionEventArgs&) {
        if (!refused) {
            // The expected error is caught here inside the listener, so the outer step carries on
            // and finishes normally.
            ExpectEngineError([&] { world->Update(0.01f); },
                              "TPhysicsSimulator::Update: called during a step of the same simulator");
            refused = true;
        }
    }));
    // The fall of 12 px takes about 0.49 s, and 50 steps cover 0.5 s. A higher start would need
    // more steps, or the listener would not run and the flag would stay false.
    Step(*sim, 50);
    EXPECT_TRUE(refused);
}

TEST(StepTest, AThrowingListenerLeavesTheWorldUsable)
{
    auto sim = TPhysicsSimulator::Create(Vector2(0, 100));
    AddFloor(*sim);
    auto box = AddBox(*sim, Vector2(512, 640));
    TPhysicsSimulator* world = sim.get();
    bool thrown = false;
    box->AddCollisionEventListener(std::make_shared<ListenerHook>([&](TCollisionEventArgs&) {
        if (!thrown) {
            // Set before the throw, because nothing after it runs. Otherwise the listener would
            // throw again on the next event.
            thrown = true;
            // Clear comes first so that a deferred request is pending while the exception unwinds
            // the step, which must not lose it.
            world->Clear();
            throw std::runtime_error("listener failed");
        }
    }));
    // The exception must reach the caller of Update with its own type, neither swallowed nor
    // turned into an engine error.
    EXPECT_THROW(Step(*sim, 50), std::runtime_error);
    EXPECT_EQ(sim->GetGeomList().Count(), 0) << "the Clear asked for still happened";
    // The mark that a step is running must be reset even when the step ends by an exception. If it
    // stayed set, this would be refused as an update from inside a step.
    EXPECT_NO_THROW(Step(*sim, 5));
}

}  // namespace
}  // namespace velmoor::test
