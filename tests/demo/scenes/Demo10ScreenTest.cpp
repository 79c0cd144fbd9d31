// Demo 10: the launcher fires a ball every 125 updates and each ball lives 626 updates (also
// while it is dragged, and never ticking while the demo is paused); the flaps hold a ball that
// lands on them from above and swing open for one fired from below.
#include <algorithm>

#include "demo/scenes/Demo10Screen.h"
#include "engine/dynamics/TGeom.h"
#include "engine/math/MathHelper.h"
#include "support/DemoFixture.h"

namespace velmoor::demo::test {
namespace {

constexpr float kThreePiOver2 = 4.712389f;

class Demo10Test : public DemoTest {
protected:
    void SetUp() override
    {
        DemoTest::SetUp();
        demo = Open<Demo10Screen>(10);
        ASSERT_NE(demo, nullptr);
        Resume();
    }
    // Runs the demo until it has had `update` updates. The first, which opened the pause screen,
    // counts: the launcher ticked in it too.
    void RunTo(int update)
    {
        for (; updates < update; ++updates) {
            Step();
        }
    }
    bool InWorld(const TPhysBall& ball) const
    {
        return demo->physics->GetBodyList().Contains(ball.GetBody()) != 0 &&
               demo->physics->GetGeomList().Contains(ball.GetGeom()) != 0;
    }
    bool Listed(const std::shared_ptr<TPhysBall>& ball) const
    {
        const auto& balls = demo->shooter->GetBalls();
        return std::find(balls.begin(), balls.end(), ball) != balls.end();
    }
    const std::vector<std::shared_ptr<TPhysBall>>& Balls() const { return demo->shooter->GetBalls(); }
    float FlapRotation(int index) const { return demo->flapList[index]->GetBody()->GetTotalRotation(); }

    std::shared_ptr<Demo10Screen> demo;
    int updates = 1;
};

TEST_F(Demo10Test, OpensPausedBehindItsTitleAndTheKeysDriveTheAgent)
{
    const std::vector<std::string> details = {
        "Angle Limit Joints can be used to give two bodies ",
        "a limited range of rotational movement relative to each other.",
        "This demo shows, with angle limit joints and revolute joints,",
        "trap door hinge-like behavior. Angle limit joints are not limited",
        "to just static bodies and could, for example, to be used to create",
        "a dynamic 2D ragdoll that has humanoid limb rotation constraints.",
        "Keyboard:",
        "  -Rotate : left and right arrows",
        "  -Move : A,S,D,W",
        "",
        "Mouse:",
        "  -Hold down left button and drag",
    };
    PressEscape();
    const auto pause = Top<TPauseScreen>();
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->GetTitle(), "Angle limit Joints");
    EXPECT_EQ(pause->GetDetails()->GetLines(), details);
    Resume();
    EXPECT_EQ(demo->physics->GetGravity().Y, 200.0f);
    EXPECT_EQ(demo->GetKeyDrive().body, demo->agent->agentBody);
    const float x0 = demo->agent->GetPosition().X;
    HoldKey(platform::Key::D, 20);
    EXPECT_GT(demo->agent->GetPosition().X, x0 + 1.0f);
}

TEST_F(Demo10Test, TheLauncherFiresABallUpwardsOnThe125thUpdateAndEvery125After)
{
    std::vector<int> fired;
    std::shared_ptr<TPhysBall> newest;
    for (int update = 2; update <= 760; ++update) {
        RunTo(update);
        if (!Balls().empty() && Balls().back() != newest) {
            newest = Balls().back();
            fired.push_back(update);
            SCOPED_TRACE(update);
            // Out of the launcher's centre at 800 pixels a second, through the box it ignores.
            EXPECT_NEAR(newest->GetBody()->GetPosition().X, 512.0f, 0.01f);
            EXPECT_NEAR(newest->GetBody()->GetPosition().Y, 700.0f - 8.0f, 0.1f);
            EXPECT_NEAR(newest->GetBody()->GetLinearVelocity().Y, -800.0f + 2.0f, 0.1f);
            EXPECT_EQ(newest->GetGeom()->GetCollisionCategory(), 8);
            EXPECT_EQ(newest->GetGeom()->GetCollidesWith(), 2147483631);
            EXPECT_TRUE(InWorld(*newest));
        }
    }
    EXPECT_EQ(fired, (std::vector<int>{125, 250, 375, 500, 625, 750}));
    EXPECT_EQ(demo->shooter->GetGeom()->GetCollisionCategory(), 16);
    EXPECT_EQ(demo->shooter->GetGeom()->GetCollidesWith(), 2147483639);
    EXPECT_NE(TPhysBall::GetBallTexture(), nullptr);
}

TEST_F(Demo10Test, EachBallLeavesTheLauncherAndTheSimulatorOnThe626thUpdateOfItsLife)
{
    const int fired[] = {125, 250};
    std::vector<std::shared_ptr<TPhysBall>> balls;
    for (int update : fired) {
        RunTo(update);
        balls.push_back(Balls().back());
    }
    for (size_t i = 0; i < balls.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "the ball fired on update " << fired[i]);
        RunTo(fired[i] + 624);
        EXPECT_TRUE(Listed(balls[i]));
        EXPECT_TRUE(InWorld(*balls[i]));
        RunTo(fired[i] + 625);
        EXPECT_FALSE(Listed(balls[i]));
        EXPECT_FALSE(InWorld(*balls[i]));  // removed at the same update's step
        EXPECT_LE(balls[i]->GetTimeLeft(), 0.0f);
    }
}

TEST_F(Demo10Test, ABallThatExpiresWhileDraggedVanishesFromTheScreenAndTheSpringLetsGo)
{
    // The first ball has come to rest on the floor by update 615. It is pulled up through the
    // right flap into the empty upper right.
    RunTo(615);
    const std::shared_ptr<TPhysBall> ball = Balls().front();
    const Vector2 rest = ball->GetBody()->GetPosition();
    PressMouseAt(static_cast<int>(rest.X), static_cast<int>(rest.Y));
    ++updates;
    ASSERT_NE(demo->mousePickSpring, nullptr);
    ASSERT_EQ(demo->mousePickSpring->GetBody(), ball->GetBody());
    const Vector2 target(760.0f, 150.0f);
    for (int i = 1; i <= 5; ++i) {
        const Vector2 at = Vector2::Lerp(rest, target, static_cast<float>(i) / 5.0f);
        input().MoveMouse(static_cast<int>(at.X), static_cast<int>(at.Y));
        Step();
        ++updates;
    }
    RunTo(749);
    const Vector2 held = ball->GetBody()->GetPosition();
    ASSERT_LT(held.Y, 300.0f);  // swinging about the pointer, out in the open above the platforms
    DrawFrame();
    EXPECT_EQ(Pixel(static_cast<int>(held.X), static_cast<int>(held.Y)), platform::Argb(255, 0, 0, 0));

    RunTo(750);  // the ball's last update takes it out of the world
    EXPECT_FALSE(InWorld(*ball));
    RunTo(751);  // the next one lets go of it
    EXPECT_EQ(demo->mousePickSpring, nullptr);
    RunTo(752);
    EXPECT_EQ(demo->physics->GetControllerList().Count(), 0);
    DrawFrame();
    EXPECT_EQ(Pixel(static_cast<int>(held.X), static_cast<int>(held.Y)), kBackground);

    // Releasing the button later grabs nothing and breaks nothing.
    ReleaseMouse();
    Step(5);
    EXPECT_EQ(demo->mousePickSpring, nullptr);
    EXPECT_EQ(demo->physics->GetControllerList().Count(), 0);
}

TEST_F(Demo10Test, WhilePausedNoBallIsFiredAndNoneExpires)
{
    const struct {
        int pauseAfter;  // the demo's updates before Escape (whose update still runs it)
        int event;       // the update of the next shot or expiry
    } cases[] = {{120, 125}, {745, 750}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "paused before update " << c.event);
        RunTo(c.pauseAfter);
        const std::vector<std::shared_ptr<TPhysBall>> before = Balls();
        PressEscape();
        ++updates;
        ASSERT_NE(Top<TPauseScreen>(), nullptr);
        Step(400);
        EXPECT_EQ(Balls(), before);
        for (const auto& ball : before) {
            EXPECT_TRUE(InWorld(*ball));
        }
        Resume();
        RunTo(c.event - 1);
        EXPECT_EQ(Balls(), before);
        RunTo(c.event);
        EXPECT_NE(Balls(), before);
    }
}

TEST_F(Demo10Test, ABallLandingOnAFlapFromAboveStaysOnIt)
{
    // Each flap rests level at the limit that keeps it from turning down: the left one at 2 pi
    // (it may turn back to 3 pi / 2), the right one at 0 (it may turn to pi / 2).
    const struct {
        int flap;
        float x;
        float level;
    } cases[] = {{0, 440.0f, MathHelper::TwoPi}, {1, 590.0f, 0.0f}};
    std::vector<std::shared_ptr<TPhysBall>> dropped;
    for (const auto& c : cases) {
        dropped.push_back(TPhysBall::Create(demo->physics, 15, Vector2(c.x, 440.0f), Vector2(0.0f, 0.0f)));
    }
    RunTo(140);  // before the launcher's first ball reaches the flaps from below
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(testing::Message() << "flap " << c.flap);
        const TBody& ball = *dropped[i]->GetBody();
        EXPECT_NEAR(ball.GetPosition().Y, 500.0f - 10.0f - 15.0f, 1.5f);
        EXPECT_NEAR(ball.GetPosition().X, c.x, 3.0f);
        EXPECT_LT(ball.GetLinearVelocity().Length(), 5.0f);
        EXPECT_NEAR(FlapRotation(c.flap), c.level, 0.02f);
    }
}

TEST_F(Demo10Test, ABallFiredFromBelowSwingsBothFlapsOpenAndPasses)
{
    RunTo(140);
    ASSERT_EQ(Balls().size(), 1u);
    const std::shared_ptr<TPhysBall> ball = Balls().front();
    EXPECT_NEAR(FlapRotation(0), MathHelper::TwoPi, 0.01f);
    EXPECT_NEAR(FlapRotation(1), 0.0f, 0.01f);
    float left = FlapRotation(0);
    float right = FlapRotation(1);
    float highest = ball->GetBody()->GetPosition().Y;
    while (updates < 245) {
        RunTo(updates + 1);
        left = std::min(left, FlapRotation(0));
        right = std::max(right, FlapRotation(1));
        highest = std::min(highest, ball->GetBody()->GetPosition().Y);
    }
    // Each flap swings its free end up by its quarter turn and no further; the ball comes out
    // above the tips of the open flaps.
    EXPECT_NEAR(left, kThreePiOver2, 0.05f);
    EXPECT_NEAR(right, MathHelper::PiOver2, 0.05f);
    EXPECT_LT(highest, 400.0f - 15.0f);
}

}  // namespace
}  // namespace velmoor::demo::test
