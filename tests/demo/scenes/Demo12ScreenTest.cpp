// Demo 12: the pool below y = 400 with its 200-node wave surface; the crest the demo opens with,
// the waves that entries and exits make, the bodies floating, and the fill drawn over them.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "demo/scenes/Demo12Screen.h"
#include "engine/controllers/TFluidDragController.h"
#include "engine/controllers/TFluidEntryEventArgs.h"
#include "engine/controllers/TWaveController.h"
#include "engine/dynamics/TBody.h"
#include "engine/dynamics/TBodyFactory.h"
#include "engine/dynamics/TGeom.h"
#include "engine/dynamics/TGeomFactory.h"
#include "support/DemoFixture.h"
#include "support/HeapCounter.h"

namespace velmoor::demo::test {
namespace {

constexpr float kRestLevel = 400.0f;

class Demo12Test : public DemoTest {
protected:
    void SetUp() override
    {
        DemoTest::SetUp();
        demo = Open<Demo12Screen>(12);
        ASSERT_NE(demo, nullptr);
        wave = demo->water->GetWaveController();
    }
    const std::vector<float>& Heights() { return wave->GetCurrentWave(); }
    // A geometry of its own at the position, told to the pool as entering or leaving.
    void Notify(const Vector2& position, int isEntry)
    {
        const std::shared_ptr<TBody> body = TBodyFactory::CreateRectangleBody(nullptr, 70.0f, 20.0f, 10.0f);
        body->SetPosition(position);
        const std::shared_ptr<TGeom> geom =
            TGeomFactory::CreateRectangleGeom(nullptr, body, 70.0f, 20.0f, std::nullopt, 0.0f, -1.0f);
        const Vector2 placed = geom->GetPosition();
        ASSERT_TRUE(std::memcmp(&placed, &position, sizeof placed) == 0);  // bit for bit: NaN too
        TFluidEntryEventArgs args;
        args.Fill(geom.get(), isEntry);
        EXPECT_EQ(demo->water->SendMessage(demo->water->GetFluidController().get(), &args), nullptr);
    }

    std::shared_ptr<Demo12Screen> demo;
    std::shared_ptr<TWaveController> wave;
};

TEST_F(Demo12Test, ThePauseScreenShowsTheTitleAndElevenLinesOnOpeningAndOnEscape)
{
    const std::vector<std::string> lines = {
        "This demo shows a Fluid Drag Controller that simulates the",
        "buoyancy and under water drag forces on the physical bodies.",
        "This demo also has a wave controller that simulates the formation",
        "of 2D waves at the surface of a fluid container.",
        "",
        "Keyboard:",
        "  -Rotate : left and right arrows",
        "  -Move : A,S,D,W",
        "",
        "Mouse:",
        "  -Hold down left button and drag",
    };
    for (int time = 0; time < 2; ++time) {
        SCOPED_TRACE(time == 0 ? "opened" : "escape");
        const auto pause = Top<TPauseScreen>();
        ASSERT_NE(pause, nullptr);
        EXPECT_EQ(pause->GetTitle(), "Fluid Drag Controllers");
        EXPECT_EQ(pause->GetDetails()->GetLines(), lines);
        Resume();
        EXPECT_EQ(Top<TPauseScreen>(), nullptr);
        PressEscape();
    }
}

TEST_F(Demo12Test, ThePoolFillsTheWallsBelow400AndTheBodiesAndTheAgentOfMass15AreInIt)
{
    EXPECT_EQ(demo->water->GetPosition(), Vector2(38.0f, kRestLevel));
    EXPECT_EQ(demo->water->GetSize(), Vector2(948.0f, 330.0f));
    ASSERT_EQ(wave->GetNodeCount(), 200);
    EXPECT_EQ(wave->GetXPosition().front(), 38.0f);
    EXPECT_EQ(wave->GetXPosition().back(), 986.0f);
    EXPECT_NEAR(demo->water->GetNodeSpacing(), 4.764f, 0.001f);
    EXPECT_EQ(wave->GetPosition(), demo->water->GetPosition());
    // The wave steps before the drag controller reads its surface.
    const TControllerList& controllers = demo->physics->GetControllerList();
    ASSERT_EQ(controllers.Count(), 2);
    EXPECT_EQ(controllers[0], wave);
    EXPECT_EQ(controllers[1], demo->water->GetFluidController());

    EXPECT_EQ(demo->agent->agentBody->GetMass(), 15.0f);
    for (const auto& geom : demo->agent->agentGeom) {
        EXPECT_EQ(geom->GetBody(), demo->agent->agentBody);
    }
    EXPECT_EQ(demo->body1->GetMass(), 10.0f);
    EXPECT_EQ(demo->body2->GetMass(), 10.0f);
    EXPECT_TRUE(demo->physics->GetBodyList().Contains(demo->body2));  // the clone is in the world
    EXPECT_EQ(demo->body1->GetPosition().X, 712.0f);
    EXPECT_EQ(demo->body2->GetPosition().X, 312.0f);
}

TEST_F(Demo12Test, TheCrestStartsAtNode10AndTheBoxEnteringOnTheFirstUpdatePushesItsNodeDown)
{
    // One update so far, and no wave step yet.
    EXPECT_EQ(Heights()[10], -100.0f);
    // The box, its centre 16 above the rest level at x 512, entered: node 99 went 8 down.
    EXPECT_TRUE(demo->water->GetFluidController()->IsInFluid(demo->geom3.get()));
    EXPECT_EQ(demo->water->GetNodeUnder(512.0f), 99);
    EXPECT_FLOAT_EQ(Heights()[99], 8.0f);
    EXPECT_EQ(std::count_if(Heights().begin(), Heights().end(), [](float h) { return h != 0.0f; }), 2);

    // The first wave step spreads the crest to both sides, damped by 0.96.
    Resume();
    Step();
    EXPECT_FLOAT_EQ(Heights()[9], -96.0f);
    EXPECT_FLOAT_EQ(Heights()[11], -96.0f);
    EXPECT_EQ(Heights()[10], 0.0f);
    EXPECT_EQ(wave->GetPreviousWave()[10], -100.0f);
}

TEST_F(Demo12Test, TheSurfaceTakesOneWaveStepEverySecondUpdateAndItsLastNodeNeverMoves)
{
    Resume();
    std::vector<float> previous = wave->GetPreviousWave();
    for (int update = 2; update <= 301; ++update) {
        SCOPED_TRACE(update);
        Step();
        const bool stepped = wave->GetPreviousWave() != previous;
        if (update <= 21) {
            EXPECT_EQ(stepped, update % 2 == 0);
        }
        previous = wave->GetPreviousWave();
        ASSERT_EQ(Heights().back(), 0.0f);
    }
}

TEST_F(Demo12Test, AnEntryOrExitDisturbsTheNodeUnderTheGeometryByAShareOfItsHeightAboveTheRestLevel)
{
    const float spacing = demo->water->GetNodeSpacing();
    const struct {
        const char* name;
        Vector2 position;
        int isEntry;
        int node;
        float amount;
    } cases[] = {
        {"entry 10 above", {38.0f + 50.5f * spacing, kRestLevel - 10.0f}, 1, 50, 5.0f},
        {"exit 20 above", {38.0f + 120.5f * spacing, kRestLevel - 20.0f}, 0, 120, -5.0f},
        {"entry 30 below", {38.0f + 7.5f * spacing, kRestLevel + 30.0f}, 1, 7, -15.0f},
        {"exit 40 below", {38.0f + 150.5f * spacing, kRestLevel + 40.0f}, 0, 150, 10.0f},
        {"left of the first node", {10.0f, kRestLevel - 10.0f}, 1, 0, 5.0f},
        {"right of the last node", {1010.0f, kRestLevel - 10.0f}, 1, 198, 5.0f},
        {"on the last node", {986.0f, kRestLevel - 20.0f}, 0, 198, -5.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<float> before = Heights();
        Notify(c.position, c.isEntry);
        for (size_t i = 0; i < before.size(); ++i) {
            const float expected = static_cast<int>(i) == c.node ? before[i] + c.amount : before[i];
            ASSERT_FLOAT_EQ(Heights()[i], expected) << "node " << i;
        }
    }
}

TEST_F(Demo12Test, AGeometryNotAtAFinitePlaceOrASurfaceShortOfNodesNeverTakesTheIndexOutside)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<float> before = Heights();
    for (const Vector2& place : {Vector2(nan, 390.0f), Vector2(inf, 390.0f), Vector2(-inf, 390.0f),
                                 Vector2(500.0f, nan), Vector2(500.0f, -inf)}) {
        SCOPED_TRACE(testing::Message() << place.X << ", " << place.Y);
        Notify(place, 1);
        Notify(place, 0);
        EXPECT_EQ(Heights(), before) << "a non-finite place names no node and spoils none";
    }
    EXPECT_EQ(demo->water->GetNodeUnder(nan), 0);

    // A surface whose node positions were cut to five: the last-but-one of those five.
    wave->SetXPosition({38.0f, 42.0f, 47.0f, 52.0f, 57.0f});
    EXPECT_EQ(demo->water->GetNodeUnder(5000.0f), 3);
    Notify(Vector2(5000.0f, 390.0f), 1);
    EXPECT_FLOAT_EQ(Heights()[3], before[3] + 5.0f);
    Resume();
    DrawFrame();
    Step(4);
    // A surface left with one node: nothing to disturb, nothing to draw but the end columns.
    wave->SetNodeCount(1);
    EXPECT_EQ(demo->water->GetNodeUnder(500.0f), -1);
    const std::vector<float> single = Heights();
    Notify(Vector2(500.0f, 390.0f), 1);
    EXPECT_EQ(Heights(), single);
    DrawFrame();
    Step(4);
}

TEST_F(Demo12Test, ThePlanksTheBoxAndTheAgentFloat)
{
    Resume();
    const TBody* right = demo->body1.get();
    const TBody* left = demo->body2.get();  // the agent falls on it and pushes it under
    const TBody* box = demo->body3.get();
    const TBody* agent = demo->agent->agentBody.get();
    float leftDeepest = 0.0f;
    float leftHighestAfter = 1000.0f;
    for (int update = 1; update <= 1000; ++update) {
        Step();
        if (update < 200) {
            continue;
        }
        SCOPED_TRACE(update);
        // The right plank bobs about its float line, the box rides high in the liquid.
        ASSERT_GT(right->GetPosition().Y, 370.0f);
        ASSERT_LT(right->GetPosition().Y, 460.0f);
        ASSERT_GT(box->GetPosition().Y, 360.0f);
        ASSERT_LT(box->GetPosition().Y, 400.0f);
        // The agent neither sinks nor leaves the surface for long.
        ASSERT_GT(agent->GetPosition().Y, 280.0f);
        ASSERT_LT(agent->GetPosition().Y, 460.0f);
        leftDeepest = std::max(leftDeepest, left->GetPosition().Y);
        if (leftDeepest > 600.0f) {
            leftHighestAfter = std::min(leftHighestAfter, left->GetPosition().Y);
        }
    }
    // Pushed deep, the left plank comes up again rather than lying on the bottom (y 720).
    EXPECT_GT(leftDeepest, 600.0f);
    EXPECT_LT(leftDeepest, 715.0f);
    EXPECT_LT(leftHighestAfter, 420.0f);
}

TEST_F(Demo12Test, TheTranslucentFillIsDrawnOverTheBodies)
{
    Resume();
    DrawFrame();
    // Two layers of (222, 140, 45) at 153/255 over what lies beneath: 0.16 of it remains.
    const auto under = [](int r, int g, int b) {
        return std::array<int, 3>{static_cast<int>(r * 0.16f + 222 * 0.84f), static_cast<int>(g * 0.16f + 140 * 0.84f),
                                  static_cast<int>(b * 0.16f + 45 * 0.84f)};
    };
    const auto rgb = [this](int x, int y) {
        const uint32_t p = Pixel(x, y);
        return std::array<int, 3>{static_cast<int>(platform::RedOf(p)), static_cast<int>(platform::GreenOf(p)),
                                  static_cast<int>(platform::BlueOf(p))};
    };
    const struct {
        const char* name;
        int x, y;
        std::array<int, 3> expected;
    } cases[] = {
        {"the box above the surface", 512, 360, {255, 255, 255}},
        {"the box below it", 512, 415, under(255, 255, 255)},
        {"the liquid over the background", 600, 600, under(64, 156, 233)},
        {"the sky", 600, 200, {64, 156, 233}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::array<int, 3> seen = rgb(c.x, c.y);
        for (size_t k = 0; k < 3; ++k) {
            EXPECT_NEAR(seen[k], c.expected[k], 3) << "component " << k;
        }
    }
}

TEST_F(Demo12Test, ARunningStepAndFrameAllocateNothingOnceWarm)
{
    Resume();
    Step(60);
    DrawFrame();
    EXPECT_EQ(AllocationsOfSteadyFrames(20), 0);
}

}  // namespace
}  // namespace velmoor::demo::test
