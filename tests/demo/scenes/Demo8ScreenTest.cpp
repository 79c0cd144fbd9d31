// Demo 8: 1,600 balls whose masks admit only a category no ball has, so that the broad phase weighs
// every pair but balls meet only the walls and the agent; the debug view shows just its panel.
#include <cstdint>
#include <set>

#include "demo/scenes/Demo8Screen.h"
#include "engine/collision/TArbiter.h"
#include "engine/dynamics/TGeom.h"
#include "support/DemoFixture.h"
#include "support/HeapCounter.h"

namespace velmoor::demo::test {
namespace {

// Opens the ball scene and checks its layout, its collision filtering, its debug panel and its
// steady-frame allocations. SetUp sorts the geometries into balls, walls and agent, so that the
// tests can tell from an arbiter's two pointers what met what. The scene opens behind the pause
// screen, so a test that needs motion calls Resume first and then throws the balls or drives the
// agent. There is no gravity, so a ball left alone stays exactly where it was put.
class Demo8Test : public DemoTest {
protected:
    void SetUp() override
    {
        DemoTest::SetUp();
        demo = Open<Demo8Screen>(8);
        ASSERT_NE(demo, nullptr);
        for (const auto* group : {&demo->redCircles, &demo->blueCircles, &demo->greenCircles, &demo->blackCircles}) {
            for (const auto& row : *group) {
                for (const auto& geom : row->GetCircleGeoms()) {
                    balls.insert(geom.get());
                    ballBodies.push_back(geom->GetBody());
                }
            }
        }
        for (const auto& geom : demo->border->GetGeoms()) {
            walls.insert(geom.get());
        }
        for (const auto& geom : demo->agent->agentGeom) {
            agent.insert(geom.get());
        }
    }
    // Every ball sent off with a velocity in [-300, 300] px/s per axis from a fixed sequence.
    void ThrowTheBalls()
    {
        // Unsigned arithmetic wraps at 2^32, so the fixed seed gives the same throw in each run.
        uint32_t state = 12345u;
        const auto next = [&state] {
            state = state * 1664525u + 1013904223u;
            // The top 24 bits fit a float exactly and scale to [0, 1): 0 gives -300, and 2^23
            // gives 0.5 * 600 - 300 = 0.
            return static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 600.0f - 300.0f;
        };
        for (const auto& body : ballBodies) {
            // Drawn before the call because C++ leaves the order of evaluating arguments open; two
            // next() calls inside Vector2 could swap x and y between compilers.
            const float x = next();
            body->SetLinearVelocity(Vector2(x, next()));
        }
    }

    std::shared_ptr<Demo8Screen> demo;
    // Raw pointers, used only for lookup; the demo must outlive them.
    std::set<const TGeom*> balls;
    // Filled group by group and row by row. The order matters: the throw hands out velocities in
    // it, and startVx is matched to it by index.
    std::vector<std::shared_ptr<TBody>> ballBodies;
    std::set<const TGeom*> walls;
    std::set<const TGeom*> agent;
};

TEST_F(Demo8Test, FortyRowsOfFortyBallsInFourGroupsFromTheTopOfTheWindowDown)
{
    const struct {
        const char* name;
        // A pointer to member, so that one loop can check the four groups.
        std::vector<std::shared_ptr<TCircles>> Demo8Screen::*rows;
        float firstY;
        uint8_t r, g, b;
        int category;
    } cases[] = {
        {"red", &Demo8Screen::redCircles, 50, 200, 0, 0, 1},
        {"blue", &Demo8Screen::blueCircles, 194, 0, 0, 200, 4},
        {"green", &Demo8Screen::greenCircles, 458, 0, 200, 0, 2},
        {"black", &Demo8Screen::blackCircles, 602, 0, 0, 0, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& rows = demo.get()->*c.rows;
        ASSERT_EQ(rows.size(), 10u);
        for (size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(i);
            const TCircles& row = *rows[i];
            // Rows are 12 apart and balls 10 across, leaving a gap of 2. The last black row is at
            // 602 + 9 * 12 = 710.
            const float y = c.firstY + 12.0f * static_cast<float>(i);
            ASSERT_EQ(row.GetCircleBodies().size(), 40u);
            EXPECT_EQ(row.GetCircleBodies().front()->GetPosition(), Vector2(50.0f, y));
            EXPECT_EQ(row.GetCircleBodies().back()->GetPosition(), Vector2(974.0f, y));
            EXPECT_EQ(row.GetRadius(), 5);
            EXPECT_EQ(row.GetColor().A, 175);
            EXPECT_EQ(row.GetColor().R, c.r);
            EXPECT_EQ(row.GetColor().G, c.g);
            EXPECT_EQ(row.GetColor().B, c.b);
            for (const auto& geom : row.GetCircleGeoms()) {
                EXPECT_EQ(geom->GetCollisionCategory(), c.category);
                // 16 shares no bit with the ball categories 1, 2, 4 and 8, so the masks of two
                // balls reject each other both ways.
                EXPECT_EQ(geom->GetCollidesWith(), 16);
            }
        }
    }
    EXPECT_EQ(balls.size(), 1600u);
    EXPECT_EQ(demo->physics->GetBodyList().Count(), 1602);  // the balls, the agent, the walls
    EXPECT_EQ(demo->physics->GetGeomList().Count(), 1600 + 7 + 4);
    EXPECT_EQ(demo->physics->GetGravity(), Vector2(0.0f, 0.0f));
    EXPECT_EQ(demo->physics->GetMaxContactsToDetect(), 2);
    EXPECT_EQ(demo->agent->GetPosition(), Vector2(512.0f, 384.0f));
    for (const TGeom* geom : agent) {
        // All 31 low bits are set, including the 16 that the balls' masks admit.
        EXPECT_EQ(geom->GetCollisionCategory(), 2147483647);
        // All of those bits but 8, the black balls' category.
        EXPECT_EQ(geom->GetCollidesWith(), 2147483639);
    }
    const auto pause = Top<TPauseScreen>();
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->GetTitle(), "Broad Phase Collision Stress Test");
    EXPECT_EQ(pause->GetDetails()->GetLines(),
              (std::vector<std::string>{"This demo simply stress tests broad phase collision", "In this demo:",
                                        "Narrow phase collision is disabled between", " all balls.", "", "Keyboard:",
                                        "  -Rotate : left and right arrows", "  -Move : A,S,D,W", "", "Mouse",
                                        "  -Hold down left button and drag"}));
}

TEST_F(Demo8Test, ThrownBallsNeverFormAnArbiterWithEachOtherButBounceOffTheWallsAndTheAgent)
{
    Resume();
    ThrowTheBalls();
    std::vector<float> startVx;
    for (const auto& body : ballBodies) {
        startVx.push_back(body->GetLinearVelocity().X);
    }
    int ballPairs = 0;
    int wallHits = 0;
    int agentHits = 0;
    // Pressed by hand rather than through HoldKey, so that the arbiters can be looked at after
    // each step while the key is down.
    input().PressKey(platform::Key::Right);  // the agent spins among the balls
    for (int step = 0; step < 300; ++step) {
        Step();
        for (const auto& arbiter : demo->physics->GetArbiterList()) {
            const TGeom* a = arbiter->GetGeomA();
            const TGeom* b = arbiter->GetGeomB();
            const bool ballA = balls.contains(a);
            const bool ballB = balls.contains(b);
            // Counted even without contacts: the mere existence of an arbiter between two balls
            // fails the test.
            ballPairs += ballA && ballB ? 1 : 0;
            // Exactly one of the two is a ball. A touch lasting several steps counts once in each,
            // so the totals are not separate bounces.
            if (arbiter->GetContactCount() > 0 && ballA != ballB) {
                const TGeom* other = ballA ? b : a;
                wallHits += walls.contains(other) ? 1 : 0;
                agentHits += agent.contains(other) ? 1 : 0;
            }
        }
    }
    input().ReleaseKey(platform::Key::Right);
    EXPECT_EQ(ballPairs, 0);
    EXPECT_GT(wallHits, 1000);
    EXPECT_GT(agentHits, 10);
    // Three metres of travel at up to 300 px/s: most balls have come back off a side wall, and
    // none has left the frame.
    int turned = 0;
    for (size_t i = 0; i < ballBodies.size(); ++i) {
        const Vector2 p = ballBodies[i]->GetPosition();
        // A negative product means the horizontal direction has reversed. Side walls alone can
        // reverse a ball only once here: 300 steps of 0.01 s at 300 px/s cover 900 pixels, less
        // than the 938 a ball's centre has between them.
        turned += ballBodies[i]->GetLinearVelocity().X * startVx[i] < 0.0f ? 1 : 0;
        // The limits apply to centres. A ball of radius 5 just touching the left wall is at x =
        // 43, so up to 5 pixels of overlap is tolerated.
        EXPECT_TRUE(p.X > 38.0f && p.X < 986.0f && p.Y > 38.0f && p.Y < 730.0f) << "ball " << i;
    }
    EXPECT_GT(turned, 800);
}

TEST_F(Demo8Test, BallsTheAgentPassesThroughAtRestAreKnockedAsideAndGoThroughTheOthers)
{
    Resume();
    // Up into the blue rows (y 194 to 302): balls it touches fly off, the rest stay put.
    HoldKey(platform::Key::W, 150);
    int moving = 0;
    for (const auto& body : ballBodies) {
        // The balls started at rest, so speed above 1 px/s marks one that was struck.
        moving += body->GetLinearVelocity().Length() > 1.0f ? 1 : 0;
    }
    EXPECT_GT(moving, 10);
    // 400 is the whole blue group; the agent must clear a path, not set the group flying.
    EXPECT_LT(moving, 400);
    for (const auto& arbiter : demo->physics->GetArbiterList()) {
        EXPECT_FALSE(balls.contains(arbiter->GetGeomA()) && balls.contains(arbiter->GetGeomB()));
    }
}

TEST_F(Demo8Test, TheDebugViewShowsOnlyThePerformancePanel)
{
    Resume();
    ThrowTheBalls();
    Step(20);  // balls against the walls, so that there are contacts the full view would mark
    HitF1();
    ASSERT_EQ(demo->physics->EnableDiagnostics, 1);
    ASSERT_GT(demo->physics->GetArbiterList().Count(), 0);
    DrawFrame();
    // A row-by-row copy of the first frame, kept because the second DrawFrame replaces what Pixel
    // reads. No step runs between the two, so the balls are drawn in the same places.
    std::vector<uint32_t> on(TWindowContext::ScreenWidth * TWindowContext::ScreenHeight);
    for (int y = 0; y < TWindowContext::ScreenHeight; ++y) {
        for (int x = 0; x < TWindowContext::ScreenWidth; ++x) {
            on[static_cast<size_t>(y * TWindowContext::ScreenWidth + x)] = Pixel(x, y);
        }
    }
    demo->physics->EnableDiagnostics = 0;  // the same world, drawn without the view
    DrawFrame();
    // The panel is 220 x 150 with its top left corner at (100, 110); nothing else changes.
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < TWindowContext::ScreenHeight; ++y) {
        for (int x = 0; x < TWindowContext::ScreenWidth; ++x) {
            if (on[static_cast<size_t>(y * TWindowContext::ScreenWidth + x)] != Pixel(x, y)) {
                // Half-open ranges: columns 100 to 319 and rows 110 to 259, which is 220 x 150.
                const bool inPanel = x >= 100 && x < 320 && y >= 110 && y < 260;
                (inPanel ? inside : outside) += 1;
            }
        }
    }
    EXPECT_EQ(outside, 0);
    // More than 16,500 of the panel's 33,000 pixels must differ; not all, since some may match the
    // scene beneath.
    EXPECT_GT(inside, 220 * 150 / 2);
}

TEST_F(Demo8Test, ASteadyFrameOfTheMovingSceneAllocatesNothing)
{
    // Warmed up: the engine's scratch lists have grown to what this world needs.
    Resume();
    ThrowTheBalls();
    HitF1();
    Step(300);
    for (int diagnostics : {1, 0}) {
        SCOPED_TRACE(diagnostics);
        demo->physics->EnableDiagnostics = diagnostics;
        // Lets either mode settle after the switch, so that one-off allocations fall outside the
        // counted frames.
        Step(10);
        DrawFrame();
        EXPECT_EQ(AllocationsOfSteadyFrames(3), 0);
    }
}

}  // namespace
}  // namespace velmoor::demo::test
