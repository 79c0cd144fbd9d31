// Demo 11: the space bar switches the spinner's torque and its caption; the slider keeps the
// agents 200 to 400 pixels apart; the pins keep the lengths they were made with; the wheel stays
// on its pivot.
#include <algorithm>
#include <cmath>

#include "demo/scenes/Demo11Screen.h"
#include "engine/joints/TPinJoint.h"
#include "engine/joints/TSliderJoint.h"
#include "support/DemoFixture.h"

namespace velmoor::demo::test {
namespace {

class Demo11Test : public DemoTest {
protected:
    void SetUp() override
    {
        DemoTest::SetUp();
        demo = Open<Demo11Screen>(11);
        ASSERT_NE(demo, nullptr);
        Resume();
    }
    float AgentDistance() const
    {
        return Vector2::Distance(demo->agent->agentBody->GetPosition(), demo->agent2->agentBody->GetPosition());
    }
    // The wheel and its blocks turning about the pivot: their angular momentum, and the torque
    // gravity exerts on them (the pins and the pivot exert none about it).
    std::vector<const TBody*> Spinner() const
    {
        std::vector<const TBody*> bodies = {demo->circleBody.get()};
        for (const auto& geom : demo->rectGeomList) {
            bodies.push_back(geom->GetBody().get());
        }
        return bodies;
    }
    double AngularMomentum() const
    {
        double sum = 0.0;
        for (const TBody* body : Spinner()) {
            const Vector2 r = Vector2::SubtractVectors(body->GetPosition(), Vector2(512.0f, 384.0f));
            const Vector2 v = body->GetLinearVelocity();
            sum += body->GetMomentOfInertia() * body->GetAngularVelocity() + body->GetMass() * (r.X * v.Y - r.Y * v.X);
        }
        return sum;
    }
    double GravityTorque() const
    {
        double sum = 0.0;
        for (const TBody* body : Spinner()) {
            sum += body->GetMass() * (body->GetPosition().X - 512.0f) * demo->physics->GetGravity().Y;
        }
        return sum;
    }
    float WheelOffPivot() const { return Vector2::Distance(demo->circleBody->GetPosition(), Vector2(512.0f, 384.0f)); }
    template <class Joint>
    std::vector<std::shared_ptr<Joint>> Joints() const
    {
        std::vector<std::shared_ptr<Joint>> joints;
        for (const auto& joint : demo->physics->GetJointList()) {
            if (auto typed = std::dynamic_pointer_cast<Joint>(joint)) {
                joints.push_back(typed);
            }
        }
        return joints;
    }
    // Pixels of the caption's box that pass the test: the cells of "spinner OFF" around
    // (512, 384) and the outline's pixel, inside the wheel's red rim.
    template <class Test>
    int CaptionPixels(Test test)
    {
        int count = 0;
        for (int y = 375; y < 393; ++y) {
            for (int x = 466; x < 558; ++x) {
                count += test(Pixel(x, y)) ? 1 : 0;
            }
        }
        return count;
    }
    static bool IsGreen(uint32_t p)
    {
        return platform::RedOf(p) < 40 && platform::GreenOf(p) > 215 && platform::BlueOf(p) < 40;
    }
    static bool IsLightRed(uint32_t p)
    {
        return platform::RedOf(p) > 215 && std::abs(static_cast<int>(platform::GreenOf(p)) - 75) < 20 &&
               std::abs(static_cast<int>(platform::BlueOf(p)) - 75) < 20;
    }
    static bool IsBlack(uint32_t p) { return (p & 0xffffffu) == 0; }

    std::shared_ptr<Demo11Screen> demo;
};

TEST_F(Demo11Test, OpensPausedBehindItsTitleAndTheKeysDriveTheFirstAgent)
{
    PressEscape();
    const auto pause = Top<TPauseScreen>();
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->GetTitle(), "Pin and Slider Joints");
    const std::vector<std::string> lines = pause->GetDetails()->GetLines();
    ASSERT_EQ(lines.size(), 22u);
    EXPECT_EQ(lines.front(), "This demo shows pin and slider joints being used.");
    EXPECT_EQ(lines[18], "  -Activate Spinner: Space Bar");
    EXPECT_EQ(lines.back(), "  -Hold down left button and drag");
    Resume();
    EXPECT_EQ(demo->physics->GetGravity().Y, 150.0f);
    EXPECT_EQ(demo->GetKeyDrive().body, demo->agent->agentBody);
    EXPECT_EQ(demo->agent->GetCollisionGroup(), 1);  // the agents collide with each other
    EXPECT_EQ(demo->agent2->GetCollisionGroup(), 2);
    const Vector2 first = demo->agent->GetPosition();
    const Vector2 second = demo->agent2->GetPosition();
    HoldKey(platform::Key::D, 20);
    EXPECT_GT(demo->agent->GetPosition().X, first.X + 1.0f);
    EXPECT_NEAR(demo->agent2->GetPosition().X, second.X, 0.5f);  // not driven itself
}

TEST_F(Demo11Test, TheSpaceBarSwitchesTheSpinnerTorqueAndItsCaption)
{
    const struct {
        int spinnerOn;
        bool (*captionColour)(uint32_t);
    } cases[] = {{1, &IsGreen}, {0, &IsLightRed}, {1, &IsGreen}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(testing::Message() << "row " << i);
        if (i > 0) {
            input().HitKey(platform::Key::Space);
            Step();
        }
        EXPECT_EQ(demo->spinnerOn, c.spinnerOn);
        // Over a step, the angular momentum about the pivot changes by what gravity and the
        // spinner (50000 for 0.01 s, while it is on) put in.
        Step(20);
        const double before = AngularMomentum();
        const double gravity = GravityTorque() * 0.01;
        Step();
        EXPECT_NEAR(AngularMomentum() - before - gravity, c.spinnerOn * 500.0, 10.0);
        DrawFrame();
        const int other = CaptionPixels(c.captionColour == &IsGreen ? &IsLightRed : &IsGreen);
        EXPECT_GT(CaptionPixels(c.captionColour), 60);
        EXPECT_EQ(other, 0);
        EXPECT_GT(CaptionPixels(&IsBlack), 60);  // the outline
    }
    // The green text is centred on the pivot.
    int left = 1024, right = -1, top = 768, bottom = -1;
    for (int y = 340; y < 430; ++y) {
        for (int x = 400; x < 624; ++x) {
            if (IsGreen(Pixel(x, y))) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
    }
    EXPECT_NEAR((left + right) / 2.0, 512.0, 2.0);
    EXPECT_NEAR((top + bottom) / 2.0, 384.0, 3.0);
    EXPECT_GT(right - left, 70);
    // With the debug view on, the caption stays on top of it.
    HitF1();
    DrawFrame();
    EXPECT_GT(CaptionPixels(&IsGreen), 60);
}

TEST_F(Demo11Test, TheSliderKeepsTheAgentsBetween200And400PixelsApart)
{
    ASSERT_EQ(Joints<TSliderJoint>().size(), 1u);
    EXPECT_NEAR(AgentDistance(), 300.0f, 1.0f);
    const struct {
        int key;       // the first agent starts 300 above the second
        float limit;
    } cases[] = {{platform::Key::S, 200.0f}, {platform::Key::W, 400.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        float nearest = AgentDistance();
        float farthest = nearest;
        input().PressKey(c.key);
        for (int i = 0; i < 250; ++i) {
            Step();
            nearest = std::min(nearest, AgentDistance());
            farthest = std::max(farthest, AgentDistance());
        }
        input().ReleaseKey(c.key);
        // Driven into a limit, the agents overshoot it by a few pixels at most (the joint
        // corrects its error a fifth at a time) and come back.
        EXPECT_GT(nearest, 200.0f - 5.0f);
        EXPECT_LT(farthest, 400.0f + 5.0f);
        EXPECT_NEAR(c.limit == 200.0f ? nearest : farthest, c.limit, 5.0f);
    }
    // Pulled up, the second agent came off the floor with the first.
    EXPECT_LT(demo->agent2->agentBody->GetPosition().Y, 600.0f);
}

TEST_F(Demo11Test, ThePinsKeepTheLengthsTheyWereMadeWith)
{
    const std::vector<std::shared_ptr<TPinJoint>> pins = Joints<TPinJoint>();
    ASSERT_EQ(pins.size(), 4u);
    const struct {
        const char* block;
        float length;
    } cases[] = {{"above", std::sqrt(2600.0f)}, {"left", 40.0f}, {"below", std::sqrt(2600.0f)}, {"right", 40.0f}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(cases[i].block);
        EXPECT_EQ(pins[i]->GetBody1(), demo->rectGeomList[i]->GetBody());
        EXPECT_EQ(pins[i]->GetBody2(), demo->circleBody);
        EXPECT_NEAR(pins[i]->GetTargetDistance(), cases[i].length, 1e-3f);
    }
    // The upper and lower blocks start turned a quarter turn, their anchors 40 apart: their
    // pins push them out to their length within the first steps. From then on, swung round by
    // the wheel, every block keeps to its length.
    Step(50);
    float worst = 0.0f;
    for (int step = 0; step < 300; ++step) {
        Step();
        for (const auto& pin : pins) {
            const float length = Vector2::Distance(pin->GetWorldAnchor1(), pin->GetWorldAnchor2());
            worst = std::max(worst, std::fabs(length - pin->GetTargetDistance()));
        }
    }
    EXPECT_GT(std::fabs(demo->circleBody->GetTotalRotation()), 1.0f);  // it did turn
    EXPECT_LT(worst, 2.0f);
}

TEST_F(Demo11Test, TheWheelNeverLeavesItsPivotWhateverIsDraggedIntoIt)
{
    float worst = 0.0f;
    const auto watch = [&](int steps) {
        for (int i = 0; i < steps; ++i) {
            Step();
            worst = std::max(worst, WheelOffPivot());
        }
    };
    // The wheel itself, grabbed off centre and pulled hard towards the upper right.
    PressMouseAt(540, 400);
    ASSERT_NE(demo->mousePickSpring, nullptr);
    ASSERT_EQ(demo->mousePickSpring->GetBody(), demo->circleBody);
    input().MoveMouse(950, 60);
    watch(150);
    ReleaseMouse();
    // Then the second agent, thrown at it.
    const Vector2 agent2 = demo->agent2->agentBody->GetPosition();
    PressMouseAt(static_cast<int>(agent2.X), static_cast<int>(agent2.Y));
    ASSERT_NE(demo->mousePickSpring, nullptr);
    input().MoveMouse(600, 384);
    watch(200);
    ReleaseMouse();
    watch(100);
    EXPECT_LT(worst, 2.0f);
}

}  // namespace
}  // namespace velmoor::demo::test
