// Angle, fixed angle, angle-limit and fixed angle-limit joints.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/dynamics/TBodyFactory.h"
#include "engine/joints/TJointFactory.h"
#include "engine/simulator/EngineStartup.h"
#include "engine/simulator/TPhysicsSimulator.h"

namespace velmoor {
namespace {

constexpr float kPi = 3.14159265f;

// Puts the body at the given total rotation: ResetDynamics forgets the turns counted so far (and
// the pose and velocities, which are put back).
void SetTotalRotation(TBody& body, float angle)
{
    // Pose and velocities are read before the reset wipes them. The rotation goes in last, on a
    // cleared turn count, so a jump from 0.6 to -0.6 gives a total of exactly -0.6.
    const Vector2 position = body.GetPosition();
    const Vector2 velocity = body.GetLinearVelocity();
    const float angularVelocity = body.GetAngularVelocity();
    body.ResetDynamics();
    body.SetPosition(position);
    body.SetLinearVelocity(velocity);
    body.SetAngularVelocity(angularVelocity);
    body.SetRotation(angle);
}

class AngleJointTest : public ::testing::Test {
protected:
    void SetUp() override { InitializeEngine(); }

    // Makes a 40 by 10 body of mass 1. With a null simulator nothing steps the body, so the test
    // must call PreStep, Update and, where the angle should change, IntegratePosition itself.
    static std::shared_ptr<TBody> Body(TPhysicsSimulator* sim, const Vector2& at, bool isStatic = false)
    {
        auto body = TBodyFactory::CreateRectangleBody(sim, 40, 10, 1);
        body->SetPosition(at);
        body->SetStatic(isStatic ? 1 : 0);
        return body;
    }
};

TEST_F(AngleJointTest, FixedAngleJointHoldsABarAtFortyFiveDegreesUnderGravity)
{
    auto sim = TPhysicsSimulator::Create(Vector2(0, 200));
    auto bar = TBodyFactory::CreateRectangleBody(sim.get(), 100, 10, 2);
    bar->SetPosition(Vector2(300, 200));
    const Vector2 pivot(250, 200);  // the bar's left end
    // Pinned at its end, the bar feels a steady turning pull from gravity. The angle joint must
    // work against that pull all the time, not just reach the target once.
    auto pin = TJointFactory::CreateFixedRevoluteJoint(sim.get(), bar, pivot);
    auto hold = TJointFactory::CreateFixedAngleJoint(sim.get(), bar, MathHelper::PiOver4);
    // Five simulated seconds let the bar swing from 0 to 45 degrees and settle before anything is
    // checked.
    for (int i = 0; i < 500; ++i) {
        sim->Update(0.01f);
    }
    // The checks run in each of these steps, so a bar that oscillates around the target fails even
    // if it happens to end on it.
    for (int i = 0; i < 100; ++i) {
        sim->Update(0.01f);
        ASSERT_NEAR(bar->GetTotalRotation(), MathHelper::PiOver4, 0.01f) << "step " << i;
        ASSERT_LT(pin->GetJointError(), 1.0f);
    }
    EXPECT_NEAR(hold->GetJointError(), 0.0f, 0.01f);
    // The centre sits 50 px along the 45 degree line from the pivot (y down: below and right).
    EXPECT_NEAR(bar->GetPosition().X, pivot.X + 50 * std::cos(kPi / 4), 1.0f);
    EXPECT_NEAR(bar->GetPosition().Y, pivot.Y + 50 * std::sin(kPi / 4), 1.0f);
}

TEST_F(AngleJointTest, AngleJointTurnsTheDynamicBodyToTheTargetAtTheBiasRate)
{
    auto ground = Body(nullptr, Vector2(0, 0), true);
    auto wheel = Body(nullptr, Vector2(0, 0));
    auto joint = TAngleJoint::Create(ground, wheel, kPi / 2);
    // Drive it like the simulator: PreStep, iterations, then integrate the rotation.
    float previousError = 0.0f;
    // The error is the relative angle minus the target, so it starts at 0 - pi/2 = -1.5708. With a
    // bias of 0.2 each step leaves 80 percent: -1.2566 after one step, and practically nothing
    // after a hundred.
    for (int step = 0; step < 100; ++step) {
        // The argument is 1/dt and must match the 0.01 passed to IntegratePosition below;
        // otherwise the error would not shrink by the factor 0.8.
        joint->PreStep(100.0f);
        if (step == 0) {
            EXPECT_FLOAT_EQ(joint->GetJointError(), -kPi / 2);
        } else {
            // Each step removes the bias factor's share of the error.
            EXPECT_NEAR(joint->GetJointError(), previousError * 0.8f, 1e-4f);
        }
        previousError = joint->GetJointError();
        // Repeated iterations must settle on one velocity, not pile up. In the first step that is
        // 0.2 * 100 * 1.5708 = 31.4 rad/s, which over 0.01 s covers 0.314, a fifth of the error.
        for (int i = 0; i < 5; ++i) {
            joint->Update();
        }
        wheel->IntegratePosition(0.01f);
    }
    EXPECT_NEAR(wheel->GetTotalRotation() - ground->GetTotalRotation(), kPi / 2, 1e-4f);
    EXPECT_EQ(ground->GetAngularVelocity(), 0.0f);
}

TEST_F(AngleJointTest, AFullTurnCountsSoTargetZeroUnwindsIt)
{
    auto ground = Body(nullptr, Vector2(0, 0), true);
    auto wheel = Body(nullptr, Vector2(0, 0));
    wheel->SetRotation(MathHelper::TwoPi + 0.1f);  // one turn and a bit
    ASSERT_NEAR(wheel->GetTotalRotation(), MathHelper::TwoPi + 0.1f, 1e-5f);
    // The error must be about 6.38, not 0.1. At 0.2 * 100 the correction is then about -128 rad/s,
    // while an angle wrapped into one turn would give only about -2 and fail the last check.
    auto joint = TAngleJoint::Create(ground, wheel, 0.0f);
    joint->PreStep(100.0f);
    joint->Update();
    EXPECT_NEAR(joint->GetJointError(), MathHelper::TwoPi + 0.1f, 1e-5f);
    EXPECT_LT(wheel->GetAngularVelocity(), -100.0f);  // turning back through the whole turn
}

TEST_F(AngleJointTest, MaxImpulseZeroMakesAnAngleJointApplyNothing)
{
    auto a = Body(nullptr, Vector2(0, 0));
    auto b = Body(nullptr, Vector2(0, 0));
    // Both a spin of 3 and an angle error of -1 give the joint something to correct, so unchanged
    // velocities can only come from the impulse limit.
    b->SetAngularVelocity(3.0f);
    auto joint = TAngleJoint::Create(a, b, 1.0f);
    joint->SetMaxImpulse(0.0f);
    joint->PreStep(100.0f);
    joint->Update();
    EXPECT_EQ(a->GetAngularVelocity(), 0.0f);
    EXPECT_EQ(b->GetAngularVelocity(), 3.0f);

    // Here b stands at 0 with the target ahead at 1, so the push is positive. It is cut to the cap
    // of 0.5, and an angular impulse changes the velocity by itself times the inverse moment of
    // inertia.
    auto fixed = TFixedAngleJoint::Create(b, 1.0f);
    fixed->SetMaxImpulse(0.5f);
    fixed->PreStep(100.0f);
    fixed->Update();
    EXPECT_FLOAT_EQ(b->GetAngularVelocity(), 3.0f + 0.5f * b->GetInverseMomentOfInertia());
}

TEST_F(AngleJointTest, BodiesThatCannotTurnSkipTheStepInsteadOfProducingNaN)
{
    auto a = Body(nullptr, Vector2(0, 0), true);
    auto b = Body(nullptr, Vector2(0, 0), true);
    // Body b is turned to 1.0, off both targets and outside both limit ranges, so each of the four
    // joints has an error to react to and cannot pass by being idle.
    SetTotalRotation(*b, 1.0f);
    auto angle = TAngleJoint::Create(a, b, 0.0f);
    auto fixedAngle = TFixedAngleJoint::Create(b, 0.0f);
    auto limit = TAngleLimitJoint::Create(a, b, -0.5f, 0.5f);
    auto fixedLimit = TFixedAngleLimitJoint::Create(b, -0.5f, 0.5f);
    // Raw base pointers let one loop run all four kinds; the shared pointers above keep the joints
    // alive meanwhile.
    TJoint* joints[] = {angle.get(), fixedAngle.get(), limit.get(), fixedLimit.get()};
    for (TJoint* joint : joints) {
        joint->PreStep(100.0f);
        for (int i = 0; i < 5; ++i) {
            joint->Update();
        }
    }
    EXPECT_EQ(a->GetAngularVelocity(), 0.0f);
    EXPECT_EQ(b->GetAngularVelocity(), 0.0f);
    // Neither static body can turn, so a mass factor computed by plain division would be infinite.
    EXPECT_TRUE(std::isfinite(angle->GetMassFactor()));
    EXPECT_TRUE(std::isfinite(limit->GetMassFactor()));
    EXPECT_NEAR(angle->GetJointError(), 1.0f, 1e-5f);  // still measured
    // The limit joint measures from the nearest limit, not from zero: 1.0 - 0.5 = 0.5.
    EXPECT_NEAR(limit->GetJointError(), 0.5f, 1e-5f);
}

// One Update from rest after PreStep, between a static body 1 and a dynamic body 2 at the
// given relative angle and angular velocity. Limits -0.5 and 0.5, slop 0.01, bias 0.2, 1/dt 100.
struct LimitCase {
    float angle;
    float angularVelocity;
    float expectedAngularVelocity;
};

class AngleLimitCases : public AngleJointTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(AngleLimitCases, ActOnlyBeyondTheLimitsAndCorrectOnlyBeyondTheSlop)
{
    const LimitCase c = GetParam();
    // The ground stays at angle 0, so the relative angle equals the arm's own angle and both joint
    // kinds must give the same result.
    for (bool fixed : {false, true}) {
        SCOPED_TRACE(fixed ? "fixed angle-limit joint" : "angle-limit joint");
        auto ground = Body(nullptr, Vector2(0, 0), true);
        auto arm = Body(nullptr, Vector2(0, 0));
        SetTotalRotation(*arm, c.angle);
        arm->SetAngularVelocity(c.angularVelocity);
        std::shared_ptr<TJoint> joint;
        if (fixed) {
            joint = TFixedAngleLimitJoint::Create(arm, -0.5f, 0.5f);
        } else {
            joint = TAngleLimitJoint::Create(ground, arm, -0.5f, 0.5f);
        }
        joint->PreStep(100.0f);
        joint->Update();
        EXPECT_NEAR(arm->GetAngularVelocity(), c.expectedAngularVelocity, 1e-3f);
    }
}

// The slop is a threshold and is not subtracted. At 0.6 the arm is 0.1 past the limit, which gives
// 0.2 * 100 * 0.1 = 2, not the 1.8 that 0.09 would give. At 0.505 the excess of 0.005 is below
// 0.01, so the joint only cancels outward motion.
INSTANTIATE_TEST_SUITE_P(
    Limits, AngleLimitCases,
    ::testing::Values(LimitCase{0.0f, 1.0f, 1.0f},      // inside: free
                      LimitCase{0.49f, 1.0f, 1.0f},     // inside, near the top
                      LimitCase{0.505f, 1.0f, 0.0f},    // within the slop: stops opening, no push back
                      LimitCase{0.505f, -1.0f, -1.0f},  // closing again is free
                      LimitCase{0.6f, 0.0f, -2.0f},     // beyond the slop: bias 0.2 * 100 * 0.1
                      LimitCase{-0.505f, -1.0f, 0.0f},  // the lower limit, mirrored
                      LimitCase{-0.6f, 0.0f, 2.0f}));

TEST_F(AngleJointTest, AngleLimitLetsTheArmSwingFreelyAndStopsItAtBothLimits)
{
    auto sim = TPhysicsSimulator::Create(Vector2(0, 0));
    auto ground = Body(sim.get(), Vector2(100, 100), true);
    auto arm = Body(sim.get(), Vector2(100, 100));
    // Drag would slow the arm between the limits and break the exact velocity comparison below.
    arm->SetRotationalDragCoefficient(0);
    TJointFactory::CreateAngleLimitJoint(sim.get(), ground, arm, -0.5f, 0.5f);

    // The second pass starts where the first one left the arm, near the upper limit. Crossing to
    // the lower one is about 1 radian, or 50 steps at 0.02 per step, so 100 steps are enough.
    for (float speed : {2.0f, -2.0f}) {
        SCOPED_TRACE(speed);
        const float limit = speed > 0 ? 0.5f : -0.5f;
        arm->SetAngularVelocity(speed);
        float furthest = 0.0f;
        for (int i = 0; i < 100; ++i) {
            const float before = arm->GetAngularVelocity();
            const float angleBefore = arm->GetTotalRotation();
            sim->Update(0.01f);
            const float angle = arm->GetTotalRotation();
            furthest = speed > 0 ? std::max(furthest, angle) : std::min(furthest, angle);
            // At speed 2 a step covers 0.02, so an arm that starts below 0.48 in size cannot pass
            // 0.5 within the step. Outside this band the joint may already act.
            if (std::fabs(angleBefore) < 0.48f) {
                ASSERT_EQ(arm->GetAngularVelocity(), before) << "free inside the limits, step " << i;
            }
        }
        // The limit is noticed only once the arm has passed it, so an overshoot of about one step,
        // 0.02, has to fit in the tolerance.
        EXPECT_NEAR(furthest, limit, 0.03f);  // it reached the limit and went no further
        // Stopped: what is left is at most the small push back of the positional correction.
        EXPECT_LE(arm->GetAngularVelocity() * speed, 0.0f);
        EXPECT_LT(std::fabs(arm->GetAngularVelocity()), 0.5f);
    }
}

TEST_F(AngleJointTest, CrossingFromAboveTheUpperToBelowTheLowerLimitClearsTheImpulseFirst)
{
    auto ground = Body(nullptr, Vector2(0, 0), true);
    auto arm = Body(nullptr, Vector2(0, 0));
    auto joint = TAngleLimitJoint::Create(ground, arm, -0.5f, 0.5f);
    SetTotalRotation(*arm, 0.6f);
    joint->PreStep(100.0f);
    joint->Update();
    // Being above the upper limit pushes the arm back, hence the negative sign of the stored
    // impulse.
    ASSERT_LT(joint->GetAccumulatedAngularImpulse(), 0.0f);
    ASSERT_EQ(joint->IsUpperLimitViolated(), 1);

    SetTotalRotation(*arm, -0.6f);
    // Removes the velocity left by the first correction, so that any motion seen from here on
    // comes from the joint.
    arm->SetAngularVelocity(0.0f);
    joint->PreStep(100.0f);
    // Checked before Update because PreStep is where the old impulse would be applied again. The
    // stored negative impulse would drive the arm further below the lower limit.
    EXPECT_EQ(joint->GetAccumulatedAngularImpulse(), 0.0f);
    EXPECT_EQ(arm->GetAngularVelocity(), 0.0f);  // no warm start from the old side
    EXPECT_EQ(joint->IsUpperLimitViolated(), 0);
    EXPECT_EQ(joint->IsLowerLimitViolated(), 1);
    joint->Update();
    EXPECT_NEAR(arm->GetAngularVelocity(), 2.0f, 1e-3f);
    EXPECT_GT(joint->GetAccumulatedAngularImpulse(), 0.0f);
}

TEST_F(AngleJointTest, BrokenAngleJointsActInTheBreakingStepThenNeverAgain)
{
    auto ground = Body(nullptr, Vector2(0, 0), true);
    auto arm = Body(nullptr, Vector2(0, 0));
    auto angle = TAngleJoint::Create(ground, arm, 0.0f);
    auto limit = TAngleLimitJoint::Create(ground, arm, -0.1f, 0.1f);
    // Both joints will exceed 0.3 at an angle of 1.0: the angle joint's error is 1.0, the limit
    // joint's is 1.0 - 0.1 = 0.9.
    angle->SetBreakPoint(0.3f);
    limit->SetBreakPoint(0.3f);
    for (TJoint* joint : {static_cast<TJoint*>(angle.get()), static_cast<TJoint*>(limit.get())}) {
        SCOPED_TRACE(joint->ToString());
        SetTotalRotation(*arm, 1.0f);  // far beyond the break point
        arm->SetAngularVelocity(0.0f);
        joint->PreStep(100.0f);
        joint->Update();
        EXPECT_LT(arm->GetAngularVelocity(), -1.0f);  // the step that measures the error still acts

        // At 0 a fresh measurement would be back under the break point, so a joint that still
        // measured would come back to life here.
        SetTotalRotation(*arm, 0.0f);  // back where it belongs
        for (int step = 0; step < 3; ++step) {
            // Set again in each pass so every step starts with a motion that a live angle joint
            // would cancel.
            arm->SetAngularVelocity(0.5f);
            joint->PreStep(100.0f);
            joint->Update();
            EXPECT_EQ(arm->GetAngularVelocity(), 0.5f) << "step " << step;
        }
    }
    EXPECT_NEAR(angle->GetJointError(), 1.0f, 1e-5f);  // frozen
    EXPECT_NEAR(limit->GetJointError(), 0.9f, 1e-5f);

    // The frozen error of 1.0 is now below the break point, so PreStep measures again and finds
    // the arm at its target.
    angle->SetBreakPoint(2.0f);  // raising the break point revives it
    angle->PreStep(100.0f);
    EXPECT_NEAR(angle->GetJointError(), 0.0f, 1e-5f);
}

TEST_F(AngleJointTest, FactoriesPassTheLimitsLowerFirstAndRegister)
{
    auto sim = TPhysicsSimulator::Create(Vector2(0, 0));
    auto a = Body(sim.get(), Vector2(0, 0));
    auto b = Body(sim.get(), Vector2(0, 0));
    // The four limit values all differ, so swapped or mixed-up arguments would show in the
    // getters.
    auto limit = TJointFactory::CreateAngleLimitJoint(sim.get(), a, b, -0.25f, 0.75f);
    auto fixedLimit = TJointFactory::CreateFixedAngleLimitJoint(sim.get(), a, -0.5f, 1.5f);
    auto angle = TJointFactory::CreateAngleJoint(sim.get(), a, b, 0.3f);
    auto fixedAngle = TJointFactory::CreateFixedAngleJoint(nullptr, a, 0.7f);
    EXPECT_EQ(limit->GetLowerLimit(), -0.25f);
    EXPECT_EQ(limit->GetUpperLimit(), 0.75f);
    EXPECT_EQ(fixedLimit->GetLowerLimit(), -0.5f);
    EXPECT_EQ(fixedLimit->GetUpperLimit(), 1.5f);
    EXPECT_EQ(angle->GetTargetAngle(), 0.3f);
    EXPECT_EQ(fixedAngle->GetTargetAngle(), 0.7f);
    sim->Update(0.01f);
    // Three joints were given the simulator. The fixed angle joint was created with a null one and
    // must not be in the list.
    EXPECT_EQ(sim->GetJointList().Count(), 3);
    EXPECT_FALSE(sim->GetJointList().Contains(fixedAngle));
}

}  // namespace
}  // namespace velmoor
