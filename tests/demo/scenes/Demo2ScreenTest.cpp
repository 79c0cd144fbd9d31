// Demo 2: the square pushed into the disc, and the debug view over them: edges, distance grids,
// bounding boxes and the contact points.
#include <algorithm>
#include <cmath>

#include "demo/debugview/TPhysicsSimulatorView.h"
#include "demo/scenes/Demo2Screen.h"
#include "support/DemoFixture.h"

namespace velmoor::demo::test {
namespace {

class Demo2Test : public DemoTest {
protected:
    void SetUp() override
    {
        DemoTest::SetUp();
        demo = Open<Demo2Screen>(2);
        ASSERT_NE(demo, nullptr);
        Resume();
    }
    // Runs until the two geometries touch; false if they never do within the steps.
    bool RunUntilContact(int maxSteps)
    {
        for (int i = 0; i < maxSteps; ++i) {
            Step();
            if (ContactCount() > 0) {
                return true;
            }
        }
        return false;
    }
    int ContactCount() const
    {
        int count = 0;
        for (const auto& arbiter : demo->physics->GetArbiterList()) {
            count += arbiter->GetContactCount();
        }
        return count;
    }

    std::shared_ptr<Demo2Screen> demo;
};

TEST_F(Demo2Test, TheSquareLeavesAtSeventyPixelsPerSecondReachesTheDiscAndBothMoveOn)
{
    // Pushed by 7000 for its first step (the one behind the pause screen): 70 px/s.
    EXPECT_NEAR(demo->_rectBody->GetLinearVelocity().X, 70.0f, 0.01f);
    EXPECT_EQ(demo->_rectBody->GetLinearVelocity().Y, 0.0f);
    EXPECT_EQ(demo->_circleBody->GetPosition(), Vector2(725.0f, 384.0f));
    EXPECT_EQ(demo->physics->GetGravity(), Vector2(0.0f, 0.0f));
    EXPECT_EQ(demo->_rectGeom->GetRestitutionCoefficient(), 0.0f);
    EXPECT_EQ(demo->_circleGeom->GetFrictionCoefficient(), 0.0f);

    // 341 pixels of gap at 70 px/s: the square arrives after about 4.9 seconds.
    ASSERT_TRUE(RunUntilContact(600));
    EXPECT_GT(demo->_rectBody->GetPosition().X, 590.0f);
    const float momentum = demo->_rectBody->GetLinearVelocity().X + demo->_circleBody->GetLinearVelocity().X;
    Step(100);
    // Without restitution the two masses of 1 go on together at half the speed; the disc has
    // left its place, the square never enters it, nothing turns them off the line.
    const Vector2 square = demo->_rectBody->GetLinearVelocity();
    const Vector2 disc = demo->_circleBody->GetLinearVelocity();
    EXPECT_NEAR(disc.X, 35.0f, 1.0f);
    EXPECT_NEAR(square.X, 35.0f, 1.0f);
    EXPECT_NEAR(square.X + disc.X, momentum, 0.5f);
    EXPECT_GT(demo->_circleBody->GetPosition().X, 725.0f + 20.0f);
    EXPECT_GE(demo->_circleBody->GetPosition().X - demo->_rectBody->GetPosition().X, 128.0f - 1.0f);
    EXPECT_NEAR(demo->_circleBody->GetPosition().Y, 384.0f, 0.01f);
}

TEST_F(Demo2Test, TheDebugViewShowsEdgesGridsBoxesAndContactPoints)
{
    EXPECT_EQ(demo->view->_enableGridView, 1);
    ASSERT_TRUE(RunUntilContact(600));
    Step(5);
    ASSERT_GT(ContactCount(), 0);
    DrawFrame();
    std::vector<uint32_t> plain;
    g().ReadFrame(plain);
    const auto plainPixel = [&plain](const Vector2& p) {
        return plain[static_cast<size_t>(std::lround(p.Y) * TDemo::ScreenWidth + std::lround(p.X))];
    };

    // Compared with the frame before on the same world, so the flag is set without a step (F1
    // would take effect at the next update).
    demo->physics->EnableDiagnostics = 1;
    DrawFrame();

    // A grid point well inside each geometry, away from the body axes, is darkened.
    for (const auto* geom : {demo->_rectGeom.get(), demo->_circleGeom.get()}) {
        ASSERT_NE(geom->GetGrid(), nullptr);
        int checked = 0;
        for (const Vector2& local : geom->GetGrid()->GetPoints()) {
            const float ax = std::fabs(local.X);
            const float ay = std::fabs(local.Y);
            if (ax < 14.0f || ay < 14.0f || ax > 40.0f || ay > 40.0f) {
                continue;
            }
            // A faint dot of radius 1: the darkest pixel around the point.
            const Vector2 world = geom->GetWorldPosition(local);
            const int x = static_cast<int>(std::lround(world.X));
            const int y = static_cast<int>(std::lround(world.Y));
            uint32_t darkest = 255;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    darkest = std::min(darkest, platform::RedOf(Pixel(x + dx, y + dy)));
                }
            }
            EXPECT_EQ(platform::RedOf(plainPixel(world)), 255u);
            EXPECT_LT(darkest, 235u) << world.X << ", " << world.Y;
            ++checked;
        }
        EXPECT_GT(checked, 3);
    }
    // The disc's bounding box: its top-left corner lies outside the disc, on the background.
    const Vector2 corner = demo->_circleGeom->GetAABB().GetMin();
    const int cx = static_cast<int>(std::lround(corner.X)) + 6;
    const int cy = static_cast<int>(std::floor(corner.Y));
    EXPECT_EQ(plainPixel(Vector2(static_cast<float>(cx), static_cast<float>(cy + 1))), kBackground);
    int darkened = 0;
    for (int y = cy - 1; y <= cy + 2; ++y) {
        darkened += platform::BlueOf(Pixel(cx, y)) < 180 ? 1 : 0;
    }
    EXPECT_GT(darkened, 0) << "the box's top edge near (" << cx << ", " << cy << ")";
    // Each contact point: a translucent red dot over the scene.
    for (const auto& arbiter : demo->physics->GetArbiterList()) {
        for (const TContact* contact : arbiter->GetContactList()) {
            const uint32_t p = Pixel(static_cast<int>(std::lround(contact->Position.X)),
                                     static_cast<int>(std::lround(contact->Position.Y)));
            EXPECT_GT(static_cast<int>(platform::RedOf(p)), static_cast<int>(platform::GreenOf(p)) + 80)
                << contact->Position.X << ", " << contact->Position.Y;
            EXPECT_GT(static_cast<int>(platform::RedOf(p)), static_cast<int>(platform::BlueOf(p)) + 80);
        }
    }
    // A vertex of the square: a dark green dot over the texture's rim.
    const Vector2 vertex = (*demo->_rectGeom->GetWorldVertices())[0];
    const uint32_t v = Pixel(static_cast<int>(std::lround(vertex.X)), static_cast<int>(std::lround(vertex.Y)));
    EXPECT_NE(v, plainPixel(vertex));
}

}  // namespace
}  // namespace velmoor::demo::test
