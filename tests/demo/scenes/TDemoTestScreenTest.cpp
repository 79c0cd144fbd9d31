// The hidden test screen: opened by F3 on the menu only; every joint kind and the angle spring
// side by side; its debug view without vertex dots, drawn under the drag line.
#include <cmath>

#include "demo/debugview/TPhysicsSimulatorView.h"
#include "demo/scenes/TDemoTestScreen.h"
#include "demo/shell/MenuEntry.h"
#include "engine/dynamics/TBody.h"
#include "engine/dynamics/TGeom.h"
#include "engine/geometry/TVertices.h"
#include "engine/joints/TJoint.h"
#include "support/DemoFixture.h"
#include "support/HeapCounter.h"

namespace velmoor::demo::test {
namespace {

class TDemoTestScreenTest : public DemoTest {
protected:
    void OpenIt()
    {
        screen = std::dynamic_pointer_cast<TDemoTestScreen>(OpenTestScreen());
        ASSERT_NE(screen, nullptr);
    }
    // Pixels that only the debug view's vertex dots (dark green, translucent) give: clearly
    // greener than both red and blue. Nothing else in this scene is.
    int VertexDotPixels()
    {
        int count = 0;
        for (int y = 0; y < TDemo::ScreenHeight; ++y) {
            for (int x = 0; x < TDemo::ScreenWidth; ++x) {
                const uint32_t p = Pixel(x, y);
                const int r = static_cast<int>(platform::RedOf(p));
                const int g = static_cast<int>(platform::GreenOf(p));
                const int b = static_cast<int>(platform::BlueOf(p));
                count += g > r + 15 && g > b + 15 ? 1 : 0;
            }
        }
        return count;
    }
    static int Brightness(uint32_t p)
    {
        return static_cast<int>(platform::RedOf(p) + platform::GreenOf(p) + platform::BlueOf(p));
    }
    // The pixels within 2 of the place that the last frame drew clearly darker than `before`.
    int DarkenedNear(const Vector2& at, const std::vector<uint32_t>& before)
    {
        int count = 0;
        for (int y = static_cast<int>(at.Y) - 2; y <= static_cast<int>(at.Y) + 2; ++y) {
            for (int x = static_cast<int>(at.X) - 2; x <= static_cast<int>(at.X) + 2; ++x) {
                const size_t i = static_cast<size_t>(y) * TDemo::ScreenWidth + static_cast<size_t>(x);
                count += Brightness(Pixel(x, y)) < Brightness(before[i]) - 60 ? 1 : 0;
            }
        }
        return count;
    }

    std::shared_ptr<TDemoTestScreen> screen;
};

TEST_F(TDemoTestScreenTest, NoMenuEntryOpensItAndF3OpensItBehindItsTitleAlone)
{
    const auto menu = Top<MainMenuScreen>();
    ASSERT_NE(menu, nullptr);
    for (const std::shared_ptr<MenuEntry>& entry : menu->GetEntries()) {
        EXPECT_NE(entry->GetId(), MainMenuScreen::TestScreenNumber);
    }
    OpenIt();
    const auto pause = Top<TPauseScreen>();
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(stack(), (std::vector<std::shared_ptr<TScreen>>{screen, pause}));
    EXPECT_EQ(pause->GetTitle(), "Angle Limit");
    EXPECT_TRUE(pause->GetDetails()->GetLines().empty());
    // Left through the pause screen, it gives way to a new menu.
    QuitDemo();
    ASSERT_NE(Top<MainMenuScreen>(), nullptr);
    EXPECT_NE(Top<MainMenuScreen>(), menu);
}

TEST_F(TDemoTestScreenTest, TheWorldHoldsTwelveBarsTheAgentAndEveryJointKind)
{
    OpenIt();
    TPhysicsSimulator& physics = *screen->physics;
    EXPECT_EQ(physics.GetGravity(), Vector2(0.0f, 150.0f));
    EXPECT_EQ(physics.GetMaxContactsToDetect(), 5);
    EXPECT_EQ(physics.GetMaxContactsToResolve(), 2);
    EXPECT_EQ(physics.GetIterations(), 10);
    EXPECT_FLOAT_EQ(physics.GetBiasFactor(), 0.4f);
    // The border, the agent, eight bars and the four of the pin and slider pairs.
    EXPECT_EQ(physics.GetBodyList().Count(), 1 + 1 + 8 + 4);
    ASSERT_EQ(screen->bodyList.size(), 4u);
    ASSERT_EQ(screen->geomList.size(), 4u);
    // Angle limit, revolute, fixed revolute, fixed angle limit, fixed angle, revolute, the
    // interactive pair's joints, pin, slider; the angle spring is a controller.
    EXPECT_GE(physics.GetJointList().Count(), 9);
    EXPECT_EQ(physics.GetControllerList().Count(), 1);

    const struct {
        const char* name;
        std::shared_ptr<TGeom> geom;
        int group;
    } cases[] = {
        {"1", screen->geom1, 340}, {"2", screen->geom2, 340}, {"3", screen->geom3, 0},  {"4", screen->geom4, 0},
        {"5", screen->geom5, 350}, {"6", screen->geom6, 350}, {"7", screen->geom7, 260}, {"8", screen->geom8, 260},
        {"A", screen->geomList[0], 555}, {"B", screen->geomList[1], 555}, {"C", screen->geomList[2], 343},
        {"D", screen->geomList[3], 343},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.geom->GetCollisionGroup(), c.group);
        EXPECT_EQ(c.geom->GetBody()->GetMass(), 1.0f);
    }
    for (const auto& geom : screen->agent->agentGeom) {
        EXPECT_EQ(geom->GetCollisionCategory(), CollisionCategories::Cat5);
        EXPECT_EQ(geom->GetCollidesWith(), 2147483639);
    }
    EXPECT_EQ(screen->agent->agentBody->GetLinearDragCoefficient(), 0.001f);
}

TEST_F(TDemoTestScreenTest, TheFixedAngleBarStaysAt45DegreesAsItFallsAndThePairsKeepTheirJoints)
{
    OpenIt();
    Resume();
    const TBody& held = *screen->body4;
    const float startY = held.GetPosition().Y;
    // Tilted at once, then held while it falls; bumped on landing, it turns back.
    for (int update = 1; update <= 400; ++update) {
        Step();
        if (update >= 20) {
            ASSERT_NEAR(held.GetRotation(), 0.7853982f, update <= 240 ? 0.01f : 0.05f) << "update " << update;
        }
    }
    EXPECT_GT(held.GetPosition().Y, startY + 300.0f);  // pulled down all the same
    // The hanging bar's left end stays on its anchor; the pin pair 370 apart; the slider pair
    // at least 50 apart.
    const TBody& hanging = *screen->body3;
    const Vector2 leftEnd = const_cast<TBody&>(hanging).GetWorldPosition(Vector2(-35.0f, 0.0f));
    EXPECT_NEAR(leftEnd.X, 565.0f, 1.5f);
    EXPECT_NEAR(leftEnd.Y, 200.0f, 1.5f);
    const auto distance = [](const TBody& a, const TBody& b) {
        return std::hypot(a.GetPosition().X - b.GetPosition().X, a.GetPosition().Y - b.GetPosition().Y);
    };
    EXPECT_NEAR(distance(*screen->bodyList[0], *screen->bodyList[1]), 370.0f, 3.0f);
    EXPECT_GE(distance(*screen->bodyList[2], *screen->bodyList[3]), 49.0f);
    EXPECT_LE(distance(*screen->bodyList[2], *screen->bodyList[3]), 201.0f);
}

TEST_F(TDemoTestScreenTest, TheDebugViewShowsEdgesBoxesAndJointsButNoVertexDots)
{
    OpenIt();
    Resume();
    Step(5);
    DrawFrame();
    const TGeom& bar = *screen->geom4;  // alone in the sky, turned by 45 degrees
    const Vector2 corner = bar.GetAABB().GetMin();
    const TVertices& vertices = *bar.GetWorldVertices();
    const auto midpoint = [](const Vector2& a, const Vector2& b) {
        return Vector2((a.X + b.X) * 0.5f, (a.Y + b.Y) * 0.5f);
    };
    const struct {
        const char* name;
        Vector2 at;
    } places[] = {
        {"the bar's box, at its corner", Vector2(corner.X + 0.3f, corner.Y + 0.3f)},
        {"the bar's edge", midpoint(vertices[0], vertices[1])},
        {"the fixed revolute joint's anchor", Vector2(565.0f, 200.0f)},
        {"the pin joint's line", midpoint(screen->bodyList[0]->GetPosition(), screen->bodyList[1]->GetPosition())},
    };
    std::vector<uint32_t> plain;
    g().ReadFrame(plain);
    EXPECT_EQ(VertexDotPixels(), 0);

    HitF1();  // one step more: the places have not moved by a pixel's worth
    ASSERT_EQ(screen->physics->EnableDiagnostics, 1);
    DrawFrame();
    for (size_t i = 0; i < std::size(places); ++i) {
        SCOPED_TRACE(places[i].name);
        EXPECT_GT(DarkenedNear(places[i].at, plain), 0);
    }
    EXPECT_EQ(VertexDotPixels(), 0);
    // What the count would see if the dots were drawn.
    screen->view->EnableVerticeView(1);
    DrawFrame();
    EXPECT_GT(VertexDotPixels(), 100);
}

TEST_F(TDemoTestScreenTest, ARunningStepAndFrameAllocateNothingOnceWarm)
{
    OpenIt();
    Resume();
    input().PressKey(platform::Key::D);
    Step(300);
    DrawFrame();
    EXPECT_EQ(AllocationsOfSteadyFrames(20), 0);
}

}  // namespace
}  // namespace velmoor::demo::test
