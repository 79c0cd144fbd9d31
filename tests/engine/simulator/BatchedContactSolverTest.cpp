// The batched contact solver: the worlds that matter behave as with the sequential solver
// (a pyramid stands, a box rests, friction holds, a ball bounces), its colouring keeps every
// colour free of shared moving bodies, and a step stays reproducible and allocation-free.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>

#include "../support/Scenes.h"
#include "../support/TestObjects.h"
#include "engine/collision/internal/TBatchedContactSolver.h"
#include "engine/math/MathHelper.h"
#include "engine/simulator/EngineStartup.h"
#include "support/HeapCounter.h"

namespace velmoor {
namespace {

using test::AddBox;
using test::AddFloor;
using test::Step;

constexpr TContactSolverKind kBothSolvers[] = {TContactSolverKind::Sequential, TContactSolverKind::Batched};

class BatchedContactSolverTest : public ::testing::Test {
protected:
    void SetUp() override { InitializeEngine(); }
};

TEST_F(BatchedContactSolverTest, IsChosenPerSimulatorAndRefusesAnUnknownKind)
{
    auto sim = TPhysicsSimulator::Create(Vector2(0, 100));
    EXPECT_EQ(sim->GetContactSolver(), TContactSolverKind::Sequential);
    sim->SetContactSolver(TContactSolverKind::Batched);
    EXPECT_EQ(sim->GetContactSolver(), TContactSolverKind::Batched);
    test::ExpectEngineError([&] { sim->SetContactSolver(static_cast<TContactSolverKind>(7)); },
                            "TPhysicsSimulator::SetContactSolver: unknown contact solver (got 7)");
    EXPECT_EQ(sim->GetContactSolver(), TContactSolverKind::Batched);

    const struct {
        const char* name;
        std::optional<TContactSolverKind> kind;
    } names[] = {{"sequential", TContactSolverKind::Sequential}, {"batched", TContactSolverKind::Batched},
                 {"Batched", std::nullopt}, {"", std::nullopt}};
    for (const auto& c : names) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ContactSolverFromName(c.name), c.kind);
        if (c.kind) {
            EXPECT_STREQ(ContactSolverName(*c.kind), c.name);
        }
    }
}

// The pyramid's check of SceneTest, over 5,000 steps: every block upright and in its column
// (the rows creep apart by up to about 13 px in that time with the sequential solver, 7 with
// the batched one; the columns are 42.7 px apart), the top block where sixteen settled rows put
// it, still above its start and at rest.
TEST_F(BatchedContactSolverTest, ThePyramidStandsForFiveThousandStepsWithEitherSolver)
{
    for (const TContactSolverKind kind : kBothSolvers) {
        SCOPED_TRACE(ContactSolverName(kind));
        auto scene = test::MakePyramidScene();
        scene.sim->SetContactSolver(kind);
        Step(*scene.sim, 5000);
        for (size_t i = 0; i < scene.blocks.size(); ++i) {
            const TBody& block = *scene.blocks[i];
            ASSERT_NEAR(block.GetPosition().X, scene.startPositions[i].X, 16.0f) << "block " << i;
            ASSERT_NEAR(std::remainder(block.GetTotalRotation(), MathHelper::PiOver2), 0.0f, 0.05f) << "block " << i;
        }
        const Vector2 top = scene.blocks.back()->GetPosition();
        EXPECT_NEAR(top.Y, 668 - 15.5f * 32, 2.0f);
        EXPECT_NEAR(top.X, scene.startPositions.back().X, 2.0f);
        EXPECT_LT(std::fabs(scene.blocks.back()->GetLinearVelocity().Y), 1.0f);
    }
}

// The deepest contact of the world (its most negative separation) over a number of steps.
float DeepestPenetration(TPhysicsSimulator& sim, int steps)
{
    float deepest = 0.0f;
    for (int i = 0; i < steps; ++i) {
        sim.Update(0.01f);
        for (const auto& arbiter : sim.GetArbiterList()) {
            for (const TContact* contact : arbiter->GetContactList()) {
                deepest = std::max(deepest, -contact->Seperation);
            }
        }
    }
    return deepest;
}

TEST_F(BatchedContactSolverTest, ARestingBoxSinksNoDeeperThanWithTheSequentialSolver)
{
    std::map<TContactSolverKind, float> penetration;
    for (const TContactSolverKind kind : kBothSolvers) {
        auto sim = TPhysicsSimulator::Create(Vector2(0, 100));
        sim->SetContactSolver(kind);
        AddFloor(*sim);
        auto box = AddBox(*sim, Vector2(512, 600));
        Step(*sim, 300);  // fallen and settled
        penetration[kind] = DeepestPenetration(*sim, 300);
        EXPECT_NEAR(box->GetBody()->GetPosition().Y, 668 - 16, 1.0f) << ContactSolverName(kind);
    }
    EXPECT_GT(penetration[TContactSolverKind::Sequential], 0.0f);
    EXPECT_LE(penetration[TContactSolverKind::Batched], 1.2f * penetration[TContactSolverKind::Sequential]);
}

// A box on a static slope of 20 degrees, both with friction 0.6 (tan 20 degrees is 0.36): how
// far it slides in five seconds.
float SlideOnSlope(TContactSolverKind kind, float friction)
{
    auto sim = TPhysicsSimulator::Create(Vector2(0, 100));
    sim->SetContactSolver(kind);
    const float angle = MathHelper::ToRadians(20.0f);
    auto slope = TBodyFactory::CreateRectangleBody(sim.get(), 800, 40, 1);
    slope->SetStatic(1);
    auto slopeGeom = TGeomFactory::CreateRectangleGeom(sim.get(), slope, 800, 40, std::nullopt, 0, -1);
    slopeGeom->SetFrictionCoefficient(friction);
    slope->SetPosition(Vector2(512, 500));
    slope->SetRotation(angle);
    // The box sits on the slope's upper face, turned with it, a pixel above.
    const Vector2 up(std::sin(angle), -std::cos(angle));
    auto box = AddBox(*sim, Vector2(512 + up.X * 37, 500 + up.Y * 37), 32, friction);
    box->GetBody()->SetRotation(angle);
    Step(*sim, 100);
    const Vector2 start = box->GetBody()->GetPosition();
    Step(*sim, 500);
    return Vector2::Distance(box->GetBody()->GetPosition(), start);
}

TEST_F(BatchedContactSolverTest, FrictionHoldsABoxOnASlopeThatHoldsItSequentially)
{
    ASSERT_LT(SlideOnSlope(TContactSolverKind::Sequential, 0.6f), 1.0f);
    EXPECT_LT(SlideOnSlope(TContactSolverKind::Batched, 0.6f), 1.0f);
    // Without enough friction it slides with either solver: the slope does tilt it.
    for (const TContactSolverKind kind : kBothSolvers) {
        EXPECT_GT(SlideOnSlope(kind, 0.1f), 50.0f) << ContactSolverName(kind);
    }
}

// A ball of restitution 1 dropped on a floor of restitution 1: the top of its first bounce.
float BounceHeight(TContactSolverKind kind)
{
    auto sim = TPhysicsSimulator::Create(Vector2(0, 100));
    sim->SetContactSolver(kind);
    AddFloor(*sim)->SetRestitutionCoefficient(1.0f);
    auto ball = TBodyFactory::CreateCircleBody(sim.get(), 16, 1);
    ball->SetLinearDragCoefficient(0);
    auto geom = TGeomFactory::CreateCircleGeom(sim.get(), ball, 16, 32, std::nullopt, 0, -1);
    geom->SetRestitutionCoefficient(1.0f);
    ball->SetPosition(Vector2(512, 400));
    bool bounced = false;
    float top = 1e9f;
    for (int i = 0; i < 1000; ++i) {
        sim->Update(0.01f);
        const float vy = ball->GetLinearVelocity().Y;
        if (!bounced) {
            bounced = vy < 0.0f;
            continue;
        }
        top = std::min(top, ball->GetPosition().Y);
        if (vy > 0.0f) {
            break;  // past the top
        }
    }
    return 668.0f - top;  // above the floor
}

TEST_F(BatchedContactSolverTest, RestitutionBouncesABallAsHighAsTheSequentialSolver)
{
    const float sequential = BounceHeight(TContactSolverKind::Sequential);
    ASSERT_GT(sequential, 150.0f);  // dropped from 268 px above the floor (252 to its lowest point)
    EXPECT_NEAR(BounceHeight(TContactSolverKind::Batched), sequential, 0.02f * sequential);
}

// A floor, a plank on it and 30 boxes on the plank: more pairs on one moving body than there
// are colours.
struct PlankScene {
    std::shared_ptr<TPhysicsSimulator> sim;
    std::shared_ptr<TBody> plank;
    std::vector<std::shared_ptr<TGeom>> boxes;
};

PlankScene MakePlankScene()
{
    PlankScene scene;
    scene.sim = TPhysicsSimulator::Create(Vector2(0, 100));
    scene.sim->SetContactSolver(TContactSolverKind::Batched);
    AddFloor(*scene.sim);
    scene.plank = TBodyFactory::CreateRectangleBody(scene.sim.get(), 1000, 10, 50);
    TGeomFactory::CreateRectangleGeom(scene.sim.get(), scene.plank, 1000, 10, std::nullopt, 0, -1);
    scene.plank->SetPosition(Vector2(512, 668 - 5));
    for (int i = 0; i < 30; ++i) {
        scene.boxes.push_back(AddBox(*scene.sim, Vector2(30.0f + 32.0f * static_cast<float>(i), 668 - 10 - 12), 24));
    }
    return scene;
}

// The solver run by hand on a world's arbiters after some steps, as the simulator runs it.
TEST_F(BatchedContactSolverTest, NoColourTouchesAMovingBodyTwiceAndWhatFindsNoColourIsSolvedLast)
{
    auto pyramid = test::MakePyramidScene();
    auto planks = MakePlankScene();
    const struct {
        const char* world;
        TPhysicsSimulator& sim;
        const TBody* crowded;  // the body with more pairs than colours, if any
    } cases[] = {{"pyramid", *pyramid.sim, nullptr}, {"plank", *planks.sim, planks.plank.get()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.world);
        Step(c.sim, 200);
        TBatchedContactSolver solver;
        solver.PreStep(c.sim.GetArbiterList(), 100.0f, 0.05f, 0.4f);
        std::map<int, std::set<const TBody*>> moving;
        std::map<int, int> pairs;
        int crowdedPairs = 0, lastColour = 0;
        solver.VisitPairs([&](int colour, const TBody* a, const TBody* b) {
            EXPECT_GE(colour, lastColour);  // colour after colour, the overflow last
            lastColour = colour;
            pairs[colour] += 1;
            crowdedPairs += c.crowded != nullptr && (a == c.crowded || b == c.crowded) ? 1 : 0;
            if (colour == TBatchedContactSolver::kColours) {
                EXPECT_TRUE(a == c.crowded || b == c.crowded);
                return;
            }
            for (const TBody* body : {a, b}) {
                if (!body->IsStatic()) {
                    EXPECT_TRUE(moving[colour].insert(body).second) << "colour " << colour;
                }
            }
        });
        const int colours = solver.GetColourCount();
        const int overflow = solver.GetOverflowPairCount();
        solver.Finish(false);
        EXPECT_EQ(solver.GetColourCount(), 0);  // nothing is kept between steps
        if (c.crowded == nullptr) {
            // The floor is static: the bottom blocks' pairs with it can share one colour.
            EXPECT_GE(pairs[0], 16);
            EXPECT_EQ(overflow, 0);
            EXPECT_EQ(pairs.count(TBatchedContactSolver::kColours), 0u);
        } else {
            // The plank's pairs take every colour, one each; the rest are the overflow.
            EXPECT_GE(crowdedPairs, 28);
            EXPECT_EQ(colours, TBatchedContactSolver::kColours);
            EXPECT_EQ(pairs[TBatchedContactSolver::kColours], crowdedPairs - TBatchedContactSolver::kColours);
            EXPECT_EQ(overflow, crowdedPairs - TBatchedContactSolver::kColours);
        }
    }
}

TEST_F(BatchedContactSolverTest, ABodyWithMorePairsThanColoursStillHoldsWhatRestsOnIt)
{
    auto scene = MakePlankScene();
    Step(*scene.sim, 500);
    EXPECT_NEAR(scene.plank->GetPosition().Y, 668 - 5, 1.0f);
    for (const auto& box : scene.boxes) {
        EXPECT_NEAR(box->GetBody()->GetPosition().Y, 668 - 10 - 12, 1.0f);
        EXPECT_LT(box->GetBody()->GetLinearVelocity().Length(), 1.0f);
    }
}

bool SameBits(const TPhysicsSimulator& a, const TPhysicsSimulator& b)
{
    if (a.GetBodyList().Count() != b.GetBodyList().Count()) return false;
    for (int i = 0; i < a.GetBodyList().Count(); ++i) {
        const TBody& x = *a.GetBodyList()[i];
        const TBody& y = *b.GetBodyList()[i];
        const float xs[] = {x.GetPosition().X, x.GetPosition().Y, x.GetRotation(), x.GetLinearVelocity().X,
                            x.GetLinearVelocity().Y, x.GetAngularVelocity()};
        const float ys[] = {y.GetPosition().X, y.GetPosition().Y, y.GetRotation(), y.GetLinearVelocity().X,
                            y.GetLinearVelocity().Y, y.GetAngularVelocity()};
        if (std::memcmp(xs, ys, sizeof xs) != 0) return false;
    }
    return true;
}

TEST_F(BatchedContactSolverTest, TwoIdenticalWorldsStayBitIdenticalAndAllocateNothingOnceWarm)
{
    auto build = [] {
        auto scene = test::MakePyramidScene();
        scene.sim->SetContactSolver(TContactSolverKind::Batched);
        auto box = AddBox(*scene.sim, Vector2(150, 200));
        box->GetBody()->SetLinearVelocity(Vector2(80, 0));
        box->GetBody()->SetAngularVelocity(2);
        return scene;
    };
    auto first = build();
    auto second = build();
    Step(*first.sim, 800);
    Step(*second.sim, 800);
    const long long before = test::AllocationCount();
    Step(*first.sim, 200);
    EXPECT_EQ(test::AllocationCount() - before, 0);
    Step(*second.sim, 200);
    EXPECT_TRUE(SameBits(*first.sim, *second.sim));
    EXPECT_GT(first.sim->GetArbiterList().Count(), 100);  // the box slid into the pyramid
}

// Groups of eight lanes take 256-bit registers where the processor has AVX, else two quads of
// four: the same operations lane by lane, so the same bits (on a processor without AVX both runs
// take the quads). Run by hand on two copies of a world, one pre-step and five iterations each.
TEST_F(BatchedContactSolverTest, TheWideAndTheQuadLanesGiveTheSameBits)
{
    const struct {
        const char* world;
        std::shared_ptr<TPhysicsSimulator> (*build)();
    } cases[] = {
        {"pyramid and a thrown box",
         [] {
             auto scene = test::MakePyramidScene();
             auto box = AddBox(*scene.sim, Vector2(150, 200));
             box->GetBody()->SetLinearVelocity(Vector2(80, 0));
             box->GetBody()->SetAngularVelocity(2);
             return scene.sim;
         }},
        {"plank with more pairs than colours", [] { return MakePlankScene().sim; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.world);
        const std::shared_ptr<TPhysicsSimulator> worlds[] = {c.build(), c.build()};
        for (int i = 0; i < 2; ++i) {
            worlds[i]->SetContactSolver(TContactSolverKind::Batched);
            Step(*worlds[i], 300);
            TBatchedContactSolver solver;
            solver.SetWideLanes(i == 0);
            solver.PreStep(worlds[i]->GetArbiterList(), 100.0f, 0.05f, 0.4f);
            for (int iteration = 0; iteration < 5; ++iteration) {
                solver.Iterate();
            }
            solver.Finish(true);
        }
        EXPECT_TRUE(SameBits(*worlds[0], *worlds[1]));
        const TArbiterList& wide = worlds[0]->GetArbiterList();
        const TArbiterList& quads = worlds[1]->GetArbiterList();
        ASSERT_EQ(wide.Count(), quads.Count());
        ASSERT_GT(wide.Count(), 20);
        for (int i = 0; i < wide.Count(); ++i) {
            ASSERT_EQ(wide[i].GetContactCount(), quads[i].GetContactCount());
            for (int j = 0; j < wide[i].GetContactCount(); ++j) {
                const TContact& x = wide[i].GetContactList()[j];
                const TContact& y = quads[i].GetContactList()[j];
                const float xs[] = {x.GetNormalImpulse(), x.GetTangentImpulse(), x.GetNormalImpulseBias(),
                                    x.GetMassNormal(), x.GetMassTangent(), x.GetBias(), x.GetBounceVelocity(),
                                    x.GetR1().X, x.GetR1().Y, x.GetR2().X, x.GetR2().Y};
                const float ys[] = {y.GetNormalImpulse(), y.GetTangentImpulse(), y.GetNormalImpulseBias(),
                                    y.GetMassNormal(), y.GetMassTangent(), y.GetBias(), y.GetBounceVelocity(),
                                    y.GetR1().X, y.GetR1().Y, y.GetR2().X, y.GetR2().Y};
                EXPECT_EQ(std::memcmp(xs, ys, sizeof xs), 0) << "arbiter " << i << ", contact " << j;
            }
        }
    }
}

TEST_F(BatchedContactSolverTest, SwitchingSolversBetweenStepsKeepsTheWorldSound)
{
    auto scene = test::MakePyramidScene();
    for (int round = 0; round < 10; ++round) {
        scene.sim->SetContactSolver(round % 2 == 0 ? TContactSolverKind::Batched : TContactSolverKind::Sequential);
        Step(*scene.sim, 100);
    }
    // A solver that left a body marked as its own would mix the other's arrays up.
    const Vector2 top = scene.blocks.back()->GetPosition();
    EXPECT_NEAR(top.Y, 668 - 15.5f * 32, 2.0f);
    for (size_t i = 0; i < scene.blocks.size(); ++i) {
        ASSERT_NEAR(scene.blocks[i]->GetPosition().X, scene.startPositions[i].X, 8.0f) << "block " << i;
    }
}

}  // namespace
}  // namespace velmoor
