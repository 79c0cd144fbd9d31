// Demo 7: the sixteen spiders, their pose timer, whom they collide with, and their joints driven
// relative to their bodies whatever way up they are.
#include <cmath>

#include "demo/scenes/Demo7Screen.h"
#include "engine/dynamics/CollisionCategories.h"
#include "engine/dynamics/TGeom.h"
#include "engine/joints/TAngleJoint.h"
#include "engine/joints/TRevoluteJoint.h"
#include "support/DemoFixture.h"
#include "support/HeapCounter.h"

namespace velmoor::demo::test {
namespace {

// How far each hip and knee is from its target, as the angle joints measure it: the second
// body's total rotation less the first's.
struct JointErrors {
    float leftHip, rightHip, leftKnee, rightKnee;

    static JointErrors Of(const TSpider& spider)
    {
        const auto relative = [](const std::shared_ptr<TBody>& a, const std::shared_ptr<TBody>& b) {
            return b->GetTotalRotation() - a->GetTotalRotation();
        };
        return {relative(spider._body, spider._leftUpperLegBody) + spider._shoulderTargetAngle,
                relative(spider._body, spider._rightUpperLegBody) - spider._shoulderTargetAngle,
                relative(spider._leftUpperLegBody, spider._leftLowerLegBody) + spider._kneeTargetAngle,
                relative(spider._rightUpperLegBody, spider._rightLowerLegBody) - spider._kneeTargetAngle};
    }
    float Largest() const
    {
        return std::max({std::fabs(leftHip), std::fabs(rightHip), std::fabs(leftKnee), std::fabs(rightKnee)});
    }
};

class Demo7Test : public DemoTest {
protected:
    void SetUp() override
    {
        DemoTest::SetUp();
        demo = Open<Demo7Screen>(7);
        ASSERT_NE(demo, nullptr);
        ASSERT_EQ(demo->spiders.size(), 16u);
    }
    // The spider that a geometry belongs to, by its collision group; -1 for the agent and walls.
    static int SpiderOf(const TGeom& geom)
    {
        const int index = geom.GetCollisionGroup() - Demo7Screen::FirstSpiderGroup;
        return index >= 0 && index < Demo7Screen::SpiderCount ? index : -1;
    }

    std::shared_ptr<Demo7Screen> demo;
};

TEST_F(Demo7Test, SixteenSpidersStartInOneColumnWithTheirLegsStretchedOutLevel)
{
    const TPhysicsSimulator& world = *demo->physics;
    EXPECT_EQ(world.GetGravity(), Vector2(0.0f, 150.0f));
    EXPECT_EQ(world.GetMaxContactsToDetect(), 5);
    EXPECT_EQ(world.GetMaxContactsToResolve(), 2);
    EXPECT_EQ(world.GetIterations(), 10);
    EXPECT_FLOAT_EQ(world.GetBiasFactor(), 0.4f);
    EXPECT_EQ(demo->border->_width, 1024);
    EXPECT_EQ(demo->border->_height, 768);
    EXPECT_EQ(demo->border->_borderWidth, 38);
    EXPECT_EQ(demo->border->_position, Vector2(512.0f, 384.0f));
    EXPECT_EQ(demo->agent->position, Vector2(312.0f, 384.0f));
    EXPECT_EQ(demo->agent->GetCollisionCategories(), CollisionCategories::Cat5);
    EXPECT_EQ(demo->agent->GetCollidesWith(), 2147483639);
    EXPECT_FLOAT_EQ(demo->agent->agentBody->GetLinearDragCoefficient(), 0.001f);
    // The frame, the agent and five bodies a spider; eight joints a spider.
    EXPECT_EQ(world.GetBodyList().Count(), 1 + 1 + 16 * 5);
    EXPECT_EQ(world.GetJointList().Count(), 16 * 8);

    for (size_t i = 0; i < demo->spiders.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "spider " << i);
        const TSpider& spider = *demo->spiders[i];
        const float x = 512.0f;
        const float y = 180.0f + 30.0f * static_cast<float>(i);
        EXPECT_EQ(spider._position, Vector2(x, y));
        EXPECT_EQ(spider.GetCollisionGroup(), 1001 + static_cast<int>(i));
        for (const auto& geom : {spider._geom, spider._leftUpperLegGeom, spider._leftLowerLegGeom,
                                 spider._rightUpperLegGeom, spider._rightLowerLegGeom}) {
            EXPECT_EQ(geom->GetCollisionGroup(), 1001 + static_cast<int>(i));
            EXPECT_EQ(geom->GetCollisionCategory(), CollisionCategories::All);
        }
        const struct {
            const char* name;
            std::shared_ptr<TRevoluteJoint> joint;
            float anchorX;
        } hinges[] = {
            {"left hip", spider._leftShoulderRevoluteJoint, x - 20.0f},
            {"right hip", spider._rightShoulderRevoluteJoint, x + 20.0f},
            {"left knee", spider._leftKneeRevoluteJoint, x - 60.0f},
            {"right knee", spider._rightKneeRevoluteJoint, x + 60.0f},
        };
        for (const auto& h : hinges) {
            SCOPED_TRACE(h.name);
            EXPECT_EQ(h.joint->GetAnchor(), Vector2(h.anchorX, y));
        }
        EXPECT_EQ(spider._leftShoulderRevoluteJoint->GetBody1(), spider._body);
        EXPECT_EQ(spider._leftKneeRevoluteJoint->GetBody1(), spider._leftUpperLegBody);
        EXPECT_EQ(spider._rightKneeAngleJoint->GetBody2(), spider._rightLowerLegBody);
        for (const auto& joint : {spider._leftShoulderAngleJoint, spider._rightShoulderAngleJoint,
                                  spider._leftKneeAngleJoint, spider._rightKneeAngleJoint}) {
            EXPECT_EQ(joint->GetMaxImpulse(), 300.0f);
        }
        // One update has run: the stretched pose's targets.
        EXPECT_EQ(spider._leftShoulderAngleJoint->GetTargetAngle(), -0.2f);
        EXPECT_EQ(spider._rightShoulderAngleJoint->GetTargetAngle(), 0.2f);
        EXPECT_EQ(spider._leftKneeAngleJoint->GetTargetAngle(), -0.4f);
        EXPECT_EQ(spider._rightKneeAngleJoint->GetTargetAngle(), 0.4f);
    }
}

TEST_F(Demo7Test, ThePoseChangesOnThe401stStepAndEvery401After)
{
    Resume();
    const TSpider& spider = *demo->spiders[5];
    int steps = 1;  // the first update, behind the pause screen
    const auto stepsUntilTheNextChange = [&] {
        const int flexed = spider._kneeFlexed;
        const int from = steps;
        while (spider._kneeFlexed == flexed && steps < from + 1000) {
            Step();
            ++steps;
        }
        return steps - from;
    };
    // The first change lands on step 401 itself, counted from the first.
    EXPECT_EQ(stepsUntilTheNextChange() + 1, 401);
    EXPECT_EQ(steps, 401);
    EXPECT_EQ(spider._kneeFlexed, 1);
    EXPECT_EQ(spider._s, 0.0f);
    EXPECT_EQ(spider._leftKneeAngleJoint->GetTargetAngle(), -1.4f);
    EXPECT_EQ(spider._rightKneeAngleJoint->GetTargetAngle(), 1.4f);
    EXPECT_EQ(spider._leftShoulderAngleJoint->GetTargetAngle(), -1.2f);
    EXPECT_EQ(spider._rightShoulderAngleJoint->GetTargetAngle(), 1.2f);
    // Every spider changed on that step, and the legs follow: flexed a second later.
    for (const auto& other : demo->spiders) {
        EXPECT_EQ(other->_kneeFlexed, 1);
    }
    Step(100);
    steps += 100;
    EXPECT_LT(JointErrors::Of(spider).Largest(), 0.1f);

    EXPECT_EQ(stepsUntilTheNextChange() + 100, 401);
    EXPECT_EQ(spider._kneeFlexed, 0);
    EXPECT_EQ(spider._rightKneeAngleJoint->GetTargetAngle(), 0.4f);
    EXPECT_EQ(spider._leftShoulderAngleJoint->GetTargetAngle(), -0.2f);
    EXPECT_EQ(stepsUntilTheNextChange(), 401);
    EXPECT_EQ(steps, 3 * 401);
    EXPECT_EQ(spider._kneeFlexed, 1);

    // Behind the pause screen the timer stands still.
    PressEscape();
    const float paused = spider._s;
    Step(500);
    EXPECT_EQ(spider._kneeFlexed, 1);
    EXPECT_EQ(spider._s, paused);
}

TEST_F(Demo7Test, TwoSpidersCollideButThePartsOfOneNeverDo)
{
    Resume();
    int betweenSpiders = 0;
    int withinOne = 0;
    for (int i = 0; i < 500; ++i) {
        Step();
        for (const auto& arbiter : demo->physics->GetArbiterList()) {
            const int a = SpiderOf(*arbiter->GetGeomA());
            const int b = SpiderOf(*arbiter->GetGeomB());
            if (a >= 0 && b >= 0) {
                (a == b ? withinOne : betweenSpiders) += 1;
            }
        }
    }
    EXPECT_GT(betweenSpiders, 100);
    EXPECT_EQ(withinOne, 0);
}

TEST_F(Demo7Test, ASpiderDraggedUpsideDownKeepsDrivingItsJointsToTheTargetsRelativeToItsBody)
{
    Resume();
    Step(430);  // the legs flexed at step 401 and have had time to get there
    TSpider& spider = *demo->spiders[8];
    const Vector2 at = spider.GetBody()->GetPosition();
    // Grabbed near the top of its body, lifted, then swung round by the pointer: the spider
    // tumbles, over and over.
    PressMouseAt(static_cast<int>(at.X), static_cast<int>(at.Y) - 14);
    ASSERT_NE(demo->mousePickSpring, nullptr);
    ASSERT_EQ(demo->mousePickSpring->GetBody(), spider.GetBody());
    for (int i = 1; i <= 50; ++i) {
        input().MoveMouse(static_cast<int>(at.X), static_cast<int>(at.Y) - 14 - 8 * i);
        Step();
    }
    Step(100);
    const Vector2 lifted = spider.GetBody()->GetPosition();
    int upsideDown = 0;
    float largestError = 0.0f;
    int swung = 0;
    const auto swing = [&](int steps, bool measure) {  // round and round, half a turn a second
        for (int i = 1; i <= steps; ++i) {
            const float a = 3.14159265f * static_cast<float>(++swung) / 100.0f;
            input().MoveMouse(static_cast<int>(lifted.X + 100.0f * std::sin(a)),
                              static_cast<int>(lifted.Y - 100.0f * std::cos(a)));
            Step();
            if (measure && std::cos(spider.GetBody()->GetTotalRotation()) < -0.7f) {
                ++upsideDown;
                largestError = std::max(largestError, JointErrors::Of(spider).Largest());
            }
        }
    };
    swing(215, true);  // to step 797, still flexed
    ASSERT_EQ(spider._kneeFlexed, 1);
    EXPECT_GT(upsideDown, 10);
    EXPECT_LT(largestError, 0.05f);

    // Straightened at step 802 while held; once the legs got there, the same.
    swing(60, false);
    ASSERT_EQ(spider._kneeFlexed, 0);
    upsideDown = 0;
    largestError = 0.0f;
    swing(300, true);
    EXPECT_GT(upsideDown, 10);
    EXPECT_LT(largestError, 0.05f);
    ASSERT_NE(demo->mousePickSpring, nullptr);
    EXPECT_EQ(demo->mousePickSpring->GetBody(), spider.GetBody());
}

TEST_F(Demo7Test, SteadyFramesAllocateNothing)
{
    Resume();
    Step(450);  // through the first change of pose
    for (int i = 0; i < 3; ++i) {
        Step();
        DrawFrame();
    }
    for (int diagnostics : {0, 1}) {
        SCOPED_TRACE(diagnostics ? "debug view on" : "debug view off");
        demo->physics->EnableDiagnostics = diagnostics;
        Step();
        DrawFrame();
        EXPECT_EQ(AllocationsOfSteadyFrames(10), 0);
    }
}

}  // namespace
}  // namespace velmoor::demo::test
