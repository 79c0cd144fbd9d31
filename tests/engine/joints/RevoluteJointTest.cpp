// Revolute and fixed revolute joints: pendulum physics, a hanging chain, static bodies, the
// impulse cap, breaking, anchors and the factory's checks.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/dynamics/TBodyFactory.h"
#include "engine/joints/TJointFactory.h"
#include "engine/math/TEngineError.h"
#include "engine/simulator/EngineStartup.h"
#include "engine/simulator/TPhysicsSimulator.h"

namespace velmoor {
namespace {

// Checks joints that pin two bodies together and joints that pin one body to a world point, in two
// ways. Some tests register bodies and joints with a simulator and step it, so pendulum, chain and
// fall show the joint at work with gravity and motion. Others build bodies with a null simulator
// and call PreStep and then Update by hand, which exposes the impulse of single iterations without
// anything moving the bodies in between. The fixture initializes the engine before each test, and
// the bodies are placed before a joint is created because the anchors are stored relative to their
// poses.
class RevoluteJointTest : public ::testing::Test {
protected:
    void SetUp() override { InitializeEngine(); }
};

// A null sim gives a body that no simulator steps, so its position changes only when the test sets
// it. The hand-stepped tests rely on this.
std::shared_ptr<TBody> MakeBox(TPhysicsSimulator* sim, float w, float h, float mass, const Vector2& at)
{
    auto body = TBodyFactory::CreateRectangleBody(sim, w, h, mass);
    body->SetPosition(at);
    return body;
}

// The swing angle of the centre about the anchor, 0 straight down (y points down).
float SwingAngle(const TBody& body, const Vector2& anchor)
{
    // The arguments are x first, then y, which measures the angle from the downward axis: an
    // offset of (0, 100) gives 0 and (100, 0) gives pi/2.
    return std::atan2(body.GetPosition().X - anchor.X, body.GetPosition().Y - anchor.Y);
}

TEST_F(RevoluteJointTest, FixedJointMakesAPendulumWithThePhysicalPeriodAndSteadyAmplitude)
{
    const float g = 100.0f;
    const float d = 100.0f;  // anchor to centre of mass
    const float mass = 2.0f;
    const float w = 20.0f, h = 20.0f;
    const float amplitude = 0.1f;  // rad: a small swing
    const Vector2 anchor(500, 100);

    auto sim = TPhysicsSimulator::Create(Vector2(0, g));
    // The body starts at rest at an angle of +0.1, so the release point is itself a peak of the
    // swing.
    auto body = MakeBox(sim.get(), w, h, mass,
                        Vector2(anchor.X + d * std::sin(amplitude), anchor.Y + d * std::cos(amplitude)));
    // Either drag would shrink the swing over time and spoil the steady amplitude checked at the
    // end.
    body->SetLinearDragCoefficient(0);
    body->SetRotationalDragCoefficient(0);
    auto joint = TJointFactory::CreateFixedRevoluteJoint(sim.get(), body, anchor);

    // Parallel axis theorem: the box's inertia about its own centre plus mass * d * d = 20000. A
    // point mass would have a period of 2 * pi * sqrt(20000 / 20000) = 6.28 s; the box's own
    // inertia makes it slightly longer. The formula holds for small angles only, hence the 0.1 rad
    // swing.
    const float inertiaAboutAnchor = TBodyFactory::MOIForRectangle(w, h, mass) + mass * d * d;
    const double expectedPeriod = 2.0 * M_PI * std::sqrt(inertiaAboutAnchor / (mass * g * d));

    const float dt = 0.01f;
    // Starting from a positive peak, the first upward crossing comes after 0.75 periods and the
    // fifth after 4.75, so five periods are just enough for the five crossings required below.
    const int steps = static_cast<int>(5.0 * expectedPeriod / dt) + 10;
    std::vector<double> upCrossings;  // times at which the angle passes 0 going up
    float previous = SwingAngle(*body, anchor);
    float minPeak = 1e9f, maxPeak = 0.0f, currentPeak = 0.0f;
    for (int i = 1; i <= steps; ++i) {
        sim->Update(dt);
        // Carries the stored local anchor back into the world, so drift is measured from the
        // body's actual pose and not from what the joint reports.
        const Vector2 held = body->GetWorldPosition(joint->GetLocalAnchor());
        ASSERT_LT(Vector2::Distance(held, anchor), 1.0f) << "step " << i;
        const float angle = SwingAngle(*body, anchor);
        currentPeak = std::max(currentPeak, std::fabs(angle));
        if (previous < 0.0f && angle >= 0.0f) {
            // Interpolates linearly between the two samples. With previous = -0.004 and angle =
            // 0.006 the fraction is -0.004 / -0.010 = 0.4, so the crossing lies 0.4 steps after
            // step i - 1. Without this each crossing would be rounded to a whole step.
            upCrossings.push_back((i - 1 + previous / (previous - angle)) * dt);
            // The stretch before the first crossing is only part of a period and includes the
            // release point, so its peak is left out.
            if (upCrossings.size() > 1) {  // a full period since the last one
                minPeak = std::min(minPeak, currentPeak);
                maxPeak = std::max(maxPeak, currentPeak);
            }
            currentPeak = 0.0f;
        }
        previous = angle;
    }
    ASSERT_GE(upCrossings.size(), 5u);
    // N crossings enclose N - 1 periods, so five crossings span four.
    const double period = (upCrossings.back() - upCrossings.front()) / (upCrossings.size() - 1);
    EXPECT_NEAR(period, expectedPeriod, 0.03 * expectedPeriod);
    // The lower bound catches a joint that damps the swing, the upper one a joint that feeds
    // energy into it.
    EXPECT_GT(minPeak, 0.9f * amplitude);
    EXPECT_LT(maxPeak, 1.1f * amplitude);
}

TEST_F(RevoluteJointTest, ChainOfFiveHangsConnectedForTenSeconds)
{
    auto sim = TPhysicsSimulator::Create(Vector2(0, 100));
    const Vector2 top(300, 100);
    const float link = 40.0f;
    std::vector<std::shared_ptr<TBody>> links;
    std::vector<std::shared_ptr<TRevoluteJoint>> joints;
    // The chain starts straight out to the side, so it swings down hard.
    for (int i = 0; i < 5; ++i) {
        // The centres lie at x = 320, 360, 400, 440 and 480, so neighbouring links meet at 340,
        // 380, 420 and 460, where the joints go. The left end of the first link is exactly at the
        // top anchor.
        links.push_back(MakeBox(sim.get(), link, 8, 1, Vector2(top.X + link * (i + 0.5f), top.Y)));
    }
    auto fixed = TJointFactory::CreateFixedRevoluteJoint(sim.get(), links[0], top);
    for (int i = 1; i < 5; ++i) {
        joints.push_back(
            TJointFactory::CreateRevoluteJoint(sim.get(), links[i - 1], links[i], Vector2(top.X + link * i, top.Y)));
    }

    for (int step = 0; step < 1000; ++step) {
        sim->Update(0.01f);
        // The reported error and the distance recomputed from the bodies are both checked, so a
        // stale or wrongly measured error cannot hide a chain that has come apart.
        ASSERT_LT(fixed->GetJointError(), 1.0f) << "step " << step;
        ASSERT_LT(Vector2::Distance(links[0]->GetWorldPosition(fixed->GetLocalAnchor()), top), 1.0f) << "step " << step;
        for (size_t j = 0; j < joints.size(); ++j) {
            const TRevoluteJoint& joint = *joints[j];
            ASSERT_LT(joint.GetJointError(), 1.0f) << "joint " << j << " step " << step;
            const Vector2 a = joint.GetBody1()->GetWorldPosition(joint.GetLocalAnchor1());
            const Vector2 b = joint.GetBody2()->GetWorldPosition(joint.GetLocalAnchor2());
            ASSERT_LT(Vector2::Distance(a, b), 1.0f) << "joint " << j << " step " << step;
        }
    }
    // It really hangs: the last link ends up below the top anchor, not beside it.
    EXPECT_GT(links[4]->GetPosition().Y, top.Y + 100.0f);
}

TEST_F(RevoluteJointTest, TwoFallingBodiesStayPinnedAndTheCurrentAnchorFollowsBodyOne)
{
    auto sim = TPhysicsSimulator::Create(Vector2(0, 100));
    auto a = MakeBox(sim.get(), 40, 10, 1, Vector2(100, 100));
    auto b = MakeBox(sim.get(), 40, 10, 3, Vector2(140, 100));
    // Without the spin both bodies would fall alike and the joint would have nothing to correct.
    // The unequal masses also make the correction uneven.
    b->SetAngularVelocity(2.0f);
    auto joint = TJointFactory::CreateRevoluteJoint(sim.get(), a, b, Vector2(120, 100));
    for (int i = 0; i < 200; ++i) {
        sim->Update(0.01f);
        ASSERT_LT(joint->GetJointError(), 0.5f);
    }
    EXPECT_GT(a->GetPosition().Y, 200.0f);  // they fell together
    // The current anchor must equal body one's present position plus the stored r1 exactly. The
    // check against the rotated local anchor is a looser one, with 1.5 px of slack.
    const Vector2 expected = Vector2::AddVectors(a->GetPosition(), joint->GetR1());
    EXPECT_EQ(joint->GetCurrentAnchor(), expected);
    EXPECT_LT(Vector2::Distance(joint->GetCurrentAnchor(), a->GetWorldPosition(joint->GetLocalAnchor1())), 1.5f);
}

TEST_F(RevoluteJointTest, JointToAStaticBodyMovesOnlyTheDynamicBody)
{
    auto sim = TPhysicsSimulator::Create(Vector2(0, 100));
    auto ground = MakeBox(sim.get(), 40, 40, 1, Vector2(100, 100));
    ground->SetStatic(1);
    auto bob = MakeBox(sim.get(), 20, 20, 1, Vector2(160, 100));
    // The pin is on the right edge of the ground box and 40 px from the bob's centre, so the bob
    // must stay on a circle of radius 40 whose lowest point is y = 140.
    auto joint = TJointFactory::CreateRevoluteJoint(sim.get(), ground, bob, Vector2(120, 100));
    float lowest = 0.0f;
    for (int i = 0; i < 300; ++i) {
        sim->Update(0.01f);
        ASSERT_NEAR(Vector2::Distance(bob->GetPosition(), Vector2(120, 100)), 40.0f, 1.0f) << "step " << i;
        lowest = std::max(lowest, bob->GetPosition().Y);
    }
    // Compared exactly, since a static body must not take even a tiny share of the impulse.
    EXPECT_EQ(ground->GetPosition(), Vector2(100, 100));
    EXPECT_EQ(ground->GetLinearVelocity(), Vector2(0, 0));
    EXPECT_EQ(ground->GetAngularVelocity(), 0.0f);
    EXPECT_GT(lowest, 138.0f);  // swung down through the bottom of its circle about the anchor
}

// Fault: a joint kept pushing a body removed from the world, which is no longer moved: the body
// piled up the velocity its partner's weight gave it, and dragged the partner along ever faster.
TEST_F(RevoluteJointTest, AJointHoldingARemovedBodyDoesNothing)
{
    for (bool fixed : {false, true}) {
        SCOPED_TRACE(fixed ? "fixed revolute joint" : "revolute joint");
        auto sim = TPhysicsSimulator::Create(Vector2(0, 100));
        auto held = MakeBox(sim.get(), 20, 20, 1, Vector2(100, 100));
        auto bob = MakeBox(sim.get(), 20, 20, 1, Vector2(160, 100));
        std::shared_ptr<TJoint> joint;
        if (fixed) {
            joint = TJointFactory::CreateFixedRevoluteJoint(sim.get(), held, Vector2(100, 80));
        } else {
            joint = TJointFactory::CreateRevoluteJoint(sim.get(), held, bob, Vector2(130, 100));
        }
        for (int i = 0; i < 50; ++i) sim->Update(0.01f);
        sim->RemoveBody(held);
        // One step passes after the removal before the velocities are read, so the baseline does
        // not depend on what happens in that step.
        sim->Update(0.01f);
        const Vector2 heldVelocity = held->GetLinearVelocity();
        const float bobFall = bob->GetLinearVelocity().Y;
        for (int i = 0; i < 100; ++i) sim->Update(0.01f);
        EXPECT_EQ(held->GetLinearVelocity(), heldVelocity);  // nothing pushes it any more
        // In the fixed case the bob was never attached to the joint, so its fall would say nothing
        // about it.
        if (!fixed) {
            EXPECT_NEAR(bob->GetLinearVelocity().Y - bobFall, 100.0f, 1.0f);  // 1 s of free fall at 100 px/s²
        }
    }
}

// With no inverse mass or inertia on either side, the matrix to be inverted is zero and has
// determinant 0. The step has to be skipped before that division reaches the velocities.
TEST_F(RevoluteJointTest, TwoStaticBodiesSkipTheStepInsteadOfProducingNaN)
{
    auto a = MakeBox(nullptr, 10, 10, 1, Vector2(0, 0));
    auto b = MakeBox(nullptr, 10, 10, 1, Vector2(30, 0));
    a->SetStatic(1);
    b->SetStatic(1);
    auto joint = TRevoluteJoint::Create(a, b, Vector2(10, 0));
    // A nonzero start value shows that the skipped step neither applies the impulse nor clears it.
    joint->SetAccumulatedImpulse(Vector2(3, 4));
    // Moves body 2's side of the anchor from (10, 0) to (12, 0), which gives the error of 2
    // expected below.
    b->SetPosition(Vector2(32, 0));
    joint->PreStep(100.0f);
    for (int i = 0; i < 5; ++i) {
        joint->Update();
    }
    EXPECT_FLOAT_EQ(joint->GetJointError(), 2.0f);  // still measured
    for (const auto& body : {a, b}) {
        EXPECT_EQ(body->GetLinearVelocity(), Vector2(0, 0));
        EXPECT_EQ(body->GetAngularVelocity(), 0.0f);
    }
    EXPECT_TRUE(std::isfinite(joint->GetMassMatrix().M11) && std::isfinite(joint->GetMassMatrix().M22));
    EXPECT_EQ(joint->GetAccumulatedImpulse(), Vector2(3, 4));

    // A fixed revolute joint on a body that became static after creation does the same.
    auto lever = MakeBox(nullptr, 10, 10, 1, Vector2(0, 0));
    auto fixed = TFixedRevoluteJoint::Create(lever, Vector2(5, 0));
    lever->SetStatic(1);
    fixed->PreStep(100.0f);
    fixed->Update();
    EXPECT_EQ(lever->GetLinearVelocity(), Vector2(0, 0));
    EXPECT_TRUE(std::isfinite(fixed->GetMassMatrix().M11));
}

// The velocity is never corrected, so each Update finds the same error again and adds to the
// accumulated impulse. The second PreStep begins with that impulse stored, so the last velocity
// check also covers the cap on the warm start.
TEST_F(RevoluteJointTest, MaxImpulseZeroAppliesNothingWhileTheAccumulatedImpulseGrows)
{
    auto body = MakeBox(nullptr, 20, 20, 1, Vector2(0, 0));
    auto joint = TFixedRevoluteJoint::Create(body, Vector2(0, -50));
    joint->SetMaxImpulse(0.0f);
    body->SetLinearVelocity(Vector2(10, 0));
    joint->PreStep(100.0f);
    for (int i = 0; i < 5; ++i) {
        joint->Update();
    }
    EXPECT_EQ(body->GetLinearVelocity(), Vector2(10, 0));
    EXPECT_EQ(body->GetAngularVelocity(), 0.0f);
    const Vector2 afterFirstStep = joint->GetAccumulatedImpulse();
    EXPECT_GT(afterFirstStep.Length(), 0.0f);
    joint->PreStep(100.0f);
    joint->Update();
    EXPECT_GT(joint->GetAccumulatedImpulse().Length(), afterFirstStep.Length());
    EXPECT_EQ(body->GetLinearVelocity(), Vector2(10, 0));
}

TEST_F(RevoluteJointTest, MaxImpulseCapsEachApplicationNotTheTotal)
{
    auto body = MakeBox(nullptr, 20, 20, 1, Vector2(0, 0));
    auto joint = TFixedRevoluteJoint::Create(body, Vector2(0, 0));  // anchored at the centre: no turning
    joint->SetMaxImpulse(1.0f);
    body->SetLinearVelocity(Vector2(10, 0));
    joint->PreStep(100.0f);
    joint->Update();
    // Stopping mass 1 at speed 10 takes an impulse of 10, of which 1 is applied. The next Update
    // applies another 1, so the total of 2 exceeds the cap, which limits single applications.
    EXPECT_FLOAT_EQ(body->GetLinearVelocity().X, 9.0f);  // capped at 1 (mass 1)
    EXPECT_FLOAT_EQ(joint->GetAccumulatedImpulse().X, 10.0f);  // the unlimited value is kept
    joint->Update();
    EXPECT_FLOAT_EQ(body->GetLinearVelocity().X, 8.0f);
}

TEST_F(RevoluteJointTest, BreakingAppliesTheWarmStartOnceThenNothingEvenWhenTheBodiesComeBack)
{
    auto a = MakeBox(nullptr, 20, 20, 1, Vector2(0, 0));
    auto b = MakeBox(nullptr, 20, 20, 1, Vector2(20, 0));
    auto joint = TRevoluteJoint::Create(a, b, Vector2(10, 0));
    joint->SetBreakPoint(0.5f);
    joint->SetAccumulatedImpulse(Vector2(0, 2));  // what the last step pushed with

    b->SetPosition(Vector2(22, 0));  // pulled 2 px apart
    joint->PreStep(100.0f);
    for (int i = 0; i < 5; ++i) {
        joint->Update();
    }
    // Only the warm start: P on body 2 at r2 = (-10, 0), -P on body 1 at r1 = (10, 0).
    EXPECT_EQ(b->GetLinearVelocity(), Vector2(0, 2));
    EXPECT_EQ(a->GetLinearVelocity(), Vector2(0, -2));
    const float inverseInertia = a->GetInverseMomentOfInertia();
    // The torque on body 2 is r2 x P = -10 * 2 = -20, and on body 1 it is r1 x -P = 10 * -2 = -20.
    // Both bodies therefore turn the same way although the impulses are opposite.
    EXPECT_FLOAT_EQ(b->GetAngularVelocity(), -20.0f * inverseInertia);
    EXPECT_FLOAT_EQ(a->GetAngularVelocity(), -20.0f * inverseInertia);
    EXPECT_FLOAT_EQ(joint->GetJointError(), 2.0f);

    b->SetPosition(Vector2(20, 0));  // back together
    // Fresh velocities make a leftover push visible: a working joint would warm start with the
    // stored impulse and change them.
    a->SetLinearVelocity(Vector2(5, 5));
    b->SetLinearVelocity(Vector2(5, 5));
    for (int step = 0; step < 3; ++step) {
        joint->PreStep(100.0f);
        joint->Update();
    }
    EXPECT_EQ(a->GetLinearVelocity(), Vector2(5, 5));
    EXPECT_EQ(b->GetLinearVelocity(), Vector2(5, 5));
    // The anchors coincide again, yet the old error stays because a broken joint no longer
    // measures. That keeps it above the break point of 0.5, so the joint cannot mend itself.
    EXPECT_FLOAT_EQ(joint->GetJointError(), 2.0f);  // frozen

    // The new limit of 5 is above the frozen error of 2, so PreStep measures again and finds the
    // anchors together.
    joint->SetBreakPoint(5.0f);  // raising the break point revives it
    joint->PreStep(100.0f);
    EXPECT_NEAR(joint->GetJointError(), 0.0f, 1e-4f);
}

TEST_F(RevoluteJointTest, MatrixInvert2DInvertsTheUpperLeftBlock)
{
    TRevoluteJoint joint;
    TMatrix k = TMatrix::Identity();
    k.M11 = 4;
    k.M12 = 1;
    k.M21 = 2;
    k.M22 = 3;
    TMatrix inverse;
    // The determinant is 4 * 3 - 1 * 2 = 10, so the inverse is (3, -1; -2, 4) / 10. The unequal
    // off-diagonal values would reveal a swap of M12 and M21.
    joint.MatrixInvert2D(k, inverse);
    EXPECT_FLOAT_EQ(inverse.M11, 0.3f);
    EXPECT_FLOAT_EQ(inverse.M12, -0.1f);
    EXPECT_FLOAT_EQ(inverse.M21, -0.2f);
    EXPECT_FLOAT_EQ(inverse.M22, 0.4f);
    EXPECT_EQ(inverse.M41, 0.0f);
}

TEST_F(RevoluteJointTest, AnchorsAreStoredInEachBodysFrameAndMoveWithSetAnchor)
{
    auto a = MakeBox(nullptr, 20, 20, 1, Vector2(100, 100));
    auto b = MakeBox(nullptr, 20, 20, 1, Vector2(200, 100));
    // The turn has to come before the joint is created, because the local anchor is computed from
    // the rotation at that moment.
    b->SetRotation(MathHelper::PiOver2);
    auto joint = TRevoluteJoint::Create(a, b, Vector2(150, 100));
    EXPECT_NEAR(joint->GetLocalAnchor1().X, 50.0f, 1e-4f);
    EXPECT_NEAR(joint->GetLocalAnchor1().Y, 0.0f, 1e-4f);
    // Body 2 is turned a quarter: its world (-50, 0) offset is a local (0, 50) one.
    EXPECT_NEAR(joint->GetLocalAnchor2().X, 0.0f, 1e-4f);
    EXPECT_NEAR(joint->GetLocalAnchor2().Y, 50.0f, 1e-4f);

    joint->SetAccumulatedImpulse(Vector2(1, 1));
    // The new anchor is (0, 50) from body 1, so the local anchors must be recomputed along with
    // the stored world point.
    joint->SetAnchor(Vector2(100, 150));
    EXPECT_EQ(joint->GetAnchor(), Vector2(100, 150));
    EXPECT_NEAR(joint->GetLocalAnchor1().Y, 50.0f, 1e-4f);
    EXPECT_EQ(joint->GetAccumulatedImpulse(), Vector2(1, 1));  // kept
}

TEST_F(RevoluteJointTest, ErrorsForMissingAndStaticBodies)
{
    // Runs the action and compares the exact message. FAIL leaves only this lambda, so the later
    // checks in the test still run.
    auto expectError = [](auto action, const char* message) {
        try {
            action();
            FAIL() << "expected: " << message;
        } catch (const TEngineError& error) {
            EXPECT_STREQ(error.what(), message);
        }
    };
    TRevoluteJoint revolute;
    expectError([&] { revolute.SetInitialAnchor(Vector2(1, 1)); },
                "Body must be set prior to setting the anchor of the Revolute Joint");
    TFixedRevoluteJoint fixed;
    expectError([&] { fixed.SetAnchor(Vector2(1, 1)); },
                "Body must be set prior to setting the anchor of the revolute joint");
    EXPECT_EQ(fixed.GetAnchor(), Vector2(0, 0));  // refused before anything changed
    fixed.SetBody(MakeBox(nullptr, 10, 10, 1, Vector2(50, 50)));
    fixed.SetAnchor(Vector2(60, 50));
    EXPECT_EQ(fixed.GetAnchor(), Vector2(60, 50));
    EXPECT_NEAR(fixed.GetLocalAnchor().X, 10.0f, 1e-4f);

    auto sim = TPhysicsSimulator::Create(Vector2(0, 0));
    auto ground = MakeBox(sim.get(), 10, 10, 1, Vector2(0, 0));
    ground->SetStatic(1);
    expectError([&] { TJointFactory::CreateFixedRevoluteJoint(sim.get(), ground, Vector2(0, 0)); },
                "Fixed joints cannot be created on static bodies");
    // Joints join the list at the next step, so a count of 0 would prove nothing without this
    // update.
    sim->Update(0.01f);
    EXPECT_EQ(sim->GetJointList().Count(), 0);
}

TEST_F(RevoluteJointTest, FactoryRegistersOnlyWithASimulator)
{
    auto sim = TPhysicsSimulator::Create(Vector2(0, 100));
    auto a = MakeBox(sim.get(), 10, 10, 1, Vector2(0, 0));
    auto b = MakeBox(sim.get(), 10, 10, 1, Vector2(20, 0));
    auto unregistered = TJointFactory::CreateRevoluteJoint(nullptr, a, b, Vector2(10, 0));
    auto registered = TJointFactory::CreateFixedRevoluteJoint(sim.get(), a, Vector2(0, 0));
    EXPECT_EQ(sim->GetJointList().Count(), 0);  // joins at the next step
    sim->Update(0.01f);
    ASSERT_EQ(sim->GetJointList().Count(), 1);
    EXPECT_EQ(sim->GetJointList()[0], registered);
    // The unregistered joint refers to the same bodies, which shows that sharing bodies with a
    // simulator does not bring a joint into it.
    EXPECT_FALSE(sim->GetJointList().Contains(unregistered));
    EXPECT_EQ(unregistered->GetJointError(), 0.0f);  // never stepped
}

}  // namespace
}  // namespace velmoor
