// Demo 5: twelve rows of circles whose collision categories and masks decide what meets what:
// colours meet their own colour and black, black meets everything but the agent, the agent
// everything but black.
#include <cmath>
#include <set>

#include "demo/scenes/Demo5Screen.h"
#include "demo/drawing/TDemoError.h"
#include "engine/collision/TArbiter.h"
#include "engine/dynamics/TGeom.h"
#include "support/DemoFixture.h"
#include "support/HeapCounter.h"

namespace velmoor::demo::test {
namespace {

class Demo5Test : public DemoTest {
protected:
    void SetUp() override
    {
        DemoTest::SetUp();
        demo = Open<Demo5Screen>(5);
        ASSERT_NE(demo, nullptr);
    }
    // Whether any arbiter of the world now pairs a geometry of `a` with one of `b`.
    bool Touching(const std::set<const TGeom*>& a, const std::set<const TGeom*>& b) const
    {
        for (const auto& arbiter : demo->physics->GetArbiterList()) {
            const TGeom* ga = arbiter->GetGeomA();
            const TGeom* gb = arbiter->GetGeomB();
            if ((a.contains(ga) && b.contains(gb)) || (a.contains(gb) && b.contains(ga))) {
                return true;
            }
        }
        return false;
    }
    static std::set<const TGeom*> GeomsOf(std::initializer_list<const TCircles*> rows)
    {
        std::set<const TGeom*> geoms;
        for (const TCircles* row : rows) {
            for (const auto& geom : row->GetCircleGeoms()) {
                geoms.insert(geom.get());
            }
        }
        return geoms;
    }
    std::set<const TGeom*> AgentGeoms() const
    {
        std::set<const TGeom*> geoms;
        for (const auto& geom : demo->agent->agentGeom) {
            geoms.insert(geom.get());
        }
        return geoms;
    }
    // Drags the body under `from` to `to` in `steps` even moves of the pointer, calling `each`
    // after every step, then holds it there for `hold` steps and lets go.
    template <class Each>
    void Drag(Vector2 from, Vector2 to, int steps, int hold, Each each)
    {
        PressMouseAt(static_cast<int>(from.X), static_cast<int>(from.Y));
        ASSERT_NE(demo->mousePickSpring, nullptr) << "nothing under the pointer";
        for (int i = 1; i <= steps + hold; ++i) {
            const Vector2 p = Vector2::Lerp(from, to, static_cast<float>(std::min(i, steps)) / static_cast<float>(steps));
            input().MoveMouse(static_cast<int>(std::lround(p.X)), static_cast<int>(std::lround(p.Y)));
            Step();
            each();
        }
        ReleaseMouse();
    }

    std::shared_ptr<Demo5Screen> demo;
};

TEST_F(Demo5Test, TheRowsLieOnTheirLinesWithTheirSizesColoursAndCollisionSettings)
{
    constexpr float W = 1024, H = 768;
    const struct {
        const char* name;
        std::shared_ptr<TCircles> Demo5Screen::*row;
        Vector2 start, end;
        int count, radius;
        uint8_t a, r, g, b;
        int categories, collidesWith;
    } cases[] = {
        {"red 1", &Demo5Screen::redCircles1, {100, 100}, {100, H - 100}, 15, 15, 175, 200, 0, 0, 1, 25},
        {"red 2", &Demo5Screen::redCircles2, {200, 200}, {200, H - 200}, 15, 12, 175, 200, 0, 0, 1, 25},
        {"red 3", &Demo5Screen::redCircles3, {300, 300}, {300, H - 300}, 10, 9, 175, 200, 0, 0, 1, 25},
        {"green 1", &Demo5Screen::greenCircles1, {200, 100}, {W - 200, 100}, 15, 15, 175, 0, 200, 0, 2, 26},
        {"green 2", &Demo5Screen::greenCircles2, {300, 200}, {W - 300, 200}, 15, 12, 175, 0, 200, 0, 2, 26},
        {"green 3", &Demo5Screen::greenCircles3, {400, 300}, {W - 400, 300}, 10, 9, 175, 0, 200, 0, 2, 26},
        {"blue 1", &Demo5Screen::blueCircles1, {W - 100, 100}, {W - 100, H - 100}, 15, 15, 175, 0, 0, 200, 4, 28},
        {"blue 2", &Demo5Screen::blueCircles2, {W - 200, 200}, {W - 200, H - 200}, 15, 12, 175, 0, 0, 200, 4, 28},
        {"blue 3", &Demo5Screen::blueCircles3, {W - 300, 300}, {W - 300, H - 300}, 10, 9, 175, 0, 0, 200, 4, 28},
        {"black 1", &Demo5Screen::blackCircles1, {200, H - 100}, {W - 200, H - 100}, 15, 15, 200, 0, 0, 0, 8,
         2147483631},
        {"black 2", &Demo5Screen::blackCircles2, {300, H - 200}, {W - 300, H - 200}, 15, 12, 200, 0, 0, 0, 8,
         2147483631},
        {"black 3", &Demo5Screen::blackCircles3, {400, H - 300}, {W - 400, H - 300}, 10, 9, 200, 0, 0, 0, 8,
         2147483631},
    };
    int circles = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TCircles& row = *(demo.get()->*c.row);
        ASSERT_EQ(row.GetCircleBodies().size(), static_cast<size_t>(c.count));
        ASSERT_EQ(row.GetCircleGeoms().size(), static_cast<size_t>(c.count));
        circles += c.count;
        EXPECT_EQ(row.GetRadius(), c.radius);
        EXPECT_EQ(row.GetColor().A, c.a);
        EXPECT_EQ(row.GetColor().R, c.r);
        EXPECT_EQ(row.GetColor().G, c.g);
        EXPECT_EQ(row.GetColor().B, c.b);
        EXPECT_EQ(row.GetBorderColor().A, 255);
        EXPECT_EQ(row.GetBorderColor().R + row.GetBorderColor().G + row.GetBorderColor().B, 0);
        // The first circle exactly on the start point, the last exactly on the end point, the
        // others evenly between (the world has stepped once: nothing moves without a push).
        const auto& bodies = row.GetCircleBodies();
        EXPECT_EQ(bodies.front()->GetPosition(), c.start);
        EXPECT_EQ(bodies.back()->GetPosition(), c.end);
        const Vector2 gap = Vector2::ScaleVector(Vector2::SubtractVectors(c.end, c.start), 1.0f / (c.count - 1));
        for (size_t i = 0; i < bodies.size(); ++i) {
            SCOPED_TRACE(i);
            const Vector2 p = bodies[i]->GetPosition();
            EXPECT_NEAR(p.X, c.start.X + gap.X * static_cast<float>(i), 1e-3f);
            EXPECT_NEAR(p.Y, c.start.Y + gap.Y * static_cast<float>(i), 1e-3f);
            EXPECT_EQ(bodies[i]->GetMass(), 0.5f);
            const TGeom& geom = *row.GetCircleGeoms()[i];
            EXPECT_EQ(geom.GetBody(), bodies[i]);
            EXPECT_EQ(geom.GetLocalVertices()->Count(), 10);
            EXPECT_FLOAT_EQ(geom.GetRestitutionCoefficient(), 0.7f);
            EXPECT_FLOAT_EQ(geom.GetFrictionCoefficient(), 0.2f);
            EXPECT_EQ(geom.GetCollisionCategory(), c.categories);
            EXPECT_EQ(geom.GetCollidesWith(), c.collidesWith);
        }
    }
    EXPECT_EQ(circles, 160);
    // The circles, the agent and the walls' body; no gravity, two contacts per pair.
    EXPECT_EQ(demo->physics->GetBodyList().Count(), 162);
    EXPECT_EQ(demo->physics->GetGeomList().Count(), 160 + 7 + 4);
    EXPECT_EQ(demo->physics->GetGravity(), Vector2(0.0f, 0.0f));
    EXPECT_EQ(demo->physics->GetMaxContactsToDetect(), 2);
    EXPECT_EQ(demo->agent->GetPosition(), Vector2(512.0f, 384.0f));
    // The walls cover the window's outer 38 pixels: left, right, top, bottom.
    const auto& walls = demo->border->GetGeoms();
    EXPECT_EQ(walls[0]->GetPosition(), Vector2(19.0f, 384.0f));
    EXPECT_EQ(walls[1]->GetPosition(), Vector2(1005.0f, 384.0f));
    EXPECT_EQ(walls[2]->GetPosition(), Vector2(512.0f, 19.0f));
    EXPECT_EQ(walls[3]->GetPosition(), Vector2(512.0f, 749.0f));
    EXPECT_EQ(demo->border->GetTextures()[0]->GetWidth(), 38);
    for (const auto& geom : demo->agent->agentGeom) {
        EXPECT_EQ(geom->GetCollisionCategory(), 16);
        EXPECT_EQ(geom->GetCollidesWith(), 2147483639);
    }
}

TEST_F(Demo5Test, ARedCircleDraggedUpPassesThroughAGreenRowAndDraggedDownHitsABlackOne)
{
    Resume();
    const auto red = GeomsOf({demo->redCircles3.get()});
    const auto green = GeomsOf({demo->greenCircles1.get(), demo->greenCircles2.get(), demo->greenCircles3.get()});
    const auto& redRow = demo->redCircles3->GetCircleBodies();

    // The top red circle of the inner row, (300, 300), straight up through the middle green
    // row's first circle, which sits on (300, 200), and on through the outer green row.
    const std::shared_ptr<TBody> greenInTheWay = demo->greenCircles2->GetCircleBodies().front();
    bool metGreen = false;
    Drag({300, 300}, {300, 70}, 60, 60, [&] { metGreen = metGreen || Touching(red, green); });
    EXPECT_FALSE(metGreen);
    EXPECT_LT(redRow.front()->GetPosition().Y, 110.0f);
    EXPECT_EQ(greenInTheWay->GetPosition(), Vector2(300.0f, 200.0f));
    EXPECT_EQ(greenInTheWay->GetLinearVelocity(), Vector2(0.0f, 0.0f));

    // The bottom one, (300, 468), straight down into the middle black row's first circle on
    // (300, 568): they collide and the black circle is pushed on down.
    const std::shared_ptr<TBody> blackInTheWay = demo->blackCircles2->GetCircleBodies().front();
    const auto blackGeom = std::set<const TGeom*>{demo->blackCircles2->GetCircleGeoms().front().get()};
    bool metBlack = false;
    Drag({300, 468}, {300, 640}, 60, 30, [&] { metBlack = metBlack || Touching(red, blackGeom); });
    EXPECT_TRUE(metBlack);
    EXPECT_GT(blackInTheWay->GetPosition().Y, 580.0f);
    EXPECT_GT(blackInTheWay->GetLinearVelocity().Y, 0.0f);
}

TEST_F(Demo5Test, TheAgentPushesColouredCirclesAsideButPassesThroughBlackOnes)
{
    Resume();
    const auto agentGeoms = AgentGeoms();
    const auto greenRow = GeomsOf({demo->greenCircles3.get()});
    const auto black = GeomsOf({demo->blackCircles1.get(), demo->blackCircles2.get(), demo->blackCircles3.get()});

    // Up into the inner green row (y = 300, just above the agent's top at about 330).
    bool metGreen = false;
    input().PressKey(platform::Key::W);
    for (int i = 0; i < 80; ++i) {
        Step();
        metGreen = metGreen || Touching(agentGeoms, greenRow);
    }
    input().ReleaseKey(platform::Key::W);
    EXPECT_TRUE(metGreen);
    int pushed = 0;
    for (const auto& body : demo->greenCircles3->GetCircleBodies()) {
        pushed += body->GetPosition().Y < 295.0f && body->GetLinearVelocity().Y < 0.0f ? 1 : 0;
    }
    EXPECT_GE(pushed, 2);

    // Then down, through the inner black row (y = 468) and the middle one (y = 568): the agent
    // goes on and no black circle stirs.
    demo->agent->agentBody->SetLinearVelocity(Vector2(0.0f, 0.0f));
    const WorldPose blackAtRest = [&] {
        WorldPose pose;
        for (const TGeom* geom : black) {
            pose.values.push_back(geom->GetPosition().X);
            pose.values.push_back(geom->GetPosition().Y);
        }
        return pose;
    }();
    bool metBlack = false;
    input().PressKey(platform::Key::S);
    for (int i = 0; i < 200 && demo->agent->GetPosition().Y < 620.0f; ++i) {
        Step();
        metBlack = metBlack || Touching(agentGeoms, black);
    }
    input().ReleaseKey(platform::Key::S);
    EXPECT_FALSE(metBlack);
    EXPECT_GT(demo->agent->GetPosition().Y, 620.0f);
    WorldPose blackNow;
    for (const TGeom* geom : black) {
        blackNow.values.push_back(geom->GetPosition().X);
        blackNow.values.push_back(geom->GetPosition().Y);
    }
    EXPECT_EQ(blackNow, blackAtRest);
}

TEST_F(Demo5Test, CirclesKeepMovingAfterAHitWithoutGravity)
{
    Resume();
    // A green circle thrown along its own row hits the next one, which goes on sliding.
    const auto& row = demo->greenCircles3->GetCircleBodies();
    row[0]->SetLinearVelocity(Vector2(200.0f, 0.0f));
    Step(100);
    EXPECT_GT(row[1]->GetPosition().X, 450.0f);
    EXPECT_GT(row[1]->GetLinearVelocity().X + row[2]->GetLinearVelocity().X, 10.0f);
    EXPECT_NEAR(row[1]->GetPosition().Y, 300.0f, 5.0f);
}

TEST_F(Demo5Test, ARowOfFewerThanTwoCirclesIsRefused)
{
    for (int count : {1, 0, -3}) {
        SCOPED_TRACE(count);
        try {
            (void)TCircles::Create({0, 0}, {10, 0}, count, 5, *TColor::White, *TColor::Black);
            ADD_FAILURE() << "accepted";
        } catch (const TDemoError& error) {
            EXPECT_STREQ(error.what(), "count must be 2 or greater");
        }
    }
    const auto two = TCircles::Create({0, 0}, {10, 0}, 2, 5, *TColor::White, *TColor::Black);
    EXPECT_EQ(two->GetCount(), 2);
}

TEST_F(Demo5Test, TheTitleAndTheTwentyTwoDetailLinesAreOnThePauseScreen)
{
    const auto pause = Top<TPauseScreen>();
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->GetTitle(), "Collision Categories");
    const std::vector<std::string> lines = pause->GetDetails()->GetLines();
    ASSERT_EQ(lines.size(), 22u);
    EXPECT_EQ(lines[0], "This demo shows how to setup complex collision");
    EXPECT_EQ(lines[5], "-Black is set to collide with itself, Red, Green, ");
    EXPECT_EQ(lines[11], "collision status, collide wins over not colliding.");
    EXPECT_EQ(lines[14], "");
    EXPECT_EQ(lines[15], "");
    EXPECT_EQ(lines[21], "  -Hold down left button and drag");
    // Paused: the world does not move.
    const WorldPose paused = WorldPose::Of(*demo->physics);
    HoldKey(platform::Key::W, 10);
    EXPECT_EQ(WorldPose::Of(*demo->physics), paused);
}

TEST_F(Demo5Test, ASteadyFrameAllocatesNothing)
{
    // The agent pushed up into the green row, so that circles are moving and touching; then the
    // frames with the full debug view (boxes, vertices, contacts, the panel) and without it.
    Resume();
    HitF1();
    HoldKey(platform::Key::W, 60);
    for (int diagnostics : {1, 0}) {
        SCOPED_TRACE(diagnostics);
        demo->physics->EnableDiagnostics = diagnostics;
        Step(20);
        DrawFrame();
        EXPECT_EQ(AllocationsOfSteadyFrames(3), 0);
    }
    int moving = 0;
    for (const auto& body : demo->greenCircles3->GetCircleBodies()) {
        moving += body->GetLinearVelocity().Length() > 1.0f ? 1 : 0;
    }
    EXPECT_GT(moving, 0);
}

}  // namespace
}  // namespace velmoor::demo::test
