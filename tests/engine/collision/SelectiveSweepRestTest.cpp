// A world at rest lets the selective sweep propose last step's pairs again without sweeping; any
// change of a box or of filtering data must still be seen at the very next step.
//
// The two boxes of the fixture touch along an edge: their boxes overlap, so the pair is proposed,
// but no vertex penetrates, so its arbiter is released in the same step with an exit event to
// the geometry with the smaller id. One exit event per step means "proposed", none means not.
#include <gtest/gtest.h>

#include <utility>

#include "../support/Scenes.h"
#include "../support/TestObjects.h"
#include "engine/simulator/EngineStartup.h"

namespace velmoor {
namespace {

class SelectiveSweepRestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitializeEngine();
        sim = TPhysicsSimulator::Create(Vector2(0, 0));
        a = test::AddBox(*sim, Vector2(100, 100));
        b = test::AddBox(*sim, Vector2(132, 100));  // edge to edge with a
        recorder = std::make_shared<test::CollisionRecorder>();
        a->AddCollisionEventListener(recorder);
        test::Step(*sim, 3);
    }

    // Exit events raised by the next step: 1 when the pair was proposed, 0 when not.
    int ProposedInNextStep()
    {
        const int before = recorder->Exits();
        sim->Update(0.01f);
        return recorder->Exits() - before;
    }

    std::shared_ptr<TPhysicsSimulator> sim;
    std::shared_ptr<TGeom> a;
    std::shared_ptr<TGeom> b;
    std::shared_ptr<test::CollisionRecorder> recorder;
};

TEST_F(SelectiveSweepRestTest, ARestingPairIsProposedEveryStep)
{
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(ProposedInNextStep(), 1) << "step " << i;
    }
    EXPECT_EQ(sim->GetArbiterList().Count(), 0);
}

TEST_F(SelectiveSweepRestTest, FilterChangesAtRestTakeEffectAtTheNextStep)
{
    b->SetCollisionGroup(3);
    a->SetCollisionGroup(3);
    EXPECT_EQ(ProposedInNextStep(), 0);
    b->SetCollisionGroup(0);
    EXPECT_EQ(ProposedInNextStep(), 1);

    a->SetCollisionCategory(CollisionCategories::Cat1);
    a->SetCollidesWith(CollisionCategories::Cat1);
    b->SetCollisionCategory(CollisionCategories::Cat2);
    b->SetCollidesWith(CollisionCategories::Cat2);
    EXPECT_EQ(ProposedInNextStep(), 0);
    b->SetCollidesWith(CollisionCategories::Cat1);
    EXPECT_EQ(ProposedInNextStep(), 1);

    b->SetCollisionEnabled(0);
    EXPECT_EQ(ProposedInNextStep(), 0);
    b->SetCollisionEnabled(1);
    EXPECT_EQ(ProposedInNextStep(), 1);
}

TEST_F(SelectiveSweepRestTest, BodyChangesAtRestTakeEffectAtTheNextStep)
{
    b->GetBody()->SetPosition(Vector2(200, 100));
    EXPECT_EQ(ProposedInNextStep(), 0);
    b->GetBody()->SetPosition(Vector2(132, 100));
    EXPECT_EQ(ProposedInNextStep(), 1);

    a->GetBody()->SetStatic(1);
    b->GetBody()->SetStatic(1);
    EXPECT_EQ(ProposedInNextStep(), 0);
    b->GetBody()->SetStatic(0);
    EXPECT_EQ(ProposedInNextStep(), 1);

    b->GetBody()->SetEnabled(0);
    EXPECT_EQ(ProposedInNextStep(), 0);
    b->GetBody()->SetEnabled(1);
    EXPECT_EQ(ProposedInNextStep(), 1);
}

TEST_F(SelectiveSweepRestTest, ABoxChangedInPlaceOrAnotherBodyAtRestIsSeenAtTheNextStep)
{
    // The box handed out to change: the body does not move, so the edited box stays.
    const TAABB original = std::as_const(*b).GetAABB();
    b->GetAABB().SetMin(Vector2(400, 400));
    b->GetAABB().SetMax(Vector2(432, 432));
    EXPECT_EQ(ProposedInNextStep(), 0);
    b->GetAABB().SetMin(original.GetMin());
    b->GetAABB().SetMax(original.GetMax());
    EXPECT_EQ(ProposedInNextStep(), 1);

    // A box handed out and set back to what the broad phase read in full before a refit moved it.
    const TAABB read = std::as_const(*b).GetAABB();
    b->GetBody()->SetPosition(Vector2(300, 100));  // refitted and handed over: no pair
    EXPECT_EQ(ProposedInNextStep(), 0);
    b->GetAABB().SetMin(read.GetMin());
    b->GetAABB().SetMax(read.GetMax());
    EXPECT_EQ(ProposedInNextStep(), 1);
    b->GetBody()->SetPosition(Vector2(132, 100));
    EXPECT_EQ(ProposedInNextStep(), 1);

    // A refitted box and a filtering change in one step: both are seen.
    b->GetBody()->SetPosition(Vector2(300, 100));
    b->SetCollisionGroup(2);
    EXPECT_EQ(ProposedInNextStep(), 0);
    b->GetBody()->SetPosition(Vector2(132, 100));
    EXPECT_EQ(ProposedInNextStep(), 1);
    b->SetCollisionGroup(0);

    // Moved onto a static body: both static, no pair.
    a->GetBody()->SetStatic(1);
    auto fixed = TBodyFactory::CreateRectangleBody(sim.get(), 32, 32, 1);
    fixed->SetPosition(Vector2(132, 100));
    fixed->SetStatic(1);
    EXPECT_EQ(ProposedInNextStep(), 1);
    EXPECT_EQ(ProposedInNextStep(), 1);
    b->SetBody(fixed);
    EXPECT_EQ(ProposedInNextStep(), 0);
}

TEST_F(SelectiveSweepRestTest, GeometriesOutliveTheirSimulatorOrComeBackToIt)
{
    // Removed and added again: the geometry is read again from where it is now.
    sim->RemoveGeom(b);
    EXPECT_EQ(ProposedInNextStep(), 0);
    b->GetBody()->SetPosition(Vector2(100, 132));
    sim->AddGeom(b);
    EXPECT_EQ(ProposedInNextStep(), 1);
    b->SetCollisionGroup(4);
    a->SetCollisionGroup(4);
    EXPECT_EQ(ProposedInNextStep(), 0);

    // The simulator (and its broad phase) goes; the geometries stay usable.
    sim.reset();
    a->SetCollisionGroup(0);
    b->GetAABB().SetMin(Vector2(0, 0));
    EXPECT_EQ(a->GetCollisionGroup(), 0);
}

TEST_F(SelectiveSweepRestTest, GeometriesAddedOrRemovedAtRestArePairedOrForgotten)
{
    auto c = test::AddBox(*sim, Vector2(100, 132));  // edge to edge with a, below it
    EXPECT_EQ(ProposedInNextStep(), 2);
    sim->RemoveGeom(c);
    EXPECT_EQ(ProposedInNextStep(), 1);
    sim->RemoveGeom(b);
    EXPECT_EQ(ProposedInNextStep(), 0);
}

}  // namespace
}  // namespace velmoor

namespace velmoor {
namespace {

// Open intervals are kept in groups by filtering signature; candidates must still come in the
// order their intervals opened, whatever the groups' own order.
TEST(SelectiveSweepOrderTest, CandidatesFromSeveralGroupsComeInOpeningOrder)
{
    InitializeEngine();
    auto sim = TPhysicsSimulator::Create(Vector2(0, 0));
    // Same x for all three, so the sweep runs along y (the pair counts tie), where X opens first,
    // then Y, then Z. Y is added first, so its signature is the first group.
    auto y = test::AddBox(*sim, Vector2(100, 110));
    auto x = test::AddBox(*sim, Vector2(100, 100));
    auto z = test::AddBox(*sim, Vector2(100, 120));
    y->SetCollisionCategory(CollisionCategories::Cat1);
    x->SetCollisionCategory(CollisionCategories::Cat2);
    z->SetCollisionCategory(CollisionCategories::Cat3);
    sim->Update(0.01f);

    // Y's begin meets X; Z's begin meets X (opened first) and then Y.
    const auto& arbiters = sim->GetArbiterList();
    ASSERT_EQ(arbiters.Count(), 3);
    auto pair = [&](int i) { return std::make_pair(arbiters[i].GetGeomA(), arbiters[i].GetGeomB()); };
    EXPECT_EQ(pair(0), std::make_pair(y.get(), x.get()));
    EXPECT_EQ(pair(1), std::make_pair(x.get(), z.get()));
    EXPECT_EQ(pair(2), std::make_pair(y.get(), z.get()));
}

}  // namespace
}  // namespace velmoor

namespace velmoor {
namespace {

// More filtering signatures than the sweep keeps groups for: every pair is still found.
TEST(SelectiveSweepOrderTest, ManySignaturesStillFindEveryPair)
{
    InitializeEngine();
    auto sim = TPhysicsSimulator::Create(Vector2(0, 0));
    const int count = 12;
    for (int i = 0; i < count; ++i) {
        // Twelve boxes piled on one spot, each in a category of its own, all wanting everything.
        auto box = test::AddBox(*sim, Vector2(100.0f + static_cast<float>(i), 100.0f + static_cast<float>(i)));
        box->SetCollisionCategory(1 << i);
    }
    sim->Update(0.01f);
    EXPECT_EQ(sim->GetArbiterList().Count(), count * (count - 1) / 2);
}

}  // namespace
}  // namespace velmoor
