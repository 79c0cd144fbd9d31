// The mouse drag spring of every demo screen: a press over a geometry grabs its body with a
// fixed linear spring whose world end follows the pointer; the release lets go.
#include <cmath>

#include "demo/shell/TDemoScreen.h"
#include "demo/drawing/TWindowContext.h"
#include "engine/controllers/TFixedLinearSpring.h"
#include "engine/dynamics/TBodyFactory.h"
#include "engine/dynamics/TGeomFactory.h"
#include "support/DemoFixture.h"

namespace velmoor::demo::test {
namespace {

// A world without gravity: a free box, a static box, and two boxes whose geometries overlap.
class DragScreen : public TDemoScreen {
public:
    DragScreen() : TDemoScreen({"Drag", {}}) {}

    void Load() override
    {
        LoadPhysics(Vector2(0.0f, 0.0f));
        free = Box(Vector2(300.0f, 300.0f), 1.0f);
        fixed = Box(Vector2(600.0f, 300.0f), 1.0f);
        fixed->SetStatic(1);
        under = Box(Vector2(300.0f, 550.0f), 1.0f);
        over = Box(Vector2(330.0f, 550.0f), 1.0f);
    }

    std::shared_ptr<TBody> free, fixed, under, over;

protected:
    void DrawScene(float) override
    {
        TWindowContext::GetGraphics().SetColor(255, 255, 255);
        TWindowContext::GetGraphics().DrawRect(0, 0, TDemo::ScreenWidth, TDemo::ScreenHeight);
    }

private:
    std::shared_ptr<TBody> Box(const Vector2& at, float mass)
    {
        auto body = TBodyFactory::CreateRectangleBody(physics.get(), 60.0f, 60.0f, mass);
        body->SetPosition(at);
        TGeomFactory::CreateRectangleGeom(physics.get(), body, 60.0f, 60.0f, std::nullopt, 0.0f, -1.0f);
        return body;
    }
};

class MouseSpringTest : public DemoTest {
protected:
    void SetUp() override
    {
        DemoTest::SetUp();
        manager().RemoveAll();
        screen = std::make_shared<DragScreen>();
        screen->_firstRun = 0;  // no pause screen: the world runs from the first update
        manager().AddScreen(screen);
        Step();  // the bodies and geometries join the simulator
    }
    int Controllers() const { return screen->physics->GetControllerList().Count(); }

    std::shared_ptr<DragScreen> screen;
};

TEST_F(MouseSpringTest, APressOverABodyGrabsItWhereItWasHitAndTheReleaseLetsGo)
{
    PressMouseAt(310, 285);
    const std::shared_ptr<TFixedLinearSpring> spring = screen->mousePickSpring;
    ASSERT_NE(spring, nullptr);
    EXPECT_EQ(spring->GetBody(), screen->free);
    EXPECT_EQ(spring->GetSpringConstant(), 20.0f);
    EXPECT_EQ(spring->GetDampningConstant(), 10.0f);
    EXPECT_EQ(spring->GetRestLength(), 0.0f);
    EXPECT_EQ(spring->GetBodyAttachPoint(), Vector2(10.0f, -15.0f));
    EXPECT_EQ(spring->GetWorldAttachPoint(), Vector2(310.0f, 285.0f));
    Step();
    EXPECT_EQ(Controllers(), 1);
    EXPECT_TRUE(screen->physics->GetControllerList().Contains(spring));

    // The world end follows the pointer; the grabbed point, off-centre, drags and turns the body.
    input().MoveMouse(410, 285);
    Step();
    EXPECT_EQ(spring->GetWorldAttachPoint(), Vector2(410.0f, 285.0f));
    Step(150);
    // Pulled 100 pixels across, the body swings about the grabbed point, which stays near the
    // pointer (the spring damps only the motion along it).
    const Vector2 grabbed = screen->free->GetWorldPosition(spring->GetBodyAttachPoint());
    EXPECT_LT(Vector2::Distance(grabbed, Vector2(410.0f, 285.0f)), 40.0f);
    EXPECT_GT(screen->free->GetPosition().X, 380.0f);
    EXPECT_GT(std::fabs(std::remainder(screen->free->GetRotation(), 6.2831853f)), 0.05f);

    ReleaseMouse();  // the release's update: the spring is let go, then removed by that step
    EXPECT_EQ(screen->mousePickSpring, nullptr);
    EXPECT_EQ(Controllers(), 0);
    // Let go, the body drifts on; moving the pointer does nothing.
    const Vector2 v = screen->free->GetLinearVelocity();
    input().MoveMouse(100, 100);
    Step();
    EXPECT_NEAR(screen->free->GetLinearVelocity().X, v.X, 0.01f);
}

TEST_F(MouseSpringTest, ABodyThatLeavesTheSimulatorWhileDraggedIsLetGoAndTheLaterReleaseDoesNothing)
{
    PressMouseAt(310, 285);
    ASSERT_NE(screen->mousePickSpring, nullptr);
    Step(5);
    screen->physics->RemoveBody(screen->free);
    Step();  // the step takes the body out; the next update lets go
    Step();
    EXPECT_EQ(screen->mousePickSpring, nullptr);
    EXPECT_EQ(Controllers(), 0);
    input().MoveMouse(600, 600);
    ReleaseMouse();
    Step(3);
    EXPECT_EQ(screen->mousePickSpring, nullptr);
}

TEST_F(MouseSpringTest, LeavingTheScreenWhileDraggingLetsGoOfTheBody)
{
    PressMouseAt(310, 285);
    const std::weak_ptr<TFixedLinearSpring> spring = screen->mousePickSpring;
    ASSERT_FALSE(spring.expired());
    Step();
    manager().RemoveScreen(screen);
    EXPECT_EQ(screen->mousePickSpring, nullptr);
    screen->physics->Update(0.01f);  // the world, should it live on, drops the spring too
    EXPECT_EQ(Controllers(), 0);
    EXPECT_TRUE(spring.expired());
}

TEST_F(MouseSpringTest, OnlyThePressPicksNeverAHeldButtonMovedOntoABody)
{
    PressMouseAt(150, 150);  // over nothing
    EXPECT_EQ(screen->mousePickSpring, nullptr);
    for (int x = 160; x <= 300; x += 20) {
        input().MoveMouse(x, 300);
        Step();
    }
    EXPECT_EQ(screen->mousePickSpring, nullptr);
    EXPECT_EQ(Controllers(), 0);
    ReleaseMouse();
    PressMouseAt(300, 300);  // a new press over the body
    EXPECT_NE(screen->mousePickSpring, nullptr);
}

TEST_F(MouseSpringTest, WhereGeometriesOverlapTheEarlierOneInTheListIsGrabbed)
{
    PressMouseAt(315, 550);  // inside both boxes
    ASSERT_NE(screen->mousePickSpring, nullptr);
    EXPECT_EQ(screen->mousePickSpring->GetBody(), screen->under);
}

TEST_F(MouseSpringTest, AStaticBodyIsGrabbedAndTheLineDrawnButTheBodyStays)
{
    PressMouseAt(600, 300);
    ASSERT_NE(screen->mousePickSpring, nullptr);
    EXPECT_EQ(screen->mousePickSpring->GetBody(), screen->fixed);
    input().MoveMouse(700, 300);
    Step(50);
    EXPECT_EQ(screen->fixed->GetPosition(), Vector2(600.0f, 300.0f));

    // The line: black, one pixel, from the grabbed point to the pointer (below it, as line
    // brushes lie), drawn after the scene.
    DrawFrame();
    for (int x = 605; x <= 695; x += 15) {
        SCOPED_TRACE(x);
        EXPECT_LT(platform::RedOf(Pixel(x, 301)), 60u);
        EXPECT_EQ(Pixel(x, 299), platform::Argb(255, 255, 255, 255));
        EXPECT_EQ(Pixel(x, 303), platform::Argb(255, 255, 255, 255));
    }
    ReleaseMouse();
    DrawFrame();
    EXPECT_EQ(Pixel(650, 300), platform::Argb(255, 255, 255, 255));
}

TEST_F(MouseSpringTest, WhilePausedTheSpringKeepsItsEndAndAReleaseIsSeenAfterResuming)
{
    PressMouseAt(300, 300);
    input().MoveMouse(350, 300);
    Step();
    const auto spring = screen->mousePickSpring;
    ASSERT_NE(spring, nullptr);
    PressEscape();
    ASSERT_NE(Top<TPauseScreen>(), nullptr);
    // Paused: the pointer wanders and the button is let go; nothing changes in the demo.
    input().MoveMouse(500, 500);
    input().ReleaseMouse(platform::MouseButton::Left);
    Step(5);
    EXPECT_EQ(screen->mousePickSpring, spring);
    EXPECT_EQ(spring->GetWorldAttachPoint(), Vector2(350.0f, 300.0f));
    Resume();
    EXPECT_EQ(screen->mousePickSpring, spring);  // the resume click's update is the pause screen's
    Step();
    EXPECT_EQ(screen->mousePickSpring, nullptr);
    Step();
    EXPECT_EQ(Controllers(), 0);
}

}  // namespace
}  // namespace velmoor::demo::test
