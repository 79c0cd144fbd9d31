// Whole-world behaviour: resting, stacking, bouncing, and the step's allocation and bit-for-bit
// reproducibility guarantees.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "support/HeapCounter.h"
#include "../support/Scenes.h"
#include "engine/math/MathHelper.h"
#include "engine/simulator/EngineStartup.h"

namespace velmoor {
namespace {

using test::AddBox;
using test::AddFloor;
using test::Step;

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override { InitializeEngine(); }
};

TEST_F(SceneTest, BoxDroppedOnFloorComesToRestAndStays)
{
    auto sim = TPhysicsSimulator::Create(Vector2(0, 100));
    AddFloor(*sim);
    auto box = AddBox(*sim, Vector2(512, 600));
    auto body = box->GetBody();

    Step(*sim, 300);  // 3 s to fall 36 px and settle
    int maxContacts = 0;
    for (int i = 0; i < 20; ++i) {
        sim->Update(0.01f);
        if (sim->GetArbiterList().Count() == 1) {
            maxContacts = std::max(maxContacts, sim->GetArbiterList()[0].GetContactCount());
        }
    }
    EXPECT_GE(maxContacts, 1);
    EXPECT_LE(maxContacts, 4);
    const Vector2 rest = body->GetPosition();
    EXPECT_NEAR(rest.Y, 668 - 16, 1.0f);  // resting on the floor's top edge

    // Resting contact flickers on and off by hundredths of a pixel; the box itself stays put.
    for (int i = 0; i < 500; ++i) {  // 5 s more
        sim->Update(0.01f);
        ASSERT_LE(Vector2::Distance(body->GetPosition(), rest), 1.0f) << "step " << i;
        ASSERT_LE(sim->GetArbiterList().Count(), 1);
        if (sim->GetArbiterList().Count() == 1) {
            ASSERT_LE(sim->GetArbiterList()[0].GetContactCount(), 4);
        }
    }
}

TEST_F(SceneTest, PyramidSettlesAndStillStandsAfterTwentySeconds)
{
    auto scene = test::MakePyramidScene();
    Step(*scene.sim, 2000);

    // The rows close their 32/3 px gaps as they settle, which nudges blocks sideways by a few
    // pixels; none slides off or turns over.
    for (size_t i = 0; i < scene.blocks.size(); ++i) {
        const TBody& block = *scene.blocks[i];
        EXPECT_NEAR(block.GetPosition().X, scene.startPositions[i].X, 8.0f) << "block " << i;
        EXPECT_NEAR(std::remainder(block.GetTotalRotation(), MathHelper::PiOver2), 0.0f, 0.05f) << "block " << i;
    }
    // Sixteen rows of 32 px blocks on a floor whose top is at y = 668: the top block's centre
    // sits 15.5 block heights above it (the gaps close as the rows settle onto each other).
    const Vector2 top = scene.blocks.back()->GetPosition();
    EXPECT_NEAR(top.Y, 668 - 15.5f * 32, 2.0f);
    EXPECT_LT(std::fabs(scene.blocks.back()->GetLinearVelocity().Y), 1.0f);
}

struct BounceCase {
    float restitution;
    float expectedSeparationSpeed;
};

class HeadOnDiscs : public SceneTest, public ::testing::WithParamInterface<BounceCase> {};

TEST_P(HeadOnDiscs, LeaveWithRestitutionTimesApproachSpeed)
{
    const BounceCase c = GetParam();
    auto sim = TPhysicsSimulator::Create(Vector2(0, 0));
    std::shared_ptr<TBody> bodies[2];
    for (int i = 0; i < 2; ++i) {
        bodies[i] = TBodyFactory::CreateCircleBody(sim.get(), 20, 1);
        bodies[i]->SetLinearDragCoefficient(0);
        auto geom = TGeomFactory::CreateCircleGeom(sim.get(), bodies[i], 20, 32, std::nullopt, 0, -1);
        geom->SetRestitutionCoefficient(c.restitution);
        bodies[i]->SetPosition(Vector2(i == 0 ? 400.0f : 500.0f, 300.0f));
        bodies[i]->SetLinearVelocity(Vector2(i == 0 ? 50.0f : -50.0f, 0.0f));
    }
    Step(*sim, 200);  // they meet after about 0.6 s

    const float separation = bodies[1]->GetLinearVelocity().X - bodies[0]->GetLinearVelocity().X;
    EXPECT_NEAR(separation, c.expectedSeparationSpeed, 100.0f * 0.05f);
    EXPECT_NEAR(bodies[0]->GetLinearVelocity().X + bodies[1]->GetLinearVelocity().X, 0.0f, 0.01f);  // momentum
}

INSTANTIATE_TEST_SUITE_P(Restitution, HeadOnDiscs,
                         ::testing::Values(BounceCase{1.0f, 100.0f}, BounceCase{0.0f, 0.0f}));

TEST_F(SceneTest, StepAllocatesNothingOnceWarm)
{
    auto scene = test::MakePyramidScene();
    auto sim = scene.sim;
    // A falling box and two colliding discs join the resting pyramid.
    AddBox(*sim, Vector2(100, 300));
    for (int i = 0; i < 2; ++i) {
        auto body = TBodyFactory::CreateCircleBody(sim.get(), 10, 1);
        TGeomFactory::CreateCircleGeom(sim.get(), body, 10, 12, std::nullopt, 0, -1);
        body->SetPosition(Vector2(900.0f + 40.0f * i, 200.0f));
        body->SetLinearVelocity(Vector2(i == 0 ? 60.0f : -60.0f, 0.0f));
    }
    sim->EnableDiagnostics = 1;
    Step(*sim, 500);  // the pools and lists grow to their working size while the pyramid settles

    const long long before = velmoor::test::AllocationCount();
    Step(*sim, 100);
    EXPECT_EQ(velmoor::test::AllocationCount() - before, 0);
}

// Every position, rotation and velocity of the bodies of two worlds, as raw bits.
bool SameBits(const TPhysicsSimulator& a, const TPhysicsSimulator& b)
{
    if (a.GetBodyList().Count() != b.GetBodyList().Count()) return false;
    for (int i = 0; i < a.GetBodyList().Count(); ++i) {
        const TBody& x = *a.GetBodyList()[i];
        const TBody& y = *b.GetBodyList()[i];
        const float xs[] = {x.GetPosition().X, x.GetPosition().Y, x.GetRotation(), x.GetLinearVelocity().X, x.GetLinearVelocity().Y,
                            x.GetAngularVelocity()};
        const float ys[] = {y.GetPosition().X, y.GetPosition().Y, y.GetRotation(), y.GetLinearVelocity().X, y.GetLinearVelocity().Y,
                            y.GetAngularVelocity()};
        if (std::memcmp(xs, ys, sizeof xs) != 0 || x.GetRevolutions() != y.GetRevolutions()) return false;
    }
    return true;
}

TEST_F(SceneTest, TwoIdenticalWorldsStayBitIdentical)
{
    auto build = [] {
        auto scene = test::MakePyramidScene();
        auto box = AddBox(*scene.sim, Vector2(150, 200));
        box->GetBody()->SetLinearVelocity(Vector2(80, 0));
        box->GetBody()->SetAngularVelocity(2);
        return scene;
    };
    auto first = build();
    auto second = build();
    Step(*first.sim, 1000);
    Step(*second.sim, 1000);
    EXPECT_TRUE(SameBits(*first.sim, *second.sim));
    // The worlds really moved: the box slid into the pyramid.
    EXPECT_GT(first.sim->GetArbiterList().Count(), 100);
}

TEST_F(SceneTest, DroppingAWorldLeaksNothingAndFreesItsObjects)
{
    std::weak_ptr<TBody> body;
    std::weak_ptr<TGeom> geom;
    {
        auto sim = TPhysicsSimulator::Create(Vector2(0, 100));
        AddFloor(*sim);
        auto box = AddBox(*sim, Vector2(512, 640));
        body = box->GetBody();
        geom = box;
        Step(*sim, 50);
    }
    EXPECT_TRUE(body.expired());
    EXPECT_TRUE(geom.expired());
}

}  // namespace
}  // namespace velmoor
