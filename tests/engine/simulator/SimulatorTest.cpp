// The simulator's step: deferred additions and removals, the phases and their order, the solver
// iterations, diagnostics, the look-ups (GetBody by tag text, Collide by point) and the
// broad-phase switch.
#include "engine/simulator/TPhysicsSimulator.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/collision/TBruteForceCollider.h"
#include "engine/collision/TSelectiveSweepCollider.h"
#include "engine/collision/TSweepAndPruneCollider.h"
#include "engine/collision/internal/TArbiterPool.h"
#include "engine/collision/internal/TContactPool.h"
#include "engine/collision/internal/TWrapper.h"
#include "engine/dynamics/TBodyFactory.h"
#include "engine/dynamics/TGeomFactory.h"
#include "../support/TestObjects.h"

namespace velmoor {
namespace {

using test::CollisionRecorder;
using test::ExpectEngineError;
using test::TextTag;

// Stands in for a real joint: it touches no body and only counts calls, so a test can tell how
// often the simulator prepared it (PreStep) and how many solver passes it ran (Update).
class RecordingJoint : public TJoint {
public:
    void PreStep(float inverseDt) override
    {
        ++preSteps;
        // The simulator passes the reciprocal of the step, so a step of 0.02 arrives here as 50.
        lastInverseDt = inverseDt;
    }
    void Update() override
    {
        ++updates;
        // The hook runs in the middle of a solver pass, after the count has gone up, which lets a
        // test look at arbiters or change settings while a step is under way. Calling an empty
        // std::function throws, hence the check.
        if (hook) hook();
    }
    int preSteps = 0;
    int updates = 0;
    float lastInverseDt = 0;
    std::function<void()> hook;
};

// Keeps the count and the last step length, so a test can tell a controller that was skipped from
// one that ran, and see that dt reached it unchanged.
class RecordingController : public TController {
public:
    void Update(float dt) override
    {
        ++updates;
        lastDt = dt;
    }
    int updates = 0;
    float lastDt = 0;
};

// GoogleTest builds a new fixture for each test, so every test starts with its own empty
// simulator. Gravity is zero unless a test sets it, so a position that changes points to a contact
// or to a velocity the test gave.
class SimulatorTest : public ::testing::Test {
protected:
    // The factory already queues the body with the simulator, so callers need no sim->AddBody. The
    // body joins the body list at the next Update, not here.
    std::shared_ptr<TBody> AddBody(Vector2 position, float size = 20)
    {
        auto body = TBodyFactory::CreateRectangleBody(sim.get(), size, size, 1);
        body->SetPosition(position);
        return body;
    }
    // The body is placed before its geometry is made from it. Both are queued by their factories,
    // and the body stays reachable through GetBody() on the returned geometry.
    std::shared_ptr<TGeom> AddBox(Vector2 position, float size = 20)
    {
        auto body = AddBody(position, size);
        return TGeomFactory::CreateRectangleGeom(sim.get(), body, size, size, std::nullopt, 0, -1);
    }
    // A 40 x 40 box A at (100, 100) and a 20 x 20 box B whose left side is 1 pixel inside A.
    void AddOverlappingPair()
    {
        // A spans x from 80 to 120 and B from 119 to 139, which gives the 1 pixel of overlap.
        // Changing a size or a centre here changes whether the pair touches at all in the tests
        // that count arbiters.
        a = AddBox(Vector2(100, 100), 40);
        b = AddBox(Vector2(129, 100), 20);
    }

    // Declared before a and b, so it is destroyed after the fixture has let go of them.
    std::shared_ptr<TPhysicsSimulator> sim = TPhysicsSimulator::Create(Vector2(0, 0));
    std::shared_ptr<TGeom> a, b;
};

// A simulator, a geometry or a broad phase made without its Create would lack its pools, its
// vertices or its simulator and crash at the first step: there is no other way to make one.
static_assert(!std::is_default_constructible_v<TPhysicsSimulator>);
static_assert(!std::is_default_constructible_v<TGeom>);
static_assert(!std::is_default_constructible_v<TSelectiveSweepCollider>);
static_assert(!std::is_default_constructible_v<TSweepAndPruneCollider>);
static_assert(!std::is_default_constructible_v<TBruteForceCollider>);

TEST_F(SimulatorTest, AdditionsWaitForTheNextStepAndNeverDuplicate)
{
    // AddBody and the geometry factory each queue their object once. The explicit sim->AddBody and
    // sim->AddGeom below are therefore repeats, while the joint and the controller, made by hand,
    // must be added twice to repeat.
    auto body = AddBody(Vector2(0, 0));
    auto geom = TGeomFactory::CreateRectangleGeom(sim.get(), body, 20, 20, std::nullopt, 0, -1);
    auto joint = std::make_shared<RecordingJoint>();
    auto controller = std::make_shared<RecordingController>();
    sim->AddBody(body);  // a second time before the step
    sim->AddGeom(geom);
    sim->AddJoint(joint);
    sim->AddJoint(joint);
    sim->AddController(controller);
    sim->AddController(controller);
    EXPECT_EQ(sim->GetBodyList().Count(), 0);
    EXPECT_EQ(sim->GetGeomList().Count(), 0);
    EXPECT_EQ(sim->GetJointList().Count(), 0);
    EXPECT_EQ(sim->GetControllerList().Count(), 0);

    sim->Update(0.01f);
    EXPECT_EQ(sim->GetBodyList().Count(), 1);
    EXPECT_EQ(sim->GetGeomList().Count(), 1);
    EXPECT_EQ(sim->GetJointList().Count(), 1);
    EXPECT_EQ(sim->GetControllerList().Count(), 1);
    EXPECT_EQ(joint->preSteps, 1);
    EXPECT_EQ(controller->updates, 1);

    // Adding what is already in changes nothing.
    sim->AddBody(body);
    sim->AddGeom(geom);
    sim->AddJoint(joint);
    sim->AddController(controller);
    sim->Update(0.01f);
    EXPECT_EQ(sim->GetBodyList().Count(), 1);
    EXPECT_EQ(sim->GetGeomList().Count(), 1);
    EXPECT_EQ(sim->GetJointList().Count(), 1);
    EXPECT_EQ(sim->GetControllerList().Count(), 1);
    // The cast is to a reference, so it throws std::bad_cast if the default broad phase is of
    // another type. The wrapper count shows that the broad phase, which keeps its own record of
    // each geometry, did not register this one twice either.
    auto& sweep = dynamic_cast<TSelectiveSweepCollider&>(*sim->GetBroadPhaseCollider());
    EXPECT_EQ(sweep.GetWrappers().size(), 1u);
}

// A world built in one go queues more items than the pending lists search for repeats: the
// step still takes each in once, in the order first added, and leaves out what is already in.
TEST_F(SimulatorTest, ManyAdditionsAtOnceStillNeverDuplicate)
{
    // Joins in a step of its own, so it holds index 0 in both lists and box i of the later batch
    // is expected at index i + 1.
    auto settled = AddBox(Vector2(-100, -100));
    sim->Update(0.01f);
    std::vector<std::shared_ptr<TGeom>> boxes;
    for (int i = 0; i < 300; ++i) {
        // Twenty columns, 40 apart, for boxes 20 wide, so that no two touch and nothing is pushed
        // about. Box 45, for example, is in column 5 and row 2, at (200, 80).
        boxes.push_back(AddBox(Vector2(static_cast<float>(40 * (i % 20)), static_cast<float>(40 * (i / 20)))));
    }
    // Queues boxes 0, 7, 14 and so on up to 294 again, 43 repeats spread over the whole batch, so
    // that both early and late entries are tested for duplicates.
    for (int i = 0; i < 300; i += 7) {
        sim->AddGeom(boxes[static_cast<size_t>(i)]);
        sim->AddBody(boxes[static_cast<size_t>(i)]->GetBody());
    }
    sim->AddGeom(settled);
    sim->AddBody(settled->GetBody());
    sim->Update(0.01f);

    // Asserts rather than expects, because the loop below indexes up to 300 in both lists: one
    // settled box and 300 new ones.
    ASSERT_EQ(sim->GetGeomList().Count(), 301);
    ASSERT_EQ(sim->GetBodyList().Count(), 301);
    EXPECT_EQ(sim->GetGeomList()[0], settled);
    for (int i = 0; i < 300; ++i) {
        EXPECT_EQ(sim->GetGeomList()[i + 1], boxes[static_cast<size_t>(i)]);
        EXPECT_EQ(sim->GetBodyList()[i + 1], boxes[static_cast<size_t>(i)]->GetBody());
    }
    auto& sweep = dynamic_cast<TSelectiveSweepCollider&>(*sim->GetBroadPhaseCollider());
    EXPECT_EQ(sweep.GetWrappers().size(), 301u);
}

TEST_F(SimulatorTest, ObjectsAddedAndRemovedBeforeTheFirstStepAreNeverSimulated)
{
    // With gravity on, a body that took part in even one step would gain speed downwards. The
    // unchanged position and velocity below thus prove that this one was left out.
    sim->SetGravity(Vector2(0, 100));
    auto body = AddBody(Vector2(50, 50));
    body->SetLinearVelocity(Vector2(10, 0));
    auto geom = TGeomFactory::CreateRectangleGeom(sim.get(), body, 20, 20, std::nullopt, 0, -1);
    auto joint = std::make_shared<RecordingJoint>();
    auto controller = std::make_shared<RecordingController>();
    sim->AddJoint(joint);
    sim->AddController(controller);
    // Spans x from 45 to 65 against 40 to 60 for the geometry, so an arbiter would appear if the
    // removed geometry were ever tested for collision.
    auto other = AddBox(Vector2(55, 50));  // overlaps the geometry
    // Each removal is asked for while the matching addition is still pending, so both requests
    // meet in the same first step and the removal has to win.
    sim->RemoveBody(body);
    sim->RemoveGeom(geom);
    sim->RemoveJoint(joint);
    sim->RemoveController(controller);

    for (int i = 0; i < 10; ++i) {
        sim->Update(0.01f);
    }
    EXPECT_FALSE(sim->GetBodyList().Contains(body));
    EXPECT_FALSE(sim->GetGeomList().Contains(geom));
    EXPECT_EQ(sim->GetJointList().Count(), 0);
    EXPECT_EQ(sim->GetControllerList().Count(), 0);
    EXPECT_EQ(body->GetPosition(), Vector2(50, 50));
    EXPECT_EQ(body->GetLinearVelocity(), Vector2(10, 0));
    EXPECT_EQ(geom->isRemoved, 1);
    EXPECT_EQ(joint->preSteps, 0);
    EXPECT_EQ(controller->updates, 0);
    EXPECT_EQ(sim->GetArbiterList().Count(), 0);
    auto& sweep = dynamic_cast<TSelectiveSweepCollider&>(*sim->GetBroadPhaseCollider());
    // Must stop the test on failure, since the next line reads the first wrapper.
    ASSERT_EQ(sweep.GetWrappers().size(), 1u);
    EXPECT_EQ(sweep.GetWrappers()[0].geom, other);
    EXPECT_GT(other->GetBody()->GetPosition().Y, 50);  // the rest of the world did step
}

TEST_F(SimulatorTest, RemovingAGeometryDropsItsArbitersAndListenersButNotItsBody)
{
    AddOverlappingPair();
    auto listenerA = std::make_shared<CollisionRecorder>();
    auto listenerB = std::make_shared<CollisionRecorder>();
    a->AddCollisionEventListener(listenerA);
    b->AddCollisionEventListener(listenerB);
    sim->Update(0.01f);
    // Makes sure there is an arbiter with contacts to drop. Without it the zero count after the
    // removal would prove nothing.
    ASSERT_EQ(sim->GetArbiterList().Count(), 1);
    ASSERT_GT(sim->GetArbiterList()[0].GetContactCount(), 0);

    sim->RemoveGeom(b);
    EXPECT_EQ(sim->GetGeomList().Count(), 2);  // still there until the next step
    sim->Update(0.01f);
    EXPECT_EQ(sim->GetGeomList().Count(), 1);
    EXPECT_EQ(b->isRemoved, 1);
    EXPECT_TRUE(b->GetCollisionEventListenerCount() == 0);
    EXPECT_EQ(sim->GetArbiterList().Count(), 0);
    EXPECT_EQ(listenerA->Exits(), 0);  // dropped, not released: no exit event
    EXPECT_EQ(listenerB->events.size(), 1u);
    // The arbiter and its contacts went back to their pools.
    EXPECT_EQ(sim->GetArbiterPool().IdleCount(), 10);
    // 10 arbiters and 100 contacts are the idle counts of a newly created simulator, so nothing
    // taken by the pair is still held.
    EXPECT_EQ(sim->GetContactPool().IdleCount(), 100);

    // The removed geometry still follows its body, which is still simulated.
    b->GetBody()->SetPosition(Vector2(300, 300));
    // Removing a geometry leaves its link to the body in place. Removing the body is what cuts
    // that link, as the test of RemoveBody below shows.
    EXPECT_EQ(b->GetPosition(), Vector2(300, 300));

    // It can come back, and then collides again.
    b->GetBody()->SetPosition(Vector2(129, 100));
    sim->AddGeom(b);
    sim->Update(0.01f);
    EXPECT_EQ(b->isRemoved, 0);
    EXPECT_EQ(sim->GetArbiterList().Count(), 1);
}

TEST_F(SimulatorTest, GeometryRemovedFromACollisionCallbackLeavesAtTheNextStep)
{
    AddOverlappingPair();
    auto listenerA = std::make_shared<CollisionRecorder>();
    auto listenerB = std::make_shared<CollisionRecorder>();
    // The collision is recorded before the hook is called, so the count is already 1 at the first
    // one. The condition keeps the hook from asking for the removal again on a later collision or
    // on an exit.
    listenerA->hook = [&](TCollisionEventArgs& args) {
        if (args.isExiting == 0 && listenerA->Collisions() == 1) sim->RemoveGeom(b);
    };
    a->AddCollisionEventListener(listenerA);
    b->AddCollisionEventListener(listenerB);

    sim->Update(0.01f);
    // It took part in the rest of the step: B's listener heard, and the pair was pushed apart.
    EXPECT_EQ(listenerB->Collisions(), 1);
    EXPECT_TRUE(sim->GetGeomList().Contains(b));
    EXPECT_EQ(sim->GetArbiterList().Count(), 1);
    EXPECT_GT(b->GetBody()->GetPosition().X, 129);

    // The removal is carried out before the narrow phase of this step, so neither listener hears
    // of the pair again: the collision counts stay at 1 and no exit is reported.
    sim->Update(0.01f);
    EXPECT_FALSE(sim->GetGeomList().Contains(b));
    EXPECT_EQ(sim->GetArbiterList().Count(), 0);
    EXPECT_EQ(listenerA->Collisions(), 1);
    EXPECT_EQ(listenerA->Exits(), 0);
    EXPECT_EQ(listenerB->events.size(), 1u);
}

TEST_F(SimulatorTest, RemovingABodyStopsItsGeometriesFollowingItButLeavesThemColliding)
{
    sim->SetGravity(Vector2(0, 100));
    auto geom = AddBox(Vector2(100, 100));
    auto body = geom->GetBody();
    sim->Update(0.01f);
    sim->RemoveBody(body);
    sim->Update(0.01f);
    EXPECT_FALSE(sim->GetBodyList().Contains(body));
    EXPECT_TRUE(sim->GetGeomList().Contains(geom));
    // The geometry follows its body through this handler. Once it is empty, SetPosition on the
    // body no longer reaches the geometry.
    EXPECT_EQ(body->updateHandler.Count(), 0);
    const Vector2 geomPosition = geom->GetPosition();
    body->SetPosition(Vector2(500, 500));
    EXPECT_EQ(geom->GetPosition(), geomPosition);
    // Another box dropped onto the left-behind geometry still hits it.
    AddBox(Vector2(100, 85));
    // The new box spans y from 75 to 95 and the one left behind starts at about 90, so they
    // overlap by some 5 pixels. The arbiter can only come from a geometry that still collides
    // without its body being simulated.
    sim->Update(0.01f);
    EXPECT_EQ(sim->GetArbiterList().Count(), 1);
}

TEST_F(SimulatorTest, UpdateWithZeroDoesNothingAtAll)
{
    sim->SetGravity(Vector2(0, 100));
    auto moving = AddBody(Vector2(0, 0));
    sim->Update(0.01f);
    moving->SetLinearVelocity(Vector2(10, 0));
    const Vector2 position = moving->GetPosition();
    // Left waiting on purpose: it shows that a zero step does not even take in pending additions.
    auto pending = AddBody(Vector2(0, 0));
    // Switched on so that the -1 values below mean the step returned before any timing, and not
    // that timing was off.
    sim->EnableDiagnostics = 1;

    sim->Update(0);
    EXPECT_EQ(moving->GetPosition(), position);
    EXPECT_EQ(moving->GetLinearVelocity(), Vector2(10, 0));
    EXPECT_FALSE(sim->GetBodyList().Contains(pending));
    EXPECT_EQ(sim->UpdateTime, -1);
    EXPECT_EQ(sim->CleanUptime, -1);

    // Any other value steps, a negative one too.
    sim->Update(-0.01f);
    EXPECT_TRUE(sim->GetBodyList().Contains(pending));
    // Velocity 10 over -0.01 moves the body back by about 0.1, so time really runs backwards and
    // the sign is not dropped.
    EXPECT_LT(moving->GetPosition().X, position.X);
    EXPECT_GE(sim->UpdateTime, 0);
}

TEST_F(SimulatorTest, StepAppliesQueuedImpulseThenWeightThenMoves)
{
    sim->SetGravity(Vector2(0, 100));
    auto heavy = TBodyFactory::CreateBody(sim.get(), 2, 1);
    auto floating = TBodyFactory::CreateBody(sim.get(), 1, 1);
    floating->SetIgnoreGravity(1);
    auto fixed = TBodyFactory::CreateBody(sim.get(), 1, 1);
    fixed->SetStatic(1);
    // Without drag the results come out as round numbers. Together with a step of 0.5, which a
    // float holds exactly, that allows exact comparison.
    heavy->SetLinearDragCoefficient(0);
    heavy->ApplyImpulse(Vector2(4, 0));
    fixed->ApplyImpulse(Vector2(4, 0));

    sim->Update(0.5f);
    // Impulse 4 on mass 2, then the weight 2 * 100 for half a second; the new velocity moves it.
    EXPECT_EQ(heavy->GetLinearVelocity(), Vector2(2, 50));
    // The position uses the velocity just computed: 2 * 0.5 = 1 and 50 * 0.5 = 25. Moving with the
    // velocity from before the step would have left the body at (0, 0).
    EXPECT_EQ(heavy->GetPosition(), Vector2(1, 25));
    EXPECT_EQ(heavy->GetForce(), Vector2(0, 0));  // cleared after the integration
    EXPECT_EQ(floating->GetLinearVelocity(), Vector2(0, 0));
    EXPECT_EQ(fixed->GetLinearVelocity(), Vector2(0, 0));
    EXPECT_EQ(fixed->GetPosition(), Vector2(0, 0));

    sim->Update(0.5f);
    EXPECT_EQ(heavy->GetLinearVelocity(), Vector2(2, 100));  // the impulse was used up
    // Again from the new velocity: x goes from 1 to 1 + 2 * 0.5 = 2, and y from 25 to 25 + 100 *
    // 0.5 = 75.
    EXPECT_EQ(heavy->GetPosition(), Vector2(2, 75));
}

TEST_F(SimulatorTest, DisabledBodyIsNeitherAcceleratedNorMoved)
{
    sim->SetGravity(Vector2(0, 100));
    auto disabled = AddBody(Vector2(10, 10));
    auto enabled = AddBody(Vector2(100, 10));
    disabled->SetEnabled(0);
    disabled->SetLinearVelocity(Vector2(5, 0));
    // Applied while the body is disabled, this stays queued through all twenty steps below and is
    // neither used nor thrown away.
    disabled->ApplyImpulse(Vector2(1, 0));
    for (int i = 0; i < 20; ++i) {
        sim->Update(0.01f);
    }
    EXPECT_EQ(disabled->GetPosition(), Vector2(10, 10));
    EXPECT_EQ(disabled->GetLinearVelocity(), Vector2(5, 0));
    EXPECT_GT(enabled->GetPosition().Y, 10);

    // Enabled again, it takes its queued impulse and moves on.
    disabled->SetEnabled(1);
    sim->Update(0.01f);
    // The kept velocity 5 plus impulse 1 on mass 1 gives 6. Only X is compared, as gravity now
    // acts on Y too.
    EXPECT_NEAR(disabled->GetLinearVelocity().X, 6, 1e-4f);
    EXPECT_GT(disabled->GetPosition().X, 10);
}

TEST_F(SimulatorTest, ZeroIterationsPreparesButRunsNoSolverPass)
{
    AddOverlappingPair();
    auto joint = std::make_shared<RecordingJoint>();
    sim->AddJoint(joint);
    sim->SetIterations(0);
    sim->Update(0.02f);

    EXPECT_EQ(joint->preSteps, 1);
    // 1 / 0.02 = 50.
    EXPECT_FLOAT_EQ(joint->lastInverseDt, 50);
    EXPECT_EQ(joint->updates, 0);
    ASSERT_EQ(sim->GetArbiterList().Count(), 1);
    const TContactList& contacts = sim->GetArbiterList()[0].GetContactList();
    ASSERT_GT(contacts.Count(), 0);
    EXPECT_GT(contacts[0].GetMassNormal(), 0.0f);         // prepared
    EXPECT_EQ(contacts[0].GetNormalImpulseBias(), 0.0f);  // never solved
    // The overlap is corrected by impulses from the solver passes. With no pass run the boxes keep
    // their exact positions, although contacts were found and prepared.
    EXPECT_EQ(a->GetBody()->GetPosition(), Vector2(100, 100));
    EXPECT_EQ(b->GetBody()->GetPosition(), Vector2(129, 100));

    sim->SetIterations(5);
    sim->Update(0.02f);
    // The count was 0 after the first step, so all five passes belong to this one.
    EXPECT_EQ(joint->updates, 5);
    EXPECT_GT(b->GetBody()->GetPosition().X, 129);
}

TEST_F(SimulatorTest, EveryPassRunsTheJointsBeforeTheArbitersAndTheCountIsReadOnce)
{
    AddOverlappingPair();
    auto joint = std::make_shared<RecordingJoint>();
    std::vector<float> impulseSeenByJoint;
    joint->hook = [&] {
        const TArbiterList& arbiters = sim->GetArbiterList();
        // -1 marks that there was no arbiter at all, which keeps that case apart from a real
        // arbiter whose bias impulse is still 0.
        const float bias = arbiters.Count() > 0 ? arbiters[0].GetContactList()[0].GetNormalImpulseBias() : -1;
        impulseSeenByJoint.push_back(bias);
        sim->SetIterations(2);  // takes effect at the next step
    };
    sim->AddJoint(joint);
    sim->Update(0.01f);
    // Five passes ran although the hook asked for 2 during the first, so the step read the count
    // before its passes began.
    ASSERT_EQ(impulseSeenByJoint.size(), 5u);
    EXPECT_EQ(impulseSeenByJoint[0], 0.0f);  // no arbiter pass has run yet: the bias impulse is fresh
    // By the second pass the arbiters have run once, so the joint now sees an impulse. If arbiters
    // ran before joints, the first reading would already be above zero.
    EXPECT_GT(impulseSeenByJoint[1], 0.0f);
    sim->Update(0.01f);
    // 5 passes from the first step and 2 from this one.
    EXPECT_EQ(joint->updates, 7);
}

TEST_F(SimulatorTest, ControllersRunWhileEnabledAndLeaveAtTheNextStep)
{
    auto controller = std::make_shared<RecordingController>();
    sim->AddController(controller);
    sim->Update(0.02f);
    EXPECT_EQ(controller->updates, 1);
    EXPECT_EQ(controller->lastDt, 0.02f);
    controller->SetEnabled(0);
    sim->Update(0.02f);
    EXPECT_EQ(controller->updates, 1);
    // Enabled again before the removal, so that the missing update below can only come from the
    // removal and not from the flag.
    controller->SetEnabled(1);
    sim->RemoveController(controller);
    sim->Update(0.02f);
    EXPECT_EQ(controller->updates, 1);
    EXPECT_EQ(sim->GetControllerList().Count(), 0);
}

TEST_F(SimulatorTest, DiagnosticsStayUnsetWhileOffAndKeepTheirLastValues)
{
    AddOverlappingPair();
    // Reads the simulator's fields afresh at each call, so results taken before and after a step
    // can be compared as whole vectors.
    auto fields = [&] {
        return std::vector<int32_t>{sim->UpdateTime,       sim->CleanUptime,          sim->BroadPhaseCollisionTime,
                                    sim->NarrowPhaseCollisionTime, sim->ApplyForcesTime, sim->ApplyImpulsesTime,
                                    sim->UpdatePositionsTime};
    };
    for (int i = 0; i < 5; ++i) {
        sim->Update(0.01f);
    }
    EXPECT_EQ(fields(), std::vector<int32_t>(7, -1));

    sim->EnableDiagnostics = 1;
    sim->Update(0.01f);
    for (int32_t value : fields()) {
        EXPECT_GE(value, 0);
    }

    sim->EnableDiagnostics = 0;
    // Made-up values that a step would overwrite if it wrote any timing. Finding them unchanged
    // shows that a step with diagnostics off writes nothing, not even a reset to -1.
    sim->UpdateTime = 777;
    sim->ApplyImpulsesTime = 555;
    const std::vector<int32_t> kept = fields();
    sim->Update(0.01f);
    EXPECT_EQ(fields(), kept);
}

TEST_F(SimulatorTest, DiagnosticsSwitchedOnInsideAStepMeasureOnlyTheLaterPhases)
{
    AddOverlappingPair();
    auto listener = std::make_shared<CollisionRecorder>();
    // Collision listeners are called in the narrow phase, so by then the clean-up and the broad
    // phase are over and their fields stay at -1.
    listener->hook = [&](TCollisionEventArgs&) { sim->EnableDiagnostics = 1; };
    a->AddCollisionEventListener(listener);
    sim->Update(0.01f);
    EXPECT_EQ(sim->CleanUptime, -1);
    EXPECT_EQ(sim->BroadPhaseCollisionTime, -1);
    // The flag came on while this phase was running, and the field is still written, so the flag
    // is looked at again when the phase ends. The test asks only that a value was stored, not how
    // large it is.
    EXPECT_NE(sim->NarrowPhaseCollisionTime, -1);
    EXPECT_GE(sim->ApplyForcesTime, 0);
    EXPECT_GE(sim->UpdatePositionsTime, 0);
    EXPECT_GE(sim->UpdateTime, 0);
}

TEST_F(SimulatorTest, GetBodyMatchesTheTagsTextAndPrefersTheFirstAdded)
{
    auto untagged = AddBody(Vector2(0, 0));
    auto crate = AddBody(Vector2(0, 0));
    crate->SetTag(std::make_shared<TextTag>("crate"));
    auto ball = AddBody(Vector2(0, 0));
    ball->SetTag(std::make_shared<TextTag>("ball"));
    auto secondCrate = AddBody(Vector2(0, 0));
    secondCrate->SetTag(std::make_shared<TextTag>("crate"));

    // The look-up goes through the body list alone, so pending bodies cannot be found.
    EXPECT_EQ(sim->GetBody(TextTag("crate")), nullptr);  // not in the body list yet
    sim->Update(0.01f);
    EXPECT_EQ(sim->GetBody(TextTag("crate")), crate);  // another object with the same text
    EXPECT_EQ(sim->GetBody(TextTag("ball")), ball);
    // The whole text has to match; a leading part of it is not enough.
    EXPECT_EQ(sim->GetBody(TextTag("crat")), nullptr);
    EXPECT_EQ(sim->GetBody(TextTag("")), nullptr);
    EXPECT_EQ(sim->GetBody(TObject()), nullptr);  // untagged bodies never match

    sim->RemoveBody(crate);
    sim->Update(0.01f);
    // With the first match gone, the next body in list order that carries the same text is
    // returned.
    EXPECT_EQ(sim->GetBody(TextTag("crate")), secondCrate);
}

TEST_F(SimulatorTest, CollidePicksTheEarlierGeometryInTheList)
{
    // The first box spans x from 80 to 120 and the second from 100 to 140. So 110 lies in both, 90
    // only in the first, 135 only in the second, and 80 exactly on the first one's left edge.
    auto first = AddBox(Vector2(100, 100), 40);
    auto second = AddBox(Vector2(120, 100), 40);
    EXPECT_EQ(sim->Collide(Vector2(110, 100)), nullptr);  // neither has joined yet
    // Without solver passes the overlapping boxes are not pushed apart, so the points tested below
    // keep their meaning.
    sim->SetIterations(0);
    sim->Update(0.01f);

    EXPECT_EQ(sim->Collide(Vector2(110, 100)), first);
    EXPECT_EQ(sim->Collide(Vector2(135, 100)), second);
    EXPECT_EQ(sim->Collide(Vector2(90, 100)), first);
    EXPECT_EQ(sim->Collide(Vector2(300, 300)), nullptr);
    EXPECT_EQ(sim->Collide(Vector2(80, 100)), nullptr);  // on the outline

    // Removed and added again, the first goes to the end of the list.
    sim->RemoveGeom(first);
    sim->Update(0.01f);
    sim->AddGeom(first);
    sim->Update(0.01f);
    EXPECT_EQ(sim->Collide(Vector2(110, 100)), second);
}

TEST_F(SimulatorTest, BroadPhaseCanBeReplacedOnlyWhileNoGeometryHasJoined)
{
    // The box sits in the pending list while the geometry list is still empty, and it is the
    // geometry list that the setter checks.
    AddBox(Vector2(0, 0));  // pending: does not count
    auto bruteForce = TBruteForceCollider::Create(sim.get());
    sim->SetBroadPhaseCollider(bruteForce);
    EXPECT_EQ(sim->GetBroadPhaseCollider(), bruteForce);
    sim->Update(0.01f);

    auto sweep = TSelectiveSweepCollider::Create(sim.get());
    ExpectEngineError([&] { sim->SetBroadPhaseCollider(sweep); },
                      "The Geomlist must be empty when setting the broad phase collider type");
    // A refused change leaves the earlier broad phase in place.
    EXPECT_EQ(sim->GetBroadPhaseCollider(), bruteForce);
}

TEST_F(SimulatorTest, ClearEmptiesTheMainListsButKeepsWhatIsPending)
{
    AddOverlappingPair();
    sim->AddJoint(std::make_shared<RecordingJoint>());
    sim->AddController(std::make_shared<RecordingController>());
    sim->Update(0.01f);
    ASSERT_EQ(sim->GetArbiterList().Count(), 1);
    // Queued after the step, so it is still pending when Clear runs.
    auto late = AddBody(Vector2(0, 0));

    sim->Clear();
    EXPECT_EQ(sim->GetArbiterList().Count(), 0);
    EXPECT_EQ(sim->GetGeomList().Count(), 0);
    EXPECT_EQ(sim->GetBodyList().Count(), 0);
    EXPECT_EQ(sim->GetJointList().Count(), 0);
    EXPECT_EQ(sim->GetControllerList().Count(), 0);
    // Clear gives the contacts back to the pool at once, without waiting for a step.
    EXPECT_EQ(sim->GetContactPool().IdleCount(), 100);

    sim->Update(0.01f);
    // Only the late body joins; those that were in the lists before Clear do not return.
    EXPECT_EQ(sim->GetBodyList().Count(), 1);
    EXPECT_TRUE(sim->GetBodyList().Contains(late));
    // With the geometry list empty the broad phase may be replaced again.
    sim->SetBroadPhaseCollider(TBruteForceCollider::Create(sim.get()));
}

TEST_F(SimulatorTest, CreateCopiesGravityAndStartsWithTheDefaults)
{
    Vector2 gravity(1, 2);
    auto world = TPhysicsSimulator::Create(gravity);
    // Changed after the creation to show that the simulator holds its own copy and does not refer
    // to the caller's vector.
    gravity.X = 9;
    EXPECT_EQ(world->GetGravity(), Vector2(1, 2));
    EXPECT_EQ(world->GetIterations(), 5);
    EXPECT_EQ(world->GetAllowedPenetration(), 0.05f);
    EXPECT_EQ(world->GetBiasFactor(), 0.8f);
    EXPECT_EQ(world->GetMaxContactsToDetect(), 10);
    EXPECT_EQ(world->GetMaxContactsToResolve(), 4);
    EXPECT_EQ(world->GetFrictionType(), 0);
    EXPECT_EQ(world->EnableDiagnostics, 0);
    EXPECT_EQ(world->GetArbiterPool().IdleCount(), 10);
    EXPECT_EQ(world->GetContactPool().IdleCount(), 100);
    // Casting the pointer gives null for another type instead of throwing, so a wrong default
    // shows up as a plain failed expectation.
    EXPECT_NE(dynamic_cast<TSelectiveSweepCollider*>(world->GetBroadPhaseCollider().get()), nullptr);
}

}  // namespace
}  // namespace velmoor
