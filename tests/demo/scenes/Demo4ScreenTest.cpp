// Demo 4: the pyramid of 136 blocks settles and stands, a block can be dragged, and the agent
// knocks blocks over.
#include <cmath>

#include "demo/scenes/Demo4Screen.h"
#include "demo/shell/TSimulatorSettings.h"
#include "engine/math/MathHelper.h"
#include "support/DemoFixture.h"

namespace velmoor::demo::test {
namespace {

// How far a rotation is from upright, whichever way it wrapped.
float Tilt(float rotation)
{
    const float r = std::fmod(std::fabs(rotation), MathHelper::TwoPi);
    return std::min(r, MathHelper::TwoPi - r);
}

class Demo4Test : public DemoTest {
protected:
    void SetUp() override
    {
        DemoTest::SetUp();
        demo = Open<Demo4Screen>(4);
        ASSERT_NE(demo, nullptr);
        blocks = demo->pyramid->blockBody;
        for (const auto& block : blocks) {
            startX.push_back(block->GetPosition().X);
        }
        Resume();
    }
    // Blocks that left their place: moved sideways by a block or more, or tipped.
    int KnockedBlocks() const
    {
        int count = 0;
        for (size_t i = 0; i < blocks.size(); ++i) {
            const bool moved = std::fabs(blocks[i]->GetPosition().X - startX[i]) > 32.0f;
            count += moved || Tilt(blocks[i]->GetRotation()) > 0.3f ? 1 : 0;
        }
        return count;
    }

    std::shared_ptr<Demo4Screen> demo;
    std::vector<std::shared_ptr<TBody>> blocks;
    std::vector<float> startX;
};

TEST_F(Demo4Test, TheBlocksAreClonedIntoRowsAboveTheFloorWithAtMostTwoContactsPerPair)
{
    ASSERT_EQ(blocks.size(), 136u);
    EXPECT_EQ(demo->pyramid->blockGeom.size(), 136u);
    EXPECT_FLOAT_EQ(demo->physics->GetBiasFactor(), 0.4f);
    EXPECT_EQ(demo->physics->GetMaxContactsToDetect(), 2);
    EXPECT_EQ(demo->physics->GetGravity().Y, 50.0f);
    // 136 blocks, the floor and the agent; the reference block is not in the world.
    EXPECT_EQ(demo->physics->GetBodyList().Count(), 138);
    EXPECT_FALSE(demo->physics->GetBodyList().Contains(demo->pyramid->referenceBody));
    EXPECT_EQ(demo->physics->GetGeomList().Count(), 136 + 1 + 7);
    for (const auto& geom : demo->pyramid->blockGeom) {
        EXPECT_FLOAT_EQ(geom->GetFrictionCoefficient(), 0.4f);
        EXPECT_EQ(geom->GetRestitutionCoefficient(), 0.0f);
    }
    // Row 0 from x = 176 at y = 643 (stepped once by now), 42.67 apart; each row up half a step
    // right and 42.67 higher; the last block alone on top.
    EXPECT_NEAR(startX[0], 176.0f, 0.01f);
    EXPECT_NEAR(startX[15], 176.0f + 15.0f * 42.666667f, 0.01f);
    EXPECT_NEAR(startX[16], 176.0f + 21.333333f, 0.01f);
    EXPECT_NEAR(startX[135], 496.0f, 0.01f);
    EXPECT_NEAR(blocks[16]->GetPosition().Y, 643.0f - 42.666667f, 0.1f);
}

TEST_F(Demo4Test, ThePyramidSettlesAndStands)
{
    // Settled before the agent, falling beside it, arrives (it lands on the lower left rows
    // about 3.5 seconds in and slides off to the left).
    Step(320);
    EXPECT_LT(demo->agent->GetPosition().Y, 400.0f);
    for (const auto& arbiter : demo->physics->GetArbiterList()) {
        EXPECT_LE(arbiter->GetContactCount(), 2);
    }
    // The rows have dropped through their gaps onto each other: row j rests 32 pixels above
    // row j - 1, the bottom row on the floor's top at y = 668.
    size_t index = 0;
    for (int row = 0; row < 16; ++row) {
        for (int column = 0; column < 16 - row; ++column, ++index) {
            const TBody& block = *blocks[index];
            SCOPED_TRACE(testing::Message() << "row " << row << " column " << column);
            EXPECT_NEAR(block.GetPosition().Y, 652.0f - 32.0f * static_cast<float>(row), 1.5f);
            EXPECT_NEAR(block.GetPosition().X, startX[index], 8.0f);  // the rows spread a little as they land
            EXPECT_LT(Tilt(block.GetRotation()), 0.05f);
            EXPECT_LT(block.GetLinearVelocity().Length(), 2.0f);
        }
    }
    // The agent's landing shifts a few blocks of the lower left, but the pyramid still stands.
    Step(400);
    EXPECT_EQ(KnockedBlocks(), 0);
    EXPECT_NEAR(blocks.back()->GetPosition().Y, 652.0f - 15.0f * 32.0f, 2.0f);
}

TEST_F(Demo4Test, DraggingTheTopBlockWithTheMouseLiftsItOffThePyramid)
{
    Step(600);
    const std::shared_ptr<TBody>& top = blocks.back();
    const Vector2 rest = top->GetPosition();
    PressMouseAt(static_cast<int>(rest.X), static_cast<int>(rest.Y));
    ASSERT_NE(demo->mousePickSpring, nullptr);
    EXPECT_EQ(demo->mousePickSpring->GetBody(), top);
    for (int i = 1; i <= 40; ++i) {  // up by 120 pixels and right by 80
        input().MoveMouse(static_cast<int>(rest.X) + 2 * i, static_cast<int>(rest.Y) - 3 * i);
        Step();
    }
    Step(200);
    EXPECT_LT(top->GetPosition().Y, rest.Y - 80.0f);
    EXPECT_GT(top->GetPosition().X, rest.X + 40.0f);
    ReleaseMouse();
    EXPECT_EQ(demo->mousePickSpring, nullptr);
    Step();
    EXPECT_EQ(demo->physics->GetControllerList().Count(), 0);
}

TEST_F(Demo4Test, TheAgentDrivenIntoThePyramidKnocksBlocksOver)
{
    // Pushed right while it falls, the agent hits the pyramid's left side from above.
    HoldKey(platform::Key::D, 300);
    Step(300);
    EXPECT_GT(demo->agent->GetPosition().X, 300.0f);
    EXPECT_GE(KnockedBlocks(), 6);  // none without the push (ThePyramidSettlesAndStands)
}

// The same screen with the batched contact solver (velmoor-demos --solver batched).
class Demo4BatchedTest : public Demo4Test {
protected:
    void SetUp() override
    {
        TSimulatorSettings::current.contactSolver = TContactSolverKind::Batched;
        Demo4Test::SetUp();
    }
    void TearDown() override
    {
        Demo4Test::TearDown();
        TSimulatorSettings::current = TSimulatorSettings();
    }
};

TEST_F(Demo4BatchedTest, ThePyramidStandsWithTheBatchedSolver)
{
    EXPECT_EQ(demo->physics->GetContactSolver(), TContactSolverKind::Batched);
    Step(320);  // settled, as with the sequential solver (ThePyramidSettlesAndStands)
    size_t index = 0;
    for (int row = 0; row < 16; ++row) {
        for (int column = 0; column < 16 - row; ++column, ++index) {
            const TBody& block = *blocks[index];
            SCOPED_TRACE(testing::Message() << "row " << row << " column " << column);
            EXPECT_NEAR(block.GetPosition().Y, 652.0f - 32.0f * static_cast<float>(row), 1.5f);
            EXPECT_LT(Tilt(block.GetRotation()), 0.05f);
            EXPECT_LT(block.GetLinearVelocity().Length(), 2.0f);
        }
    }
    Step(400);
    EXPECT_EQ(KnockedBlocks(), 0);
    EXPECT_NEAR(blocks.back()->GetPosition().Y, 652.0f - 15.0f * 32.0f, 2.0f);
}

TEST_F(Demo4BatchedTest, TheAgentStillKnocksBlocksOverWithTheBatchedSolver)
{
    HoldKey(platform::Key::D, 300);
    Step(300);
    EXPECT_GT(demo->agent->GetPosition().X, 300.0f);
    EXPECT_GE(KnockedBlocks(), 6);
}

}  // namespace
}  // namespace velmoor::demo::test
