// The four springs and the controller factory.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/controllers/TControllerFactory.h"
#include "engine/dynamics/TBodyFactory.h"
#include "engine/simulator/EngineStartup.h"
#include "engine/simulator/TPhysicsSimulator.h"

namespace velmoor {
namespace {

// Exercises springs that tie a body to a world point, to an angle or to another body, along with
// the factory that registers them. Most tests create a spring at rest, displace or turn a body,
// call Update once and read the force or torque from the body. Since no simulator integrates in
// those tests, forces accumulate until they are cleared. Rest lengths and target angles are taken
// from the pose at creation, so bodies must be placed before the spring is made.
class SpringTest : public ::testing::Test {
protected:
    void SetUp() override { InitializeEngine(); }

    // Each body is a 20 x 20 box of mass 2. A null simulator leaves it unregistered, so it moves
    // only when a test moves it.
    static std::shared_ptr<TBody> Body(TPhysicsSimulator* sim, const Vector2& at, bool isStatic = false)
    {
        auto body = TBodyFactory::CreateRectangleBody(sim, 20, 20, 2);
        body->SetPosition(at);
        body->SetStatic(isStatic ? 1 : 0);
        return body;
    }
};

// Puts the body at the given total rotation: ResetDynamics forgets the turns counted so far (and
// the pose and velocities, which are put back).
void SetTotalRotation(TBody& body, float angle)
{
    // These values must be read before ResetDynamics, which wipes them.
    const Vector2 position = body.GetPosition();
    const Vector2 velocity = body.GetLinearVelocity();
    const float angularVelocity = body.GetAngularVelocity();
    body.ResetDynamics();
    body.SetPosition(position);
    body.SetLinearVelocity(velocity);
    body.SetAngularVelocity(angularVelocity);
    // Set after the reset, when the turn count is zero, so the total rotation equals the angle
    // even beyond a full turn, such as the 8.0 used below.
    body.SetRotation(angle);
}

TEST_F(SpringTest, FixedLinearSpringAtItsPointPullsInProportionToTheDistance)
{
    auto body = Body(nullptr, Vector2(100, 100));
    // The local point (10, 0) on a body at (100, 100) lies at (110, 100), exactly on the world
    // point, which makes the rest length zero.
    auto spring = TFixedLinearSpring::Create(body, Vector2(10, 0), Vector2(110, 100), 5.0f, 0.0f);
    EXPECT_EQ(spring->GetRestLength(), 0.0f);

    // With zero distance the spring has no direction, and normalising it would divide by zero.
    spring->Update(0.01f);  // exactly at the point: nothing, the error is kept
    EXPECT_EQ(body->GetForce(), Vector2(0, 0));
    EXPECT_EQ(spring->GetSpringError(), 0.0f);

    for (float distance : {10.0f, 30.0f}) {
        body->ClearForce();
        body->ClearTorque();
        body->SetPosition(Vector2(100, 100 + distance));
        spring->Update(0.01f);
        EXPECT_FLOAT_EQ(spring->GetSpringError(), distance);
        EXPECT_NEAR(body->GetForce().X, 0.0f, 1e-4f);
        EXPECT_FLOAT_EQ(body->GetForce().Y, -5.0f * distance);  // toward the world point
        // The force acts at (10, 0) from the centre: it turns the body as well.
        EXPECT_FLOAT_EQ(body->GetTorque(), 10.0f * -5.0f * distance);
    }
}

TEST_F(SpringTest, FixedLinearSpringDampsOnlyTheMotionAlongItself)
{
    auto body = Body(nullptr, Vector2(0, 0));
    // A zero spring constant leaves damping as the only source of force. The world point is
    // straight above, so the spring runs along Y.
    auto spring = TFixedLinearSpring::Create(body, Vector2(0, 0), Vector2(0, -50), 0.0f, 2.0f);
    body->SetLinearVelocity(Vector2(7, 3));  // 3 along the spring (away from the point), 7 across
    spring->Update(0.01f);
    EXPECT_NEAR(body->GetForce().X, 0.0f, 1e-5f);
    // Damping 2 times the 3 along the spring, directed back toward the point; the sideways 7 adds
    // nothing.
    EXPECT_FLOAT_EQ(body->GetForce().Y, -6.0f);
}

TEST_F(SpringTest, FixedLinearSpringOnAStaticBodyDoesNothing)
{
    auto body = Body(nullptr, Vector2(0, 0), true);
    auto spring = TFixedLinearSpring::Create(body, Vector2(0, 0), Vector2(0, 0), 5.0f, 1.0f);
    body->SetPosition(Vector2(0, 40));
    spring->Update(0.01f);
    EXPECT_EQ(body->GetForce(), Vector2(0, 0));
    // The 40 px displacement is not even measured: this spring returns before updating its error
    // when the body is static.
    EXPECT_EQ(spring->GetSpringError(), 0.0f);
}

TEST_F(SpringTest, LinearSpringPullsOnlyTheDynamicEnds)
{
    struct Case {
        bool static1, static2;
    };
    // Covers each combination of static and dynamic ends, so a static end is seen to cancel its
    // own force without affecting the other's.
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << c.static1 << c.static2);
        auto a = Body(nullptr, Vector2(0, 0), c.static1);
        auto b = Body(nullptr, Vector2(100, 0), c.static2);
        auto spring = TLinearSpring::Create(a, Vector2(0, 0), b, Vector2(0, 0), 2.0f, 0.0f);
        EXPECT_FLOAT_EQ(spring->GetRestLength(), 100.0f);
        b->SetPosition(Vector2(120, 0));
        spring->Update(0.01f);
        EXPECT_FLOAT_EQ(spring->GetSpringError(), 20.0f);  // measured in every case
        // A stretch of 20 times the constant 2 gives 40, pulling the ends toward each other.
        EXPECT_EQ(a->GetForce(), c.static1 ? Vector2(0, 0) : Vector2(40, 0));
        EXPECT_EQ(b->GetForce(), c.static2 ? Vector2(0, 0) : Vector2(-40, 0));
    }
}

TEST_F(SpringTest, LinearSpringDampsTheRelativeVelocityAlongItself)
{
    auto a = Body(nullptr, Vector2(0, 0));
    auto b = Body(nullptr, Vector2(100, 0));
    auto spring = TLinearSpring::Create(a, Vector2(0, 0), b, Vector2(0, 0), 0.0f, 3.0f);
    a->SetLinearVelocity(Vector2(-1, 5));  // separating at 2 along the spring
    b->SetLinearVelocity(Vector2(1, -5));
    spring->Update(0.01f);
    // Separating speed 2 times damping 3 gives 6. The opposite Y velocities of 5 are across the
    // spring and do not count.
    EXPECT_FLOAT_EQ(a->GetForce().X, 6.0f);
    EXPECT_FLOAT_EQ(b->GetForce().X, -6.0f);
    EXPECT_NEAR(a->GetForce().Y, 0.0f, 1e-5f);
}

TEST_F(SpringTest, FixedLinearSpringCarriesAHangingBodysWeight)
{
    auto sim = TPhysicsSimulator::Create(Vector2(0, 100));
    auto body = Body(sim.get(), Vector2(100, 200));
    // The spring is created 100 px long and unloaded, so gravity has to stretch it before it can
    // hold the body.
    auto spring = TControllerFactory::CreateFixedLinearSpring(sim.get(), body, Vector2(0, 0), Vector2(100, 100),
                                                              20.0f, 5.0f);
    // Twenty simulated seconds let the damping remove the bouncing before the position is
    // compared.
    for (int i = 0; i < 2000; ++i) {
        sim->Update(0.01f);
    }
    // Hanging at rest: the stretch carries the weight (m g / k = 2 * 100 / 20 = 10).
    EXPECT_NEAR(body->GetPosition().X, 100.0f, 1.0f);
    EXPECT_NEAR(body->GetPosition().Y, 100.0f + 100.0f + 10.0f, 1.0f);
    EXPECT_NEAR(spring->GetSpringError(), 10.0f, 0.5f);
}

struct TorqueCase {
    float error;            // target minus rotation
    float angularVelocity;
    // MathHelper::MaxValueF in this field means that the cap has no effect.
    float maxTorque;
    float expectedTorque;
};

class FixedAngleSpringTorques : public SpringTest, public ::testing::WithParamInterface<TorqueCase> {};

// The torque is 10 * error - 2 * angular velocity, then limited to the maximum in either
// direction. The second row gives 5 - 2 = 3; the third gives -20 - 5 = -25, which is cut to -10.
TEST_P(FixedAngleSpringTorques, SpringMinusDampingCappedAtTheMaximum)
{
    const TorqueCase c = GetParam();
    auto body = Body(nullptr, Vector2(0, 0));
    // Must precede Create, which copies the body's current rotation as the target.
    SetTotalRotation(*body, 1.0f);
    auto spring = TFixedAngleSpring::Create(body, 10.0f, 2.0f);
    EXPECT_FLOAT_EQ(spring->GetTargetAngle(), 1.0f);
    spring->SetTargetAngle(1.0f + c.error);
    spring->SetMaxTorque(c.maxTorque);
    body->SetAngularVelocity(c.angularVelocity);
    spring->Update(0.01f);
    EXPECT_NEAR(spring->GetSpringError(), c.error, 1e-5f);
    EXPECT_NEAR(body->GetTorque(), c.expectedTorque, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Torques, FixedAngleSpringTorques,
                         ::testing::Values(TorqueCase{0.5f, 0.0f, MathHelper::MaxValueF, 5.0f},
                                           TorqueCase{0.5f, 1.0f, MathHelper::MaxValueF, 3.0f},
                                           TorqueCase{-2.0f, 2.5f, 10.0f, -10.0f},  // -25 capped at -10
                                           TorqueCase{2.0f, 0.0f, 10.0f, 10.0f},
                                           TorqueCase{0.0f, 0.0f, 10.0f, 0.0f}));

TEST_F(SpringTest, FixedAngleSpringMeasuresAStaticBodyButDoesNotTurnIt)
{
    auto body = Body(nullptr, Vector2(0, 0), true);
    auto spring = TFixedAngleSpring::Create(body, 10.0f, 0.0f);
    // 7.0 lies outside the 5.5 limit that TAngleSpring's setter applies, so it shows the
    // difference between the two springs.
    spring->SetTargetAngle(7.0f);  // not clamped on the fixed spring
    EXPECT_EQ(spring->GetTargetAngle(), 7.0f);
    spring->Update(0.01f);
    EXPECT_NEAR(spring->GetSpringError(), 7.0f - body->GetTotalRotation(), 1e-5f);
    EXPECT_EQ(body->GetTorque(), 0.0f);
}

TEST_F(SpringTest, AngleSpringTargetIsClampedBySetterButNotByCreate)
{
    auto a = Body(nullptr, Vector2(0, 0));
    auto b = Body(nullptr, Vector2(0, 0));
    SetTotalRotation(*a, 1.0f);
    SetTotalRotation(*b, 8.0f);
    auto spring = TAngleSpring::Create(a, b, 1.0f, 0.0f);
    // The target is the second body's total rotation minus the first's, 8 - 1, stored unclamped
    // although it exceeds 5.5.
    EXPECT_NEAR(spring->GetTargetAngle(), 7.0f, 1e-5f);
    struct Case {
        float given, stored;
    };
    // Includes both limits themselves, which must be stored unchanged, and an inner value that
    // must not be altered.
    for (const Case c : {Case{7.0f, 5.5f}, Case{-6.0f, -5.5f}, Case{5.5f, 5.5f}, Case{-5.5f, -5.5f},
                         Case{1.25f, 1.25f}}) {
        spring->SetTargetAngle(c.given);
        EXPECT_EQ(spring->GetTargetAngle(), c.stored) << c.given;
    }
}

TEST_F(SpringTest, AngleSpringTurnsBothBodiesDampingAndCappingEachOnItsOwn)
{
    auto a = Body(nullptr, Vector2(0, 0));
    auto b = Body(nullptr, Vector2(0, 0));
    SetTotalRotation(*b, 0.5f);
    auto spring = TAngleSpring::Create(a, b, 10.0f, 1.0f);
    // Create took the present difference of 0.5 as the target. Setting it to zero turns that
    // difference into the error.
    spring->SetTargetAngle(0.0f);
    a->SetAngularVelocity(2.0f);
    b->SetAngularVelocity(-1.0f);
    // High enough for the first update's torques of 3 and -4 to stay uncapped, and low enough to
    // cut the -4.9 of the second.
    spring->SetMaxTorque(4.5f);
    spring->Update(0.01f);
    EXPECT_NEAR(spring->GetSpringError(), 0.5f, 1e-5f);
    EXPECT_NEAR(a->GetTorque(), 3.0f, 1e-4f);   // 5 - 1 * 2
    EXPECT_NEAR(b->GetTorque(), -4.0f, 1e-4f);  // -5 - 1 * (-1)
    a->ClearTorque();
    b->ClearTorque();
    b->SetAngularVelocity(-0.1f);
    // A static first body receives no torque, but the second is still turned by the same error.
    a->SetStatic(1);
    spring->Update(0.01f);
    EXPECT_EQ(a->GetTorque(), 0.0f);
    EXPECT_NEAR(b->GetTorque(), -4.5f, 1e-4f);  // -4.9 capped
}

TEST_F(SpringTest, BrokenSpringAppliesOneMoreForceThenNothingEvenWhenTheBodiesComeBack)
{
    auto a = Body(nullptr, Vector2(0, 0));
    auto b = Body(nullptr, Vector2(100, 0));
    auto spring = TLinearSpring::Create(a, Vector2(0, 0), b, Vector2(0, 0), 2.0f, 0.0f);
    // The limit is compared with the error stored by the previous update. That error is still zero
    // at the first call, so one full pull of 5 * 2 = 10 gets through.
    spring->SetBreakPoint(1.0f);
    b->SetPosition(Vector2(105, 0));
    spring->Update(0.01f);
    EXPECT_EQ(a->GetForce(), Vector2(10, 0));  // the step that measures the stretch still pulls

    b->SetPosition(Vector2(103, 0));
    a->ClearForce();
    // The stored error of 5 now exceeds 1, so Update stops before measuring and cannot notice that
    // the stretch has shrunk to 3.
    spring->Update(0.01f);
    EXPECT_EQ(a->GetForce(), Vector2(0, 0));
    b->SetPosition(Vector2(100, 0));
    spring->Update(0.01f);
    EXPECT_EQ(a->GetForce(), Vector2(0, 0));
    EXPECT_FLOAT_EQ(spring->GetSpringError(), 5.0f);  // frozen

    // Being broken is not a separate flag: the stored 5 is below the new limit of 10, so the
    // spring measures again and the stretch of 4 gives a force of 8.
    spring->SetBreakPoint(10.0f);  // raising the break point revives it
    b->SetPosition(Vector2(104, 0));
    spring->Update(0.01f);
    EXPECT_EQ(a->GetForce(), Vector2(8, 0));

    auto turning = Body(nullptr, Vector2(0, 0));
    auto angle = TFixedAngleSpring::Create(turning, 1.0f, 0.0f);
    angle->SetBreakpoint(0.5f);
    angle->SetTargetAngle(turning->GetTotalRotation() + 1.0f);
    angle->Update(0.01f);
    EXPECT_NEAR(turning->GetTorque(), 1.0f, 1e-5f);
    angle->SetTargetAngle(turning->GetTotalRotation());
    angle->Update(0.01f);
    // The torque was not cleared, so the value is still the one from the first update.
    EXPECT_NEAR(turning->GetTorque(), 1.0f, 1e-5f);  // nothing more added
}

TEST_F(SpringTest, FactoryRegistersAndTheSimulatorSkipsDisabledSprings)
{
    // Zero gravity means that any velocity found later comes from a spring.
    auto sim = TPhysicsSimulator::Create(Vector2(0, 0));
    auto a = Body(sim.get(), Vector2(0, 0));
    auto b = Body(sim.get(), Vector2(100, 0));
    auto linear = TControllerFactory::CreateLinearSpring(sim.get(), a, Vector2(0, 0), b, Vector2(0, 0), 1.0f, 0.0f);
    auto angle = TControllerFactory::CreateAngleSpring(sim.get(), a, b, 1.0f, 0.0f);
    auto fixedAngle = TControllerFactory::CreateFixedAngleSpring(sim.get(), a, 1.0f, 0.0f);
    // A null simulator makes the factory return the spring without adding it to a list.
    auto unregistered = TControllerFactory::CreateFixedLinearSpring(nullptr, a, Vector2(0, 0), Vector2(0, 0), 1, 0);
    sim->Update(0.01f);
    EXPECT_EQ(sim->GetControllerList().Count(), 3);
    EXPECT_FALSE(sim->GetControllerList().Contains(unregistered));

    linear->SetEnabled(0);
    // Stretches the disabled linear spring by 50. The two angle springs still run, but they apply
    // torque and cannot give a linear velocity.
    b->SetPosition(Vector2(150, 0));
    sim->Update(0.01f);
    EXPECT_EQ(linear->GetSpringError(), 0.0f);  // never reached
    EXPECT_EQ(a->GetLinearVelocity(), Vector2(0, 0));
    linear->SetEnabled(1);
    sim->Update(0.01f);
    EXPECT_FLOAT_EQ(linear->GetSpringError(), 50.0f);
    // The first body is pulled toward the second, and its velocity changes within the same
    // simulator step that measured the stretch.
    EXPECT_GT(a->GetLinearVelocity().X, 0.0f);
}

}  // namespace
}  // namespace velmoor
