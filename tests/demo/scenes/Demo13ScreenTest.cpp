// Demo 13: the screen listens to the white box's collision events; its label reads 1 exactly
// while the white box touches the black one, whoever moved, and stays centred and upright.
#include <cmath>

#include "demo/scenes/Demo13Screen.h"
#include "engine/collision/TArbiter.h"
#include "engine/dynamics/TBody.h"
#include "engine/dynamics/TGeom.h"
#include "support/DemoFixture.h"
#include "support/HeapCounter.h"

namespace velmoor::demo::test {
namespace {

class Demo13Test : public DemoTest {
protected:
    void SetUp() override
    {
        DemoTest::SetUp();
        demo = Open<Demo13Screen>(13);
        ASSERT_NE(demo, nullptr);
    }
    // Whether the simulator holds contacts between the two boxes now.
    bool BoxesTouch() const
    {
        for (const auto& arbiter : demo->physics->GetArbiterList()) {
            const bool pair = (arbiter->GetGeomA() == demo->geom1.get() && arbiter->GetGeomB() == demo->geom2.get()) ||
                              (arbiter->GetGeomA() == demo->geom2.get() && arbiter->GetGeomB() == demo->geom1.get());
            if (pair && arbiter->GetContactCount() > 0) {
                return true;
            }
        }
        return false;
    }
    // Steps while `drive` is applied, checking after every step that the label follows the
    // contacts; returns how many steps had contact.
    int StepWatchingTheLabel(int steps)
    {
        int touching = 0;
        for (int i = 0; i < steps; ++i) {
            Step();
            const bool touch = BoxesTouch();
            touching += touch ? 1 : 0;
            EXPECT_EQ(demo->colliding, touch ? 1 : 0) << "step " << i;
            EXPECT_EQ(demo->GetLabel(), touch ? "Collision 1" : "Collision 0");
            // They collide, never pass through each other.
            EXPECT_LT(demo->body1->GetPosition().X, demo->body2->GetPosition().X);
        }
        return touching;
    }
    // The bounding box of the label's black pixels relative to the white box's centre, looked for
    // within 44 x 12 pixels of it, where no edge of the box comes, whatever its rotation.
    struct Extent {
        int minX = 100000, minY = 100000, maxX = -1, maxY = -1;
    };
    Extent LabelExtent()
    {
        const Vector2 centre = demo->geom1->GetPosition();
        const int cx = static_cast<int>(centre.X);
        const int cy = static_cast<int>(centre.Y);
        Extent e;
        for (int y = cy - 12; y <= cy + 12; ++y) {
            for (int x = cx - 44; x <= cx + 44; ++x) {
                const uint32_t p = Pixel(x, y);
                if (platform::RedOf(p) < 80 && platform::BlueOf(p) < 80) {
                    e = {std::min(e.minX, x - cx), std::min(e.minY, y - cy), std::max(e.maxX, x - cx),
                         std::max(e.maxY, y - cy)};
                }
            }
        }
        return e;
    }

    std::shared_ptr<Demo13Screen> demo;
};

TEST_F(Demo13Test, ThePauseScreenShowsTheTitleAndSeventeenLines)
{
    const auto pause = Top<TPauseScreen>();
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->GetTitle(), "Collision Event Handling");
    const std::vector<std::string> lines = pause->GetDetails()->GetLines();
    ASSERT_EQ(lines.size(), 17u);
    EXPECT_EQ(lines.front(), "This demo shows some basic collision event handling.");
    EXPECT_EQ(lines[5], "little setup. View the Load() method in Demo13Screen");
    EXPECT_EQ(lines[8], "When the two boxes collide the # in the white box turns to");
    EXPECT_EQ(lines.back(), "  -Hold down left button and drag");
}

TEST_F(Demo13Test, TheLabelReadsZeroAtStartAndWhileTheBoxesRestOnTheFloor)
{
    EXPECT_EQ(demo->GetLabel(), "Collision 0");
    EXPECT_EQ(demo->body1->GetPosition().X, 312.0f);
    EXPECT_EQ(demo->body2->GetPosition().X, 712.0f);
    EXPECT_EQ(demo->body1->GetMass(), 1.0f);
    EXPECT_EQ(demo->body2->GetMass(), 1.0f);
    Resume();
    EXPECT_EQ(StepWatchingTheLabel(300), 0);
    // On the floor (its top at y = 730), both boxes with floor contacts the listener saw.
    EXPECT_NEAR(demo->body1->GetPosition().Y, 680.0f, 2.0f);
    EXPECT_NEAR(demo->body2->GetPosition().Y, 680.0f, 2.0f);
    EXPECT_GT(demo->physics->GetArbiterList().Count(), 0);
    EXPECT_EQ(demo->colliding, 0);
}

TEST_F(Demo13Test, PushingTheWhiteBoxIntoTheBlackOneReadsOneWhileTheyTouchAndZeroFromTheExit)
{
    Resume();
    Step(200);
    input().PressKey(platform::Key::D);
    const int pushed = StepWatchingTheLabel(150);
    input().ReleaseKey(platform::Key::D);
    EXPECT_GT(pushed, 10);
    input().PressKey(platform::Key::A);
    StepWatchingTheLabel(60);
    input().ReleaseKey(platform::Key::A);
    EXPECT_FALSE(BoxesTouch());
    EXPECT_EQ(demo->colliding, 0);
}

TEST_F(Demo13Test, DraggingTheBlackBoxOntoTheWhiteOneReadsOneToo)
{
    Resume();
    Step(200);
    const Vector2 black = demo->body2->GetPosition();
    PressMouseAt(static_cast<int>(black.X), static_cast<int>(black.Y));
    ASSERT_NE(demo->mousePickSpring, nullptr);
    EXPECT_EQ(demo->mousePickSpring->GetBody(), demo->body2);
    int touched = 0;
    for (int i = 1; i <= 150; ++i) {  // along the floor onto the white box
        input().MoveMouse(static_cast<int>(black.X) - 4 * std::min(i, 90), static_cast<int>(black.Y));
        touched += StepWatchingTheLabel(1);
    }
    EXPECT_GT(touched, 30);
    ReleaseMouse();
}

TEST_F(Demo13Test, TheLabelIsCentredOnTheWhiteBoxAndStaysUpright)
{
    Resume();
    Step(150);
    // "Collision 0": 11 letters of 8 x 16 pixels, drawn from (-44, -8) of the box's centre.
    const auto expectCentredUpright = [this]() {
        DrawFrame();
        const Extent e = LabelExtent();
        EXPECT_GE(e.minX, -44);
        EXPECT_LE(e.maxX, 44);
        EXPECT_GT(e.maxX - e.minX, 70);  // the whole text, not a turned or partial one
        EXPECT_GE(e.minY, -8);
        EXPECT_LE(e.maxY, 8);
        EXPECT_GT(e.maxY - e.minY, 6);
    };
    {
        SCOPED_TRACE("upright box");
        expectCentredUpright();
    }
    // Turned by the arrows, the box takes the texture round but not the label.
    HoldKey(platform::Key::Right, 30);
    const float turn = std::fmod(std::fabs(demo->body1->GetRotation()), 1.5707964f);
    ASSERT_GT(std::min(turn, 1.5707964f - turn), 0.3f);
    {
        SCOPED_TRACE("turned box");
        expectCentredUpright();
    }
}

TEST_F(Demo13Test, EventsOfOtherPartnersOrWithoutArgumentsChangeNothingAndTheAnswerKeepsTheContacts)
{
    TGeom& white = *demo->geom1;
    TCollisionEventArgs args;
    const struct {
        const char* name;
        TGeom* partner;
        int exiting;
        int before;
        int after;
    } cases[] = {
        {"black box collides", demo->geom2.get(), 0, 0, 1},
        {"black box leaves", demo->geom2.get(), 1, 1, 0},
        {"a wall collides", demo->border->GetGeoms()[3].get(), 0, 1, 1},
        {"a wall leaves", demo->border->GetGeoms()[3].get(), 1, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        demo->colliding = c.before;
        args.Fill(&white, c.partner, nullptr, c.exiting);
        EXPECT_EQ(demo->SendMessage(&white, &args), &white);
        EXPECT_EQ(demo->colliding, c.after);
    }
    EXPECT_EQ(demo->SendMessage(&white, nullptr), &white);
    EXPECT_EQ(demo->SendMessage(nullptr, &args), nullptr);
    EXPECT_EQ(demo->colliding, 1);
}

TEST_F(Demo13Test, TheWhiteBoxNeverCallsAScreenThatHasGone)
{
    std::shared_ptr<TPhysicsSimulator> world = demo->physics;
    std::shared_ptr<TGeom> white = demo->geom1;
    QuitDemo();
    demo.reset();
    ASSERT_NE(Top<MainMenuScreen>(), nullptr);
    // The world outlives its screen here: the boxes land on the floor, and the white box's
    // collisions must not reach the screen that has gone.
    for (int i = 0; i < 300; ++i) {
        world->Update(0.01f);
    }
    EXPECT_NEAR(white->GetPosition().Y, 680.0f, 2.0f);
}

TEST_F(Demo13Test, ARunningStepAndFrameAllocateNothingOnceWarm)
{
    Resume();
    // Pushed against the black box until the contact pools have grown to what the pair needs.
    input().PressKey(platform::Key::D);
    Step(300);
    ASSERT_TRUE(BoxesTouch());
    DrawFrame();
    EXPECT_EQ(AllocationsOfSteadyFrames(20), 0);
}

}  // namespace
}  // namespace velmoor::demo::test
