// The broad phases: the pair filter and the box-overlap test as a real step applies them, with
// the default selective sweep and with the brute-force collider; then the sweep's own workings
// (axis choice, point boxes, removal, duplicate pairs, stub order).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "engine/collision/TBruteForceCollider.h"
#include "engine/collision/TSelectiveSweepCollider.h"
#include "engine/collision/internal/TArbiterPool.h"
#include "engine/collision/internal/TStub.h"
#include "engine/collision/internal/TStubComparer.h"
#include "engine/collision/internal/TWrapper.h"
#include "engine/dynamics/TBodyFactory.h"
#include "engine/dynamics/TGeomFactory.h"
#include "engine/simulator/TPhysicsSimulator.h"
#include "../support/TestObjects.h"

namespace velmoor {
namespace {

using test::CollisionRecorder;
using test::ExpectEngineError;

enum class Collider { SelectiveSweep, BruteForce };

const char* Name(Collider collider) { return collider == Collider::SelectiveSweep ? "selective sweep" : "brute force"; }

// Two geometries in a world without gravity: a 40 x 40 box A at (100, 100) and a 20 x 20 box B
// whose left side lies 1 pixel inside A (or, for `touching`, exactly on A's right side). For
// `sameBody` both belong to one body, B at an offset.
struct PairWorld {
    std::shared_ptr<TPhysicsSimulator> sim;
    std::shared_ptr<TGeom> a, b;
    std::shared_ptr<CollisionRecorder> listenerA, listenerB;

    // The broad phase proposed the pair: it has an arbiter now, or it had one that the narrow
    // phase released (which the geometry with the smaller id hears as an exit).
    bool PairFound() const
    {
        return sim->GetArbiterList().Count() > 0 || listenerA->Exits() + listenerB->Exits() > 0;
    }
};

PairWorld MakePairWorld(Collider collider, Vector2 offsetOfB, bool sameBody)
{
    PairWorld world;
    world.sim = TPhysicsSimulator::Create(Vector2(0, 0));
    TPhysicsSimulator* sim = world.sim.get();
    if (collider == Collider::BruteForce) {
        sim->SetBroadPhaseCollider(TBruteForceCollider::Create(sim));
    }
    auto bodyA = TBodyFactory::CreateRectangleBody(sim, 40, 40, 1);
    bodyA->SetPosition(Vector2(100, 100));
    world.a = TGeomFactory::CreateRectangleGeom(sim, bodyA, 40, 40, std::nullopt, 0, -1);
    if (sameBody) {
        world.b = TGeomFactory::CreateRectangleGeom(sim, bodyA, 20, 20, offsetOfB, 0, -1);
    } else {
        auto bodyB = TBodyFactory::CreateRectangleBody(sim, 20, 20, 1);
        bodyB->SetPosition(Vector2::AddVectors(Vector2(100, 100), offsetOfB));
        world.b = TGeomFactory::CreateRectangleGeom(sim, bodyB, 20, 20, std::nullopt, 0, -1);
    }
    world.listenerA = std::make_shared<CollisionRecorder>();
    world.listenerB = std::make_shared<CollisionRecorder>();
    world.a->AddCollisionEventListener(world.listenerA);
    world.b->AddCollisionEventListener(world.listenerB);
    return world;
}

struct FilterCase {
    const char* name;
    std::function<void(TGeom& a, TGeom& b)> setup;
    Vector2 offsetOfB;
    bool sameBody;
    bool pairedBySweep;
    bool pairedByBruteForce;
    friend void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }
};

const Vector2 kOverlapping(29, 0);

class BroadPhaseFilter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(BroadPhaseFilter, DecidesWhichPairsGetAnArbiter)
{
    const FilterCase& c = GetParam();
    for (Collider collider : {Collider::SelectiveSweep, Collider::BruteForce}) {
        SCOPED_TRACE(Name(collider));
        PairWorld world = MakePairWorld(collider, c.offsetOfB, c.sameBody);
        c.setup(*world.a, *world.b);
        world.sim->Update(0.01f);
        EXPECT_EQ(world.PairFound(), collider == Collider::SelectiveSweep ? c.pairedBySweep : c.pairedByBruteForce);
        // A pair found once is found again at the next step.
        world.sim->Update(0.01f);
        EXPECT_LE(world.sim->GetArbiterList().Count(), 1);
    }
}

void Nothing(TGeom&, TGeom&) {}

INSTANTIATE_TEST_SUITE_P(
    Cases, BroadPhaseFilter,
    ::testing::Values(
        FilterCase{"Overlapping", Nothing, kOverlapping, false, true, true},
        FilterCase{"Apart", Nothing, {60, 0}, false, false, false},
        // Boxes that share only an edge or a corner overlap; the narrow phase then finds no
        // contact and releases the arbiter.
        FilterCase{"TouchingEdges", Nothing, {30, 0}, false, true, true},
        FilterCase{"TouchingCorners", Nothing, {30, 30}, false, true, true},
        FilterCase{"JustApart", Nothing, {30.01f, 0}, false, false, false},
        FilterCase{"FirstBodyDisabled", [](TGeom& a, TGeom&) { a.GetBody()->SetEnabled(0); }, kOverlapping, false,
                   false, false},
        FilterCase{"SecondBodyDisabled", [](TGeom&, TGeom& b) { b.GetBody()->SetEnabled(0); }, kOverlapping, false,
                   false, false},
        FilterCase{"SameNonZeroGroup",
                   [](TGeom& a, TGeom& b) {
                       a.SetCollisionGroup(3);
                       b.SetCollisionGroup(3);
                   },
                   kOverlapping, false, false, false},
        FilterCase{"DifferentGroups",
                   [](TGeom& a, TGeom& b) {
                       a.SetCollisionGroup(3);
                       b.SetCollisionGroup(4);
                   },
                   kOverlapping, false, true, true},
        FilterCase{"OneInAGroup", [](TGeom& a, TGeom&) { a.SetCollisionGroup(3); }, kOverlapping, false, true, true},
        FilterCase{"FirstCollisionDisabled", [](TGeom& a, TGeom&) { a.SetCollisionEnabled(0); }, kOverlapping,
                   false, false, false},
        FilterCase{"SecondCollisionDisabled", [](TGeom&, TGeom& b) { b.SetCollisionEnabled(0); }, kOverlapping,
                   false, false, false},
        FilterCase{"BothStatic",
                   [](TGeom& a, TGeom& b) {
                       a.GetBody()->SetStatic(1);
                       b.GetBody()->SetStatic(1);
                   },
                   kOverlapping, false, false, false},
        FilterCase{"OneStatic", [](TGeom& a, TGeom&) { a.GetBody()->SetStatic(1); }, kOverlapping, false, true, true},
        // Wanting to collide wins over not wanting to, from either side.
        FilterCase{"SecondWantsTheFirst",
                   [](TGeom& a, TGeom& b) {
                       a.SetCollisionCategory(CollisionCategories::Cat2);
                       a.SetCollidesWith(CollisionCategories::None);
                       b.SetCollisionCategory(CollisionCategories::Cat1);
                       b.SetCollidesWith(CollisionCategories::Cat2);
                   },
                   kOverlapping, false, true, true},
        FilterCase{"FirstWantsTheSecond",
                   [](TGeom& a, TGeom& b) {
                       a.SetCollisionCategory(CollisionCategories::Cat1);
                       a.SetCollidesWith(CollisionCategories::Cat2 | CollisionCategories::Cat5);
                       b.SetCollisionCategory(CollisionCategories::Cat2);
                       b.SetCollidesWith(CollisionCategories::None);
                   },
                   kOverlapping, false, true, true},
        FilterCase{"NeitherWantsTheOther",
                   [](TGeom& a, TGeom& b) {
                       a.SetCollisionCategory(CollisionCategories::Cat1);
                       a.SetCollidesWith(CollisionCategories::Cat3);
                       b.SetCollisionCategory(CollisionCategories::Cat2);
                       b.SetCollidesWith(CollisionCategories::Cat3);
                   },
                   kOverlapping, false, false, false},
        FilterCase{"NoCategories",
                   [](TGeom& a, TGeom& b) {
                       a.SetCollisionCategory(CollisionCategories::None);
                       b.SetCollisionCategory(CollisionCategories::None);
                   },
                   kOverlapping, false, false, false},
        FilterCase{"HighestCategory",
                   [](TGeom& a, TGeom& b) {
                       a.SetCollisionCategory(CollisionCategories::Cat31);
                       a.SetCollidesWith(CollisionCategories::None);
                       b.SetCollisionCategory(CollisionCategories::None);
                       b.SetCollidesWith(CollisionCategories::All);
                   },
                   kOverlapping, false, true, true},
        // Only the brute-force collider keeps two geometries of one body apart.
        FilterCase{"SameBody", Nothing, kOverlapping, true, true, false},
        FilterCase{"SameBodyInOneGroup",
                   [](TGeom& a, TGeom& b) {
                       a.SetCollisionGroup(1);
                       b.SetCollisionGroup(1);
                   },
                   kOverlapping, true, false, false}),
    [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

TEST(BroadPhaseTest, RemovedGeometryLeavesEitherBroadPhase)
{
    for (Collider collider : {Collider::SelectiveSweep, Collider::BruteForce}) {
        SCOPED_TRACE(Name(collider));
        PairWorld world = MakePairWorld(collider, kOverlapping, false);
        world.sim->Update(0.01f);
        ASSERT_EQ(world.sim->GetArbiterList().Count(), 1);
        world.sim->RemoveGeom(world.b);
        world.sim->Update(0.01f);
        EXPECT_EQ(world.sim->GetArbiterList().Count(), 0);
        EXPECT_EQ(world.listenerA->Exits(), 0);  // a dropped arbiter raises no exit
        world.sim->Update(0.01f);
        EXPECT_EQ(world.sim->GetArbiterList().Count(), 0);
        EXPECT_EQ(world.listenerA->Exits(), 0);
    }
}

class SweepTest : public ::testing::Test {
protected:
    TSelectiveSweepCollider& Sweep()
    {
        auto* sweep = dynamic_cast<TSelectiveSweepCollider*>(sim->GetBroadPhaseCollider().get());
        EXPECT_NE(sweep, nullptr);
        return *sweep;
    }
    std::shared_ptr<TGeom> AddBox(float x, float y, float width, float height)
    {
        auto body = TBodyFactory::CreateRectangleBody(sim.get(), width, height, 1);
        body->SetPosition(Vector2(x, y));
        auto geom = TGeomFactory::CreateRectangleGeom(sim.get(), body, width, height, std::nullopt, 0, -1);
        geom->AddCollisionEventListener(listener);
        return geom;
    }
    // A geometry of one vertex, at (x, y): its box is a single point.
    std::shared_ptr<TGeom> AddPoint(float x, float y)
    {
        auto body = TBodyFactory::CreateBody(sim.get(), 1, 1);
        body->SetPosition(Vector2(x, y));
        auto geom = TGeomFactory::CreateCircleGeom(sim.get(), body, 0, 0, std::nullopt, 0, 1);
        geom->AddCollisionEventListener(listener);
        return geom;
    }
    // Pairs the sweep proposed in the last step, whether they kept their arbiter or not.
    int PairsFound() const { return sim->GetArbiterList().Count() + listener->Exits(); }

    std::shared_ptr<TPhysicsSimulator> sim = TPhysicsSimulator::Create(Vector2(0, 0));
    std::shared_ptr<CollisionRecorder> listener = std::make_shared<CollisionRecorder>();
};

TEST_F(SweepTest, OneGeometryIsATieAndSweepsAlongY)
{
    AddBox(100, 100, 10, 10);
    sim->Update(0.01f);
    EXPECT_FALSE(Sweep().SweepsAlongX());
    EXPECT_EQ(PairsFound(), 0);
}

TEST_F(SweepTest, SweepsTheAxisWithFewerCandidatePairs)
{
    // Three boxes in a column: they overlap pairwise on x but are apart on y.
    AddBox(100, 100, 20, 20);
    AddBox(105, 200, 20, 20);
    AddBox(95, 300, 20, 20);
    sim->Update(0.01f);
    EXPECT_FALSE(Sweep().SweepsAlongX());  // no candidates on y
    EXPECT_EQ(PairsFound(), 0);

    // The same three in a row: apart on x, overlapping on y.
    auto rowSim = TPhysicsSimulator::Create(Vector2(0, 0));
    sim = rowSim;
    AddBox(100, 100, 20, 20);
    AddBox(200, 105, 20, 20);
    AddBox(300, 95, 20, 20);
    sim->Update(0.01f);
    EXPECT_TRUE(Sweep().SweepsAlongX());
    EXPECT_EQ(PairsFound(), 0);

    // A chain where only neighbours overlap: whichever axis is swept, the other completes the test.
    sim = TPhysicsSimulator::Create(Vector2(0, 0));
    AddBox(100, 100, 20, 20);
    AddBox(115, 115, 20, 20);
    AddBox(130, 130, 20, 20);
    sim->Update(0.01f);
    EXPECT_EQ(sim->GetArbiterList().Count(), 2);
}

TEST_F(SweepTest, PointBoxPairsWithABoxAroundItButNeverOpensAnInterval)
{
    auto box = AddBox(100, 100, 40, 40);
    auto inside = AddPoint(105, 95);
    sim->Update(0.01f);
    // The point is inside the box, so the narrow phase even finds it as a contact.
    ASSERT_EQ(sim->GetArbiterList().Count(), 1);
    EXPECT_EQ(sim->GetArbiterList()[0].GetContactCount(), 1);

    // Two points at the same place never meet in the sweep: neither opens an interval.
    sim = TPhysicsSimulator::Create(Vector2(0, 0));
    listener->events.clear();
    AddPoint(50, 50);
    AddPoint(50, 50);
    sim->Update(0.01f);
    EXPECT_EQ(PairsFound(), 0);
    // A point outside every box pairs with nothing.
    AddBox(100, 100, 40, 40);
    AddPoint(200, 200);
    sim->Update(0.01f);
    EXPECT_EQ(PairsFound(), 0);
}

TEST_F(SweepTest, RemovingAGeometryDropsItsWrapperAndStubs)
{
    auto first = AddBox(100, 100, 20, 20);
    auto second = AddBox(110, 100, 20, 20);
    auto third = AddBox(300, 100, 20, 20);
    sim->Update(0.01f);
    ASSERT_EQ(Sweep().GetWrappers().size(), 3u);
    EXPECT_EQ(Sweep().GetXStubArray().size(), 6u);

    sim->RemoveGeom(second);
    sim->Update(0.01f);
    TSelectiveSweepCollider& sweep = Sweep();
    ASSERT_EQ(sweep.GetWrappers().size(), 2u);
    EXPECT_EQ(sweep.GetWrappers()[0].geom, first);
    EXPECT_EQ(sweep.GetWrappers()[1].geom, third);
    for (const auto* stubs : {&sweep.GetXStubArray(), &sweep.GetYStubArray()}) {
        ASSERT_EQ(stubs->size(), 4u);
        int begins = 0;
        for (const TStub& stub : *stubs) {
            ASSERT_GE(stub.wrapper, 0);
            ASSERT_LT(stub.wrapper, 2);
            EXPECT_NE(sweep.GetWrappers()[static_cast<size_t>(stub.wrapper)].geom, second);
            begins += stub.begin;
        }
        EXPECT_EQ(begins, 2);
    }
    EXPECT_EQ(sim->GetArbiterList().Count(), 0);

    // The remaining geometries still pair.
    first->GetBody()->SetPosition(Vector2(295, 100));
    sim->Update(0.01f);
    EXPECT_EQ(sim->GetArbiterList().Count(), 1);
}

TEST_F(SweepTest, SamePairReportedTwiceKeepsOneArbiterAndThePoolItsOthers)
{
    auto a = AddBox(100, 100, 20, 20);
    auto b = AddBox(110, 100, 20, 20);
    sim->Update(0.01f);  // takes the geometries in; the pair gets its arbiter
    ASSERT_EQ(sim->GetArbiterList().Count(), 1);
    const int idle = sim->GetArbiterPool().IdleCount();

    IBroadPhaseCollider::ProposePair(*sim, *a, *b);
    IBroadPhaseCollider::ProposePair(*sim, *b, *a);
    EXPECT_EQ(sim->GetArbiterList().Count(), 1);
    EXPECT_EQ(sim->GetArbiterPool().IdleCount(), idle);
    EXPECT_EQ(sim->GetArbiterList()[0].GetGeomA(), a.get());

    // Pairs the filter rejects are not proposed at all.
    b->SetCollisionEnabled(0);
    EXPECT_FALSE(IBroadPhaseCollider::PassesPairFilter(*a, *b, false));
}

TEST(StubTest, OrderIsByValueWithBeginsBeforeEndsAtEqualValues)
{
    TStub begin = TStub::Create(0, 1);
    TStub end = TStub::Create(1, 0);
    TStub later = TStub::Create(2, 1);
    begin.value = 5;
    end.value = 5;
    later.value = 6;
    EXPECT_EQ(begin.Compare(end), -1);
    EXPECT_EQ(end.Compare(begin), 1);
    EXPECT_EQ(begin.Compare(begin), 0);
    EXPECT_EQ(end.Compare(end), 0);
    EXPECT_EQ(later.Compare(end), 1);
    EXPECT_EQ(end.Compare(later), -1);
    EXPECT_EQ(TStubComparer::CompareStubs(begin, end), -1);
    EXPECT_EQ(TStubComparer::CompareStubs(later, begin), 1);

    TObject other;
    ExpectEngineError([&] { begin.Compare(other); }, "both objects must be of type 'TStub' to sort this list");
}

TEST(StubTest, WrapperReadsItsStubsFromTheGeometrysBox)
{
    auto body = std::make_shared<TBody>();
    body->SetPosition(Vector2(10, 20));
    auto geom = TGeomFactory::CreateRectangleGeom(nullptr, body, 4, 6, std::nullopt, 0, -1);
    TWrapper wrapper = TWrapper::Create(geom);
    wrapper.Update();
    EXPECT_EQ(wrapper.shouldAddNode, 1);
    EXPECT_EQ(wrapper.GetXBegin(), 8.0f);
    EXPECT_EQ(wrapper.GetXEnd(), 12.0f);
    EXPECT_EQ(wrapper.GetYBegin(), 17.0f);
    EXPECT_EQ(wrapper.GetYEnd(), 23.0f);
    wrapper.SetX();
    EXPECT_EQ(wrapper.minf, 8.0f);
    EXPECT_EQ(wrapper.maxf, 12.0f);
    wrapper.SetY();
    EXPECT_EQ(wrapper.minf, 17.0f);
    EXPECT_EQ(wrapper.maxf, 23.0f);

    auto point = TGeomFactory::CreateCircleGeom(nullptr, body, 0, 0, std::nullopt, 0, 1);
    TWrapper pointWrapper = TWrapper::Create(point);
    pointWrapper.Update();
    EXPECT_EQ(pointWrapper.shouldAddNode, 0);
}

}  // namespace
}  // namespace velmoor
