// Demo 1: one body without geometry, driven by the keys against drag; nothing to grab; F1 shows
// the timing panel.
#include "demo/scenes/Demo1Screen.h"
#include "support/DemoFixture.h"

namespace velmoor::demo::test {
namespace {

class Demo1Test : public DemoTest {
protected:
    void SetUp() override
    {
        DemoTest::SetUp();
        demo = Open<Demo1Screen>(1);
        ASSERT_NE(demo, nullptr);
        body = demo->rectangleBody;
        Resume();
    }

    std::shared_ptr<Demo1Screen> demo;
    std::shared_ptr<TBody> body;
};

TEST_F(Demo1Test, TheBodyIsASquareOfMassOneWithoutGeometryInAWorldWithoutGravity)
{
    EXPECT_EQ(body->GetPosition(), Vector2(400.0f, 300.0f));
    EXPECT_EQ(body->GetMass(), 1.0f);
    EXPECT_NEAR(body->GetMomentOfInertia(), 2730.6667f, 0.001f);
    EXPECT_EQ(demo->physics->GetGravity(), Vector2(0.0f, 0.0f));
    EXPECT_EQ(demo->physics->GetGeomList().Count(), 0);
    Step(100);
    EXPECT_EQ(body->GetPosition(), Vector2(400.0f, 300.0f));  // nothing moves it unasked
}

TEST_F(Demo1Test, EachKeyPushesOrTurnsTheBodyItsWay)
{
    struct Case {
        int key;
        Vector2 direction;  // of the velocity gained
        float turn;         // sign of the angular velocity gained
    };
    const Case cases[] = {
        {platform::Key::D, {1, 0}, 0}, {platform::Key::A, {-1, 0}, 0},   {platform::Key::S, {0, 1}, 0},
        {platform::Key::W, {0, -1}, 0}, {platform::Key::Right, {0, 0}, 1}, {platform::Key::Left, {0, 0}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key);
        body->SetLinearVelocity(Vector2(0.0f, 0.0f));
        body->SetAngularVelocity(0.0f);
        HoldKey(c.key, 50);
        // Half a second of 50 px/s² less a little drag; 1000 / 2730.67 rad/s² likewise.
        const Vector2 v = body->GetLinearVelocity();
        EXPECT_NEAR(v.X, 25.0f * c.direction.X, 0.1f);
        EXPECT_NEAR(v.Y, 25.0f * c.direction.Y, 0.1f);
        EXPECT_NEAR(body->GetAngularVelocity(), 0.5f * 1000.0f / 2730.6667f * c.turn, 0.002f);
    }
}

TEST_F(Demo1Test, HoldingDAcceleratesTheBodyAgainstDragAndItCoastsSlowerAfterwards)
{
    input().PressKey(platform::Key::D);
    float previous = 0.0f;
    for (int step = 1; step <= 200; ++step) {
        Step();
        const float v = body->GetLinearVelocity().X;
        ASSERT_GT(v, previous) << "step " << step;
        ASSERT_LE(v, 50.0f * 0.01f * static_cast<float>(step)) << "drag holds it below 50 px/s² at step " << step;
        previous = v;
    }
    EXPECT_GT(previous, 99.0f);
    EXPECT_LT(previous, 100.0f);
    EXPECT_GT(body->GetPosition().X, 400.0f + 99.0f);
    EXPECT_EQ(body->GetPosition().Y, 300.0f);
    // A and D together cancel: the body only slows down under drag.
    input().PressKey(platform::Key::A);
    Step(50);
    const float coasting = body->GetLinearVelocity().X;
    EXPECT_LT(coasting, previous);
    EXPECT_GT(coasting, 0.9f * previous);
    input().ReleaseKey(platform::Key::A);
    input().ReleaseKey(platform::Key::D);
    Step(50);
    EXPECT_LT(body->GetLinearVelocity().X, coasting);
}

TEST_F(Demo1Test, TheMouseCannotGrabTheBody)
{
    PressMouseAt(400, 300);
    for (int i = 1; i <= 20; ++i) {
        input().MoveMouse(400 + 10 * i, 300);
        Step();
    }
    EXPECT_EQ(demo->mousePickSpring, nullptr);
    EXPECT_EQ(demo->physics->GetControllerList().Count(), 0);
    EXPECT_EQ(body->GetPosition(), Vector2(400.0f, 300.0f));
    ReleaseMouse();
}

TEST_F(Demo1Test, TheBodyIsAYellowSquareWithABlackRimAndF1ShowsTheTimingPanel)
{
    DrawFrame();
    EXPECT_EQ(Pixel(420, 330), platform::Argb(255, 255, 255, 0));  // the fill
    EXPECT_EQ(Pixel(338, 300), platform::Argb(255, 0, 0, 0));      // the rim, 4 pixels wide
    EXPECT_EQ(Pixel(401, 301), platform::Argb(255, 0, 0, 0));      // the centre-of-mass dot
    EXPECT_EQ(Pixel(250, 240), kBackground);

    HitF1();
    EXPECT_EQ(demo->physics->EnableDiagnostics, 1);
    DrawFrame();
    // The panel (100, 110)..(320, 260): the background under translucent black.
    const uint32_t panel = Pixel(250, 240);
    EXPECT_NEAR(static_cast<int>(platform::BlueOf(panel)), 233 * 105 / 255, 1);
    EXPECT_NEAR(static_cast<int>(platform::RedOf(panel)), 64 * 105 / 255, 1);
    // Its first line, "Update Total: 0", in white from (110, 110).
    int bright = 0;
    for (int y = 110; y < 126; ++y) {
        for (int x = 110; x < 110 + 8 * 15; ++x) {
            bright += platform::RedOf(Pixel(x, y)) > 200 ? 1 : 0;
        }
    }
    EXPECT_GT(bright, 100);

    HitF1();
    EXPECT_EQ(demo->physics->EnableDiagnostics, 0);
    DrawFrame();
    EXPECT_EQ(Pixel(250, 240), kBackground);
}

}  // namespace
}  // namespace velmoor::demo::test
