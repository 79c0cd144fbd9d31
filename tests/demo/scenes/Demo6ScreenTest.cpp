// Demo 6: the levers on their pillars, the two ropes, the hanging ball, and what their springs do
// when the user pushes them about.
#include <algorithm>
#include <cmath>
#include <vector>

#include "demo/debugview/TPhysicsSimulatorView.h"
#include "demo/scenes/Demo6Screen.h"
#include "engine/controllers/TFixedAngleSpring.h"
#include "engine/controllers/TFixedLinearSpring.h"
#include "engine/controllers/TLinearSpring.h"
#include "engine/dynamics/CollisionCategories.h"
#include "engine/dynamics/TGeom.h"
#include "engine/joints/TFixedRevoluteJoint.h"
#include "support/DemoFixture.h"
#include "support/HeapCounter.h"

namespace velmoor::demo::test {
namespace {

// The smallest and largest of a run of values and their mean.
struct Span {
    float low = 1e30f;
    float high = -1e30f;
    double sum = 0.0;
    int count = 0;

    void Add(float value)
    {
        low = std::min(low, value);
        high = std::max(high, value);
        sum += value;
        ++count;
    }
    float Mean() const { return static_cast<float>(sum / count); }
    float HalfRange() const { return (high - low) / 2.0f; }
};

class Demo6Test : public DemoTest {
protected:
    void SetUp() override
    {
        DemoTest::SetUp();
        demo = Open<Demo6Screen>(6);
        ASSERT_NE(demo, nullptr);
    }
    std::vector<std::shared_ptr<TAngularSpringLever>> Levers() const
    {
        return {demo->angularSpringLever1, demo->angularSpringLever2, demo->angularSpringLever3,
                demo->angularSpringLever4};
    }
    // Steps `count` times, collecting lever 1's rotation, and the farthest its hub strays from
    // its hinge.
    Span RunLever1(int count, float* hubStray = nullptr)
    {
        const TAngularSpringLever& lever = *demo->angularSpringLever1;
        Span span;
        for (int i = 0; i < count; ++i) {
            Step();
            span.Add(lever.GetBody()->GetTotalRotation());
            if (hubStray != nullptr) {
                const Vector2 hub = lever._circleGeom->GetPosition();
                *hubStray = std::max(*hubStray, std::hypot(hub.X - 72.0f, hub.Y - 497.0f));
            }
        }
        return span;
    }

    std::shared_ptr<Demo6Screen> demo;
};

TEST_F(Demo6Test, ThePillarsLeversRopesAndBallStandWhereTheirSizesPutThem)
{
    const TPhysicsSimulator& world = *demo->physics;
    EXPECT_EQ(world.GetGravity(), Vector2(0.0f, 200.0f));
    EXPECT_EQ(world.GetMaxContactsToDetect(), 2);
    EXPECT_EQ(demo->view->_enableVerticeView, 0);
    EXPECT_EQ(demo->view->_enableEdgeView, 0);
    EXPECT_EQ(demo->view->_enableAABBView, 1);

    // The wall frame lies just outside the window.
    EXPECT_EQ(demo->border->_width, 1100);
    EXPECT_EQ(demo->border->_height, 844);
    EXPECT_EQ(demo->border->_borderWidth, 38);
    EXPECT_EQ(demo->border->_position, Vector2(512.0f, 384.0f));
    EXPECT_EQ(demo->agent->position, Vector2(512.0f, 100.0f));
    EXPECT_EQ(demo->agent->GetCollisionCategories(), CollisionCategories::Cat5);
    EXPECT_EQ(demo->agent->GetCollidesWith(), 2147483639);

    const struct {
        const char* name;
        std::shared_ptr<TRectanglePlatform> platform;
        int width, height;
        Vector2 centre;
        int group;
    } platforms[] = {
        {"pillar 1", demo->platform1, 102, 460, {46.0f, 543.0f}, 100},
        {"pillar 2", demo->platform2, 102, 537, {512.0f, 504.5f}, 100},
        {"pillar 3", demo->platform3, 102, 460, {977.0f, 543.0f}, 100},
        {"floor", demo->_floor, 1034, 38, {512.0f, 754.0f}, 0},
    };
    for (const auto& p : platforms) {
        SCOPED_TRACE(p.name);
        ASSERT_NE(p.platform, nullptr);
        EXPECT_EQ(p.platform->_width, p.width);
        EXPECT_EQ(p.platform->_height, p.height);
        EXPECT_EQ(p.platform->_position, p.centre);
        EXPECT_EQ(p.platform->_body->IsStatic(), 1);
        EXPECT_EQ(p.platform->_body->GetPosition(), p.centre);
        EXPECT_EQ(p.platform->_geom->GetCollisionGroup(), p.group);
        EXPECT_EQ(p.platform->_geom->GetFrictionCoefficient(), 1.0f);
        EXPECT_FLOAT_EQ(p.platform->_geom->GetRestitutionCoefficient(), 0.2f);
        EXPECT_EQ(p.platform->_texture->GetWidth(), p.width);
        EXPECT_EQ(p.platform->_texture->GetHeight(), p.height);
    }

    // Each lever's hinge: its hub, the revolute joint's anchor, and the bar's centre half a bar
    // away (the first step has moved the bars a little).
    const struct {
        const char* name;
        std::shared_ptr<TAngularSpringLever> lever;
        Vector2 hinge;
        int attachPoint, width;
        float springConstant, dampning;
        float barCentreX;
    } levers[] = {
        {"lever 1", demo->angularSpringLever1, {72.0f, 497.0f}, 0, 200, 1000000.0f, 5000.0f, 172.0f},
        {"lever 2", demo->angularSpringLever2, {486.0f, 343.4f}, 2, 200, 1000000.0f, 5000.0f, 386.0f},
        {"lever 3", demo->angularSpringLever3, {538.0f, 289.7f}, 0, 150, 1000000.0f, 1000.0f, 613.0f},
        {"lever 4", demo->angularSpringLever4, {951.0f, 635.0f}, 2, 200, 1000000.0f, 1000.0f, 851.0f},
    };
    for (const auto& l : levers) {
        SCOPED_TRACE(l.name);
        const TAngularSpringLever& lever = *l.lever;
        EXPECT_NEAR(lever.GetPosition().X, l.hinge.X, 1e-4f);
        EXPECT_NEAR(lever.GetPosition().Y, l.hinge.Y, 1e-4f);
        EXPECT_EQ(lever._revoluteJoint->GetAnchor(), lever.GetPosition());
        EXPECT_EQ(lever.GetAttachPoint(), l.attachPoint);
        EXPECT_EQ(lever.GetRectangleWidth(), l.width);
        EXPECT_EQ(lever.GetRectangleHeight(), 20);
        EXPECT_EQ(lever._fixedAngleSpring->GetSpringConstant(), l.springConstant);
        EXPECT_EQ(lever._fixedAngleSpring->GetDampningConstant(), l.dampning);
        EXPECT_EQ(lever._fixedAngleSpring->GetTargetAngle(), 0.0f);
        EXPECT_EQ(lever._rectGeom->GetCollisionGroup(), 100);
        EXPECT_EQ(lever._circleGeom->GetCollisionGroup(), 100);
        EXPECT_EQ(lever._rectGeom->GetFrictionCoefficient(), 0.5f);
        const TAABB& hub = lever._circleGeom->GetAABB();  // of the bar's height in radius
        EXPECT_NEAR(hub.GetMax().X - hub.GetMin().X, 40.0f, 0.5f);
        EXPECT_NEAR(lever._circleGeom->GetPosition().X, l.hinge.X, 0.05f);
        EXPECT_NEAR(lever._circleGeom->GetPosition().Y, l.hinge.Y, 0.05f);
        EXPECT_NEAR(lever.GetBody()->GetPosition().X, l.barCentreX, 0.05f);
        EXPECT_NEAR(lever.GetBody()->GetPosition().Y, l.hinge.Y, 0.05f);
    }

    // The ropes: 20 links each, their springs' rest lengths the spacing at creation.
    const struct {
        const char* name;
        std::shared_ptr<TSpringRectangleRope> rope;
        Vector2 top;
        int size;
        float mass, length, springConstant, dampning;
        int group;
    } ropes[] = {
        {"rope 1", demo->springRectangleRope1, {683.0f, 314.7f}, 15, 0.5f, 15.0f, 400.0f, 3.0f, 0},
        {"rope 2", demo->springRectangleRope2, {512.0f, 100.0f}, 10, 0.2f, 10.0f, 200.0f, 4.0f, 1},
    };
    for (const auto& r : ropes) {
        SCOPED_TRACE(r.name);
        const TSpringRectangleRope& rope = *r.rope;
        EXPECT_NEAR(rope.GetPosition().X, r.top.X, 1e-4f);
        EXPECT_NEAR(rope.GetPosition().Y, r.top.Y, 1e-4f);
        ASSERT_EQ(rope._rectBody.size(), 20u);
        ASSERT_EQ(rope._rectGeom.size(), 20u);
        ASSERT_EQ(rope._linearSpring.size(), 19u);
        for (size_t i = 0; i < 20; ++i) {
            EXPECT_EQ(rope._rectBody[i]->GetMass(), r.mass);
            EXPECT_EQ(rope._rectGeom[i]->GetCollisionGroup(), r.group);
        }
        for (const auto& spring : rope._linearSpring) {
            EXPECT_NEAR(spring->GetRestLength(), r.length, 1e-3f);
            EXPECT_EQ(spring->GetSpringConstant(), r.springConstant);
            EXPECT_EQ(spring->GetDampningConstant(), r.dampning);
        }
        EXPECT_EQ(rope._rectTexture->GetWidth(), r.size);
    }
    EXPECT_EQ(demo->linearSpring1->GetBody1(), demo->angularSpringLever3->GetBody());
    EXPECT_EQ(demo->linearSpring1->GetAttachPoint1(), Vector2(75.0f, 0.0f));
    EXPECT_EQ(demo->linearSpring1->GetBody2(), demo->springRectangleRope1->GetFirstBody());
    EXPECT_NEAR(demo->linearSpring1->GetRestLength(), std::hypot(5.0f, 25.0f), 1e-3f);
    EXPECT_EQ(demo->linearSpring2->GetBody1(), demo->agent->agentBody);
    EXPECT_EQ(demo->linearSpring2->GetRestLength(), 0.0f);

    EXPECT_EQ(demo->fixedLinearSpring1->GetBody(), demo->hangingBody);
    EXPECT_EQ(demo->fixedLinearSpring1->GetBodyAttachPoint(), Vector2(0.0f, -35.0f));
    EXPECT_EQ(demo->fixedLinearSpring1->GetWorldAttachPoint(), Vector2(777.0f, 100.0f));
    EXPECT_NEAR(demo->fixedLinearSpring1->GetRestLength(), 65.0f, 1e-4f);
    EXPECT_NEAR(demo->hangingBody->GetPosition().X, 777.0f, 1e-3f);

    // The frame, the agent's seven geometries, three pillars and the floor, two per lever, the
    // ball and forty links.
    EXPECT_EQ(world.GetGeomList().Count(), 4 + 7 + 4 + 8 + 1 + 40);
    // Four angle springs, 19 + 19 rope springs, the two joining springs and the ball's.
    EXPECT_EQ(world.GetControllerList().Count(), 4 + 38 + 3);
    EXPECT_EQ(world.GetJointList().Count(), 4);
}

TEST_F(Demo6Test, ALeverPushedDownWithTheMouseSpringsBackToItsStartingAngleAndKeepsItsHinge)
{
    Resume();
    RunLever1(100);
    // At rest the bar sags by its own weight: m g (w / 2) / k = 200 * 100 / 1000000.
    const Span before = RunLever1(146);  // two swings of about 0.73 s
    EXPECT_NEAR(before.Mean(), 0.02f, 0.005f);

    // The far end of the bar (at x = 72 + 190) pulled 120 pixels down.
    float hubStray = 0.0f;
    PressMouseAt(262, 497);
    ASSERT_NE(demo->mousePickSpring, nullptr);
    ASSERT_EQ(demo->mousePickSpring->GetBody(), demo->angularSpringLever1->GetBody());
    for (int i = 1; i <= 40; ++i) {
        input().MoveMouse(262, 497 + 3 * i);
        RunLever1(1, &hubStray);
    }
    const Span pushed = RunLever1(40, &hubStray);
    EXPECT_GT(pushed.Mean(), before.Mean() + 0.15f);  // turned clockwise, the far end down

    // Let go, it swings back up past its rest and rings about it, the swings dying away.
    ReleaseMouse();
    const Span back = RunLever1(40, &hubStray);
    EXPECT_LT(back.low, before.Mean());
    RunLever1(1200, &hubStray);
    const Span later = RunLever1(146, &hubStray);
    EXPECT_NEAR(later.Mean(), before.Mean(), 0.005f);
    EXPECT_LT(later.HalfRange(), 0.3f * (pushed.Mean() - before.Mean()));
    EXPECT_LT(hubStray, 0.5f) << "the hub left its hinge";
}

TEST_F(Demo6Test, TheBallSwingsAboutAPointAHundredPixelsBelowItsStart)
{
    Resume();
    // m g / k = 1 * 200 / 2 = 100 pixels below y = 200. The swing takes 2 pi / sqrt(2) = 4.44 s;
    // its mean over whole swings is the point it swings about, and the swings die away.
    const TBody& ball = *demo->hangingBody;
    Span first;
    for (int i = 0; i < 444; ++i) {
        Step();
        first.Add(ball.GetPosition().Y);
    }
    EXPECT_GT(first.high, 370.0f);
    EXPECT_LT(first.low, 225.0f);
    Step(444 * 4);
    Span fifth;
    for (int i = 0; i < 444; ++i) {
        Step();
        fifth.Add(ball.GetPosition().Y);
    }
    EXPECT_NEAR(first.Mean(), 300.0f, 6.0f);
    EXPECT_NEAR(fifth.Mean(), 300.0f, 3.0f);
    EXPECT_LT(fifth.HalfRange(), 0.8f * first.HalfRange());
    EXPECT_NEAR(ball.GetPosition().X, 777.0f, 2.0f);
}

TEST_F(Demo6Test, TheAgentDrivenRightTowsRope2)
{
    Resume();
    Step(150);  // the agent lands on the middle pillar, the rope heaped beside it
    const TSpringRectangleRope& rope = *demo->springRectangleRope2;
    const Vector2 agentStart = demo->agent->GetPosition();
    const float topStart = rope.GetFirstBody()->GetPosition().X;
    const auto meanX = [&rope] {
        float sum = 0.0f;
        for (const auto& link : rope._rectBody) {
            sum += link->GetPosition().X;
        }
        return sum / static_cast<float>(rope._rectBody.size());
    };
    const float ropeStart = meanX();
    HoldKey(platform::Key::D, 100);
    const Vector2 agent = demo->agent->GetPosition();
    EXPECT_GT(agent.X, agentStart.X + 100.0f);
    const Vector2 top = rope.GetFirstBody()->GetPosition();
    EXPECT_GT(top.X, topStart + 90.0f);
    EXPECT_LT(std::hypot(top.X - agent.X, top.Y - agent.Y), 25.0f);
    // The rest follows, dragged over the pillar's top, and comes off it with the agent.
    Step(100);
    EXPECT_GT(meanX(), ropeStart + 80.0f);
    EXPECT_LT(std::hypot(rope.GetFirstBody()->GetPosition().X - demo->agent->GetPosition().X,
                         rope.GetFirstBody()->GetPosition().Y - demo->agent->GetPosition().Y),
              25.0f);
}

TEST_F(Demo6Test, LeversAndPillarsShareGroup100AndNeverMeet)
{
    // The hubs lie inside the pillars from the start, and the agent and a drag push bars into
    // them; no step makes an arbiter between two geometries of the group.
    std::vector<const TGeom*> group;
    for (const auto& lever : Levers()) {
        group.push_back(lever->_rectGeom.get());
        group.push_back(lever->_circleGeom.get());
    }
    for (const auto& platform : {demo->platform1, demo->platform2, demo->platform3}) {
        group.push_back(platform->_geom.get());
    }
    const auto inGroup = [&group](const TGeom* geom) {
        return std::find(group.begin(), group.end(), geom) != group.end();
    };
    int arbiters = 0;
    int withinGroup = 0;
    const auto run = [&](int count) {
        for (int i = 0; i < count; ++i) {
            Step();
            for (const auto& arbiter : demo->physics->GetArbiterList()) {
                ++arbiters;
                withinGroup += inGroup(arbiter->GetGeomA()) && inGroup(arbiter->GetGeomB()) ? 1 : 0;
            }
        }
    };
    Resume();
    run(100);
    input().PressKey(platform::Key::A);  // the agent off the pillar onto lever 2
    run(120);
    input().ReleaseKey(platform::Key::A);
    PressMouseAt(170, 497);  // lever 1 dragged up into its pillar's side and turned
    for (int i = 1; i <= 30; ++i) {
        input().MoveMouse(170 - 3 * i, 497 - 4 * i);
        run(1);
    }
    ReleaseMouse();
    run(100);
    EXPECT_EQ(withinGroup, 0);
    EXPECT_GT(arbiters, 100) << "the scene made too few contacts to show anything";
}

TEST_F(Demo6Test, SteadyFramesAllocateNothing)
{
    Resume();
    Step(200);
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
