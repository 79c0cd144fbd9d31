// The circular interpolator and the interactive angle joint built on it.
#include <gtest/gtest.h>

#include "engine/dynamics/TBodyFactory.h"
#include "engine/joints/TJointFactory.h"
#include "engine/simulator/EngineStartup.h"
#include "engine/simulator/TPhysicsSimulator.h"

namespace velmoor {
namespace {

constexpr float kPi = 3.14159265f;

struct InterpolationCase {
    float x, y;
    float expected;
};

class CircularInterpolatorCases : public ::testing::TestWithParam<InterpolationCase> {};

// Values 10, 20, 30, 40 at +X, +Y, -X, -Y; range [-100, 100].
TEST_P(CircularInterpolatorCases, BlendsTheFourDirectionValues)
{
    const InterpolationCase c = GetParam();
    auto interpolator = TCircularInterpolator::Create(10, 20, 30, 40, -100, 100);
    EXPECT_NEAR(interpolator->GetValue(c.x, c.y), c.expected, 1e-4f) << c.x << ", " << c.y;
    EXPECT_EQ(interpolator->GetValueFromVector(Vector2(c.x, c.y)), interpolator->GetValue(c.x, c.y));
}

INSTANTIATE_TEST_SUITE_P(
    Directions, CircularInterpolatorCases,
    ::testing::Values(InterpolationCase{1, 0, 10}, InterpolationCase{0, 1, 20}, InterpolationCase{-1, 0, 30},
                      InterpolationCase{0, -1, 40},
                      // Shorter inputs along an axis move toward the mean of its two opposite values.
                      InterpolationCase{0.5f, 0, 15}, InterpolationCase{0, 0.5f, 25},
                      InterpolationCase{-0.5f, 0, 25}, InterpolationCase{0, -0.5f, 35},
                      InterpolationCase{0, 0, 0},
                      // Inside a quadrant: a from the angle, blended by (1 - |y - x|) / 2.
                      // (1, 1): a = 0.5, circle values 15 and 35, t = 0: their mean.
                      InterpolationCase{1, 1, 25},
                      // (1, 0.5): a = atan(0.5) * 2/pi = 0.295167, t = 0.5:
                      // lerp(12.95167, 32.95167, 0.25) = 17.95167.
                      InterpolationCase{1, 0.5f, 17.95167f},
                      // (-1, 1): a = 0.5, circle values lerp(20, 30) = 25 and lerp(40, 10) = 25.
                      InterpolationCase{-1, 1, 25},
                      // (-1, -0.5): a = 0.295167, t = 0.5: lerp(32.95167, 12.95167, 0.25) = 27.95167.
                      InterpolationCase{-1, -0.5f, 27.95167f},
                      // (0.5, -1): a = (atan2(-1, 0.5) + pi/2) * 2/pi = 0.295167, t = 1.5:
                      // lerp(lerp(40, 10, a), lerp(20, 30, a), -0.25) = lerp(31.14499, 22.95167, -0.25).
                      InterpolationCase{0.5f, -1, 33.19332f}));

TEST(CircularInterpolatorTest, ResultIsClampedIntoTheRange)
{
    auto interpolator = TCircularInterpolator::Create(-5, 20, 30, 40, -kPi, 2 * kPi);
    EXPECT_FLOAT_EQ(interpolator->GetValue(1, 0), -kPi);       // -5 is below the range
    EXPECT_FLOAT_EQ(interpolator->GetValue(0, 1), 2 * kPi);    // 20 is above it
    auto positive = TCircularInterpolator::Create(1, 2, 3, 4, 0.5f, 10);
    EXPECT_FLOAT_EQ(positive->GetValue(0, 0), 0.5f);           // 0 clamped up to the minimum
    TCircularInterpolator defaults;                            // minimum 1e-38 unless created
    EXPECT_FLOAT_EQ(defaults.GetValue(0, 0), 1e-38f);
}

TEST(InteractiveAngleJointTest, LoadsBothJointsAndSteersTheAngleJointsTarget)
{
    InitializeEngine();
    auto sim = TPhysicsSimulator::Create(Vector2(0, 0));
    auto torso = TBodyFactory::CreateRectangleBody(sim.get(), 40, 40, 1);
    auto limb = TBodyFactory::CreateRectangleBody(sim.get(), 40, 10, 1);
    torso->SetPosition(Vector2(100, 100));
    limb->SetPosition(Vector2(140, 100));
    auto joint = TJointFactory::CreateInteractiveAngleJoint(sim.get(), 0.1f, 0.2f, 0.3f, 0.4f, -kPi, 2 * kPi, 0.25f,
                                                            Vector2(120, 100), torso, limb);
    sim->Update(0.01f);
    ASSERT_EQ(sim->GetJointList().Count(), 2);
    EXPECT_EQ(sim->GetJointList()[0], joint->GetRevoluteJoint());  // revolute first, then angle
    EXPECT_EQ(sim->GetJointList()[1], joint->GetAngleJoint());
    EXPECT_EQ(joint->GetRevoluteJoint()->GetSoftness(), 0.25f);
    EXPECT_EQ(joint->GetRevoluteJoint()->GetAnchor(), Vector2(120, 100));
    EXPECT_EQ(joint->GetAngleJoint()->GetTargetAngle(), 0.0f);

    joint->CalculateJoint(0, -1);
    EXPECT_FLOAT_EQ(joint->GetAngleJoint()->GetTargetAngle(), 0.4f);
    for (int i = 0; i < 200; ++i) {
        sim->Update(0.01f);
    }
    EXPECT_NEAR(limb->GetTotalRotation() - torso->GetTotalRotation(), 0.4f, 0.01f);
    EXPECT_LT(joint->GetRevoluteJoint()->GetJointError(), 1.0f);

    joint->Unload(sim.get());
    sim->Update(0.01f);
    EXPECT_EQ(sim->GetJointList().Count(), 0);

    auto loose = TJointFactory::CreateInteractiveAngleJoint(nullptr, 0, 0, 0, 0, -1, 1, 0, Vector2(0, 0), torso, limb);
    sim->Update(0.01f);
    EXPECT_EQ(sim->GetJointList().Count(), 0);
    EXPECT_TRUE(loose->GetAngleJoint() != nullptr);
}

}  // namespace
}  // namespace velmoor
