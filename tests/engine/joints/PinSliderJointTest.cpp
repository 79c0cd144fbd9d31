// Pin and slider joints: distance kept while swinging, the slider's free range and end stops,
// slop, side changes, coincident anchors and breaking.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/dynamics/TBodyFactory.h"
#include "engine/joints/TJointFactory.h"
#include "engine/simulator/EngineStartup.h"
#include "engine/simulator/TPhysicsSimulator.h"

namespace velmoor {
namespace {

// Each test gets a fresh fixture, so InitializeEngine runs again before each one and has to
// tolerate repeated calls in one process. Simulators, bodies and joints are locals of the tests.
class PinSliderJointTest : public ::testing::Test {
protected:
    void SetUp() override { InitializeEngine(); }

    // Builds a 20 by 20 box of mass 1, so an impulse and the velocity change it causes have the
    // same number. Passing a null simulator leaves the test to drive the joint itself, calling
    // PreStep once and then Update as often as it wants iterations.
    static std::shared_ptr<TBody> Body(TPhysicsSimulator* sim, const Vector2& at, bool isStatic = false)
    {
        auto body = TBodyFactory::CreateRectangleBody(sim, 20, 20, 1);
        body->SetPosition(at);
        body->SetStatic(isStatic ? 1 : 0);
        return body;
    }
};

TEST_F(PinSliderJointTest, PinJointKeepsItsDistanceWhileADoublePendulumSwings)
{
    auto sim = TPhysicsSimulator::Create(Vector2(0, 100));
    const Vector2 top(400, 100);
    auto upper = Body(sim.get(), Vector2(460, 100));
    auto lower = Body(sim.get(), Vector2(560, 100));
    TJointFactory::CreateFixedRevoluteJoint(sim.get(), upper, top);
    // Anchored off the centres, so the rod also turns the bodies.
    auto pin = TJointFactory::CreatePinJoint(sim.get(), upper, Vector2(10, 0), lower, Vector2(-10, 0));
    // The anchors start at x = 460 + 10 and 560 - 10, so the rod length taken at creation is 550 -
    // 470 = 80.
    ASSERT_FLOAT_EQ(pin->GetTargetDistance(), 80.0f);
    float lowest = 0.0f;
    for (int i = 0; i < 500; ++i) {
        sim->Update(0.01f);
        const float distance = Vector2::Distance(pin->GetWorldAnchor1(), pin->GetWorldAnchor2());
        // The solver corrects the length gradually, so a drift of 1% of the rod is allowed at each
        // step, not just at the end.
        ASSERT_NEAR(distance, 80.0f, 0.8f) << "step " << i;
        lowest = std::max(lowest, lower->GetPosition().Y);
    }
    // Hanging straight, the lower centre is 60 + 10 + 80 + 10 = 160 below the top anchor, at y =
    // 260. Passing 250 therefore needs an almost fully stretched swing, which rules out a pendulum
    // that keeps its length by not moving.
    EXPECT_GT(lowest, 250.0f);  // it really swung down
}

TEST_F(PinSliderJointTest, PinToAStaticBodySwingsTheDynamicAnchorOnACircle)
{
    auto sim = TPhysicsSimulator::Create(Vector2(0, 100));
    auto ground = Body(sim.get(), Vector2(300, 100), true);
    auto bob = Body(sim.get(), Vector2(400, 100));
    auto pin = TJointFactory::CreatePinJoint(sim.get(), ground, Vector2(0, 0), bob, Vector2(0, 0));
    for (int i = 0; i < 300; ++i) {
        sim->Update(0.01f);
        // Both anchors are at the centres, so the distance between the bodies is the rod length
        // and the bob must stay on a circle of radius 100 about the ground body.
        ASSERT_NEAR(Vector2::Distance(bob->GetPosition(), Vector2(300, 100)), 100.0f, 1.0f) << "step " << i;
    }
    EXPECT_EQ(ground->GetPosition(), Vector2(300, 100));
}

TEST_F(PinSliderJointTest, SetTargetDistanceTakesEffectAtTheNextPreStep)
{
    auto a = Body(nullptr, Vector2(0, 0), true);
    auto b = Body(nullptr, Vector2(100, 0));
    auto pin = TPinJoint::Create(a, Vector2(0, 0), b, Vector2(0, 0));
    pin->SetTargetDistance(90.0f);
    // Setting the target only stores it. The error is measured in PreStep, so until then it still
    // reads 0.
    EXPECT_EQ(pin->GetJointError(), 0.0f);
    // The argument is the inverse of the time step: 100 stands for steps of 0.01.
    pin->PreStep(100.0f);
    // The error is current distance minus target, 100 - 90 = 10, so a positive value means the
    // anchors are too far apart.
    EXPECT_FLOAT_EQ(pin->GetJointError(), 10.0f);
    pin->Update();
    EXPECT_NEAR(b->GetLinearVelocity().X, -200.0f, 1e-3f);  // bias 0.2 * 100 * 10, pulling in
}

// With both anchors at one point the line between them has no direction, although the pin is 50
// too short and the slider is below its minimum of 20. Both joints must then do nothing, because
// dividing by the zero distance would spread NaN into the velocities.
TEST_F(PinSliderJointTest, CoincidentAnchorsApplyNothingAndStayFinite)
{
    auto a = Body(nullptr, Vector2(0, 0));
    auto b = Body(nullptr, Vector2(0, 0));
    auto pin = TPinJoint::Create(a, Vector2(0, 0), b, Vector2(0, 0));
    pin->SetTargetDistance(50.0f);
    auto slider = TSliderJoint::Create(a, Vector2(0, 0), b, Vector2(0, 0), 20.0f, 40.0f);
    // The relative velocity gives the joints something to react to, so an impulse along a made-up
    // direction would show up in the exact comparisons below.
    b->SetLinearVelocity(Vector2(1, 2));
    for (int step = 0; step < 10; ++step) {
        // The casts give both list elements the same type. A braced list of a TPinJoint pointer
        // and a TSliderJoint pointer has no common type to deduce.
        for (TJoint* joint : {static_cast<TJoint*>(pin.get()), static_cast<TJoint*>(slider.get())}) {
            joint->PreStep(100.0f);
            for (int i = 0; i < 5; ++i) {
                joint->Update();
            }
        }
    }
    EXPECT_EQ(a->GetLinearVelocity(), Vector2(0, 0));
    EXPECT_EQ(b->GetLinearVelocity(), Vector2(1, 2));
    EXPECT_EQ(pin->GetWorldAnchorDifferenceNormalized(), Vector2(0, 0));
    EXPECT_TRUE(std::isfinite(pin->GetVelocityBias()) && std::isfinite(pin->GetAccumulatedImpulse()));
    EXPECT_TRUE(std::isfinite(slider->GetVelocityBias()) && std::isfinite(slider->GetAccumulatedImpulse()));
    EXPECT_EQ(pin->GetAccumulatedImpulse(), 0.0f);  // nothing piled up while there was no direction
    EXPECT_EQ(slider->GetAccumulatedImpulse(), 0.0f);
}

TEST_F(PinSliderJointTest, TwoStaticBodiesSkipTheStepInsteadOfProducingNaN)
{
    auto a = Body(nullptr, Vector2(0, 0), true);
    auto b = Body(nullptr, Vector2(100, 0), true);
    auto pin = TPinJoint::Create(a, Vector2(0, 0), b, Vector2(0, 0));
    // The target of 50 against a distance of 100 puts the pin in error too, so neither joint is
    // idle merely because it is satisfied.
    pin->SetTargetDistance(50.0f);
    auto slider = TSliderJoint::Create(a, Vector2(0, 0), b, Vector2(0, 0), 20.0f, 40.0f);
    for (TJoint* joint : {static_cast<TJoint*>(pin.get()), static_cast<TJoint*>(slider.get())}) {
        joint->PreStep(100.0f);
        joint->Update();
    }
    EXPECT_EQ(a->GetLinearVelocity(), Vector2(0, 0));
    EXPECT_EQ(b->GetLinearVelocity(), Vector2(0, 0));
    EXPECT_EQ(pin->GetAccumulatedImpulse(), 0.0f);
    EXPECT_EQ(slider->GetAccumulatedImpulse(), 0.0f);
    // The distance of 100 exceeds the maximum of 40 by 60. Measuring the error does not depend on
    // either body being movable.
    EXPECT_FLOAT_EQ(slider->GetJointError(), 60.0f);  // still measured
}

struct SliderRun {
    // Becomes part of the test name, so it must be unique in the suite and hold only letters,
    // digits or underscores.
    const char* name;
    float startDistance;
    float speed;  // of body 2 along +X; body 1 moves the opposite way
    float stop;   // the end stop it must reach and not pass
};

class SliderRuns : public PinSliderJointTest, public ::testing::WithParamInterface<SliderRun> {};

// Lets two equal bodies drift freely towards an end stop, then watches 20 more steps. Gravity and
// linear drag are zero, so any change of velocity comes from the joint and can be compared
// exactly.
TEST_P(SliderRuns, ExertNothingInsideTheRangeAndStopAtTheEnds)
{
    const SliderRun run = GetParam();
    auto sim = TPhysicsSimulator::Create(Vector2(0, 0));
    auto a = Body(sim.get(), Vector2(300, 300));
    auto b = Body(sim.get(), Vector2(300 + run.startDistance, 300));
    a->SetLinearDragCoefficient(0);
    b->SetLinearDragCoefficient(0);
    auto slider = TJointFactory::CreateSliderJoint(sim.get(), a, Vector2(0, 0), b, Vector2(0, 0), 50, 200);
    a->SetLinearVelocity(Vector2(-run.speed, 0));
    b->SetLinearVelocity(Vector2(run.speed, 0));
    const float approach = 2.0f * std::fabs(run.speed);
    // Turns both directions into one inequality. For the minimum stop of 50, a distance of 49.5
    // gives (49.5 - 50) * -1 = 0.5 past the stop, just as 200.5 does at the maximum.
    const float outward = run.speed > 0 ? 1.0f : -1.0f;
    int reachedAt = -1;
    // The gap changes by 80 * 0.01 = 0.8 per step, so covering 100 units takes about 125 steps.
    // The limit of 200 leaves room for that and for the 20 steps after arrival.
    for (int i = 0; i < 200 && (reachedAt < 0 || i < reachedAt + 20); ++i) {
        const Vector2 before = b->GetLinearVelocity();
        const float distanceBefore = b->GetPosition().X - a->GetPosition().X;
        sim->Update(0.01f);
        const float distance = b->GetPosition().X - a->GetPosition().X;
        // The distance before the step decides, because a step that begins inside the range must
        // leave the velocity alone even if it ends beyond a stop.
        if (distanceBefore > 50.0f && distanceBefore < 200.0f && reachedAt < 0) {
            ASSERT_EQ(b->GetLinearVelocity(), before) << "free inside the range, step " << i;
        }
        // One step of travel is 0.8, so a limit of 1 accepts the step that crosses the stop but
        // not a second one at full speed.
        ASSERT_LT((distance - run.stop) * outward, 1.0f) << "past the stop, step " << i;
        if (reachedAt < 0 && std::fabs(distance - run.stop) < 1.0f) {
            reachedAt = i;
        }
    }
    // Without this a run that never arrived would satisfy all the checks in the loop.
    ASSERT_GE(reachedAt, 0);
    // Stopped: what is left is the push back of the positional correction, never outward. The
    // bodies overshoot by at most one step of travel (approach * dt), which the bias corrects at
    // biasFactor / dt: a push back of at most 0.2 * approach.
    const float relative = (b->GetLinearVelocity().X - a->GetLinearVelocity().X) * outward;
    EXPECT_LE(relative, 0.0f);
    // For both runs approach is 80, so the remaining push back may be at most 16.
    EXPECT_LE(-relative, 0.2f * approach + 1e-3f);
    // The centre of mass keeps still: the joint pushes both bodies equally.
    EXPECT_NEAR(a->GetPosition().X + b->GetPosition().X, 600.0f + run.startDistance, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Slider, SliderRuns,
                         ::testing::Values(SliderRun{"apart", 100.0f, 40.0f, 200.0f},
                                           SliderRun{"together", 150.0f, -40.0f, 50.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// One Update after PreStep between a static body 1 and a dynamic body 2 with the given distance
// and speed along the line. Range 50 to 200, slop 0.01, bias 0.2, 1/dt 100.
struct SliderCase {
    float distance;
    // Positive opens the gap to body 1 and negative closes it.
    float speed;
    float expectedSpeed;
};

class SliderCases : public PinSliderJointTest, public ::testing::WithParamInterface<SliderCase> {};

// Body 1 is static and body 2 has mass 1, so a single Update reaches the final speed and no
// iteration is needed.
TEST_P(SliderCases, ActOnlyBeyondTheRangeAndCorrectOnlyBeyondTheSlop)
{
    const SliderCase c = GetParam();
    auto ground = Body(nullptr, Vector2(0, 0), true);
    auto slide = Body(nullptr, Vector2(c.distance, 0));
    slide->SetLinearVelocity(Vector2(c.speed, 0));
    auto slider = TSliderJoint::Create(ground, Vector2(0, 0), slide, Vector2(0, 0), 50, 200);
    slider->PreStep(100.0f);
    slider->Update();
    EXPECT_NEAR(slide->GetLinearVelocity().X, c.expectedSpeed, 1e-3f);
    EXPECT_EQ(slide->GetLinearVelocity().Y, 0.0f);
}

// The slop is a threshold and is not subtracted from the error: at 210 the result is 0.2 * 100 *
// 10 = 200, where subtracting 0.01 first would give 199.8. At 200.005 the excess of 0.005 is below
// it, so the outward speed is removed without any push back.
INSTANTIATE_TEST_SUITE_P(Slider, SliderCases,
                         ::testing::Values(SliderCase{100.0f, 10.0f, 10.0f},     // inside: free
                                           SliderCase{200.005f, 10.0f, 0.0f},    // within the slop: stops
                                           SliderCase{200.005f, -10.0f, -10.0f},  // closing is free
                                           SliderCase{210.0f, 0.0f, -200.0f},    // pulls back by the bias: 0.2 * 100 * 10
                                           SliderCase{49.995f, -10.0f, 0.0f},
                                           SliderCase{49.995f, 10.0f, 10.0f},
                                           SliderCase{40.0f, 0.0f, 200.0f}));

TEST_F(PinSliderJointTest, SliderCrossingFromBeyondTheMaximumToBelowTheMinimumClearsItsImpulse)
{
    auto ground = Body(nullptr, Vector2(0, 0), true);
    auto slide = Body(nullptr, Vector2(210, 0));
    auto slider = TSliderJoint::Create(ground, Vector2(0, 0), slide, Vector2(0, 0), 50, 200);
    slider->PreStep(100.0f);
    slider->Update();
    // A negative impulse pulls the bodies together. It is the value that would be carried into the
    // next PreStep.
    ASSERT_LT(slider->GetAccumulatedImpulse(), 0.0f);

    // Jumps straight from beyond the maximum to below the minimum, so no step inside the range
    // gets a chance to clear the impulse.
    slide->SetPosition(Vector2(40, 0));
    slide->SetLinearVelocity(Vector2(0, 0));
    slider->PreStep(100.0f);
    EXPECT_EQ(slider->GetAccumulatedImpulse(), 0.0f);
    EXPECT_EQ(slide->GetLinearVelocity(), Vector2(0, 0));  // no warm start from the old side
    EXPECT_EQ(slider->IsLowerLimitViolated(), 1);
    EXPECT_EQ(slider->IsUpperLimitViolated(), 0);
    slider->Update();
    // The gap is 10 short of the minimum, which gives the same bias of 200 as before, now pushing
    // outward.
    EXPECT_NEAR(slide->GetLinearVelocity().X, 200.0f, 1e-3f);

    slide->SetPosition(Vector2(100, 0));  // back inside: everything cleared
    slider->PreStep(100.0f);
    EXPECT_EQ(slider->GetAccumulatedImpulse(), 0.0f);
    EXPECT_EQ(slider->IsLowerLimitViolated(), 0);
    // The current anchor position is the world anchor of body 1, which is at the origin.
    EXPECT_EQ(slider->GetCurrentAnchorPosition(), Vector2(0, 0));
    EXPECT_EQ(slider->GetWorldAnchor2(), Vector2(100, 0));
}

TEST_F(PinSliderJointTest, BrokenPinAppliesTheWarmStartOnceThenNothing)
{
    auto a = Body(nullptr, Vector2(0, 0));
    auto b = Body(nullptr, Vector2(100, 0));
    auto pin = TPinJoint::Create(a, Vector2(0, 0), b, Vector2(0, 0));
    pin->SetBreakPoint(1.0f);
    // Stands for the impulse left by an earlier step, which PreStep applies again as the warm
    // start.
    pin->SetAccumulatedImpulse(3.0f);
    // The error becomes 5, above the break point of 1.
    b->SetPosition(Vector2(105, 0));
    pin->PreStep(100.0f);
    pin->Update();
    EXPECT_EQ(b->GetLinearVelocity(), Vector2(3, 0));  // the warm start only
    EXPECT_EQ(a->GetLinearVelocity(), Vector2(-3, 0));

    b->SetPosition(Vector2(100, 0));
    a->SetLinearVelocity(Vector2(0, 0));
    b->SetLinearVelocity(Vector2(0, 0));
    // A working pin would cancel this relative speed of 7. The distance is back at its target
    // here, so only the broken state explains the joint staying idle.
    b->SetLinearVelocity(Vector2(7, 0));
    pin->PreStep(100.0f);
    pin->Update();
    EXPECT_EQ(b->GetLinearVelocity(), Vector2(7, 0));
    EXPECT_FLOAT_EQ(pin->GetJointError(), 5.0f);  // frozen
}

TEST_F(PinSliderJointTest, AnchorsAreBodyLocalAndRotateWithTheBody)
{
    auto a = Body(nullptr, Vector2(100, 100));
    a->SetRotation(MathHelper::PiOver2);
    auto b = Body(nullptr, Vector2(300, 100));
    auto pin = TPinJoint::Create(a, Vector2(10, 0), b, Vector2(0, 5));
    // The target uses the anchors unrotated; the world anchors use the rotation.
    EXPECT_NEAR(pin->GetTargetDistance(), Vector2(190, 5).Length(), 1e-3f);
    // The quarter turn takes the local (10, 0) to (0, 10), so the world anchor is (100, 110). The
    // target above still used (110, 100) to (300, 105), a difference of (190, 5).
    EXPECT_NEAR(pin->GetWorldAnchor1().X, 100.0f, 1e-4f);
    EXPECT_NEAR(pin->GetWorldAnchor1().Y, 110.0f, 1e-4f);
    EXPECT_EQ(pin->GetWorldAnchor2(), Vector2(300, 105));
    // World anchors are worked out from the current local anchor when asked for, so the change
    // shows at once, without a PreStep.
    pin->SetAnchor2(Vector2(-5, 0));
    EXPECT_EQ(pin->GetAnchor2(), Vector2(-5, 0));
    EXPECT_EQ(pin->GetWorldAnchor2(), Vector2(295, 100));

    // Without a simulator the slider is built but not registered. The bodies are about 200 apart,
    // far outside the range of 1 to 2, and creation accepts that.
    auto slider = TJointFactory::CreateSliderJoint(nullptr, a, Vector2(10, 0), b, Vector2(0, 0), 1, 2);
    EXPECT_EQ(slider->GetMin(), 1.0f);
    EXPECT_EQ(slider->GetMax(), 2.0f);
    EXPECT_NEAR(slider->GetCurrentAnchorPosition().Y, 110.0f, 1e-4f);
}

}  // namespace
}  // namespace velmoor
