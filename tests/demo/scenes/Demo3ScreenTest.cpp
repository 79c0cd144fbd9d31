// Demo 3: the seven-geometry agent falls through the static obstacles onto the static floor;
// its own geometries never collide with each other and the static bodies never move.
#include <algorithm>
#include <cmath>

#include "demo/scenes/Demo3Screen.h"
#include "engine/dynamics/TBodyFactory.h"
#include "support/DemoFixture.h"

namespace velmoor::demo::test {
namespace {

class Demo3Test : public DemoTest {
protected:
    void SetUp() override
    {
        DemoTest::SetUp();
        demo = Open<Demo3Screen>(3);
        ASSERT_NE(demo, nullptr);
        Resume();
    }
    bool IsAgent(const TGeom* geom) const { return geom->GetBody() == demo->agent->agentBody; }

    std::shared_ptr<Demo3Screen> demo;
};

TEST_F(Demo3Test, TheAgentCarriesFiveOffsetDiscsAndTwoCrossedBeamsInOneGroup)
{
    TBody& body = *demo->agent->agentBody;
    EXPECT_EQ(body.GetMass(), 5.0f);
    EXPECT_FLOAT_EQ(body.GetMomentOfInertia(), TBodyFactory::MOIForRectangle(80.0f, 80.0f, 5.0f));
    struct Case {
        Vector2 offset;  // of the geometry's centre from the body's, upright
        float rotation;
        float restitution;
        float friction;
        int vertices;
    };
    const Case cases[7] = {
        {{-40, -40}, 0.0f, 0.2f, 0.2f, 10}, {{-40, 40}, 0.0f, 0.2f, 0.2f, 10}, {{40, -40}, 0.0f, 0.2f, 0.2f, 10},
        {{40, 40}, 0.0f, 0.2f, 0.2f, 10},   {{0, 0}, 0.0f, 0.2f, 0.2f, 10},    {{0, 0}, 0.785398f, 0.0f, 0.0f, -1},
        {{0, 0}, -0.785398f, 0.0f, 0.0f, -1},
    };
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const TGeom& geom = *demo->agent->agentGeom[static_cast<size_t>(i)];
        EXPECT_EQ(geom.GetBody(), demo->agent->agentBody);
        EXPECT_EQ(geom.GetCollisionGroup(), 1);
        EXPECT_FLOAT_EQ(geom.GetRestitutionCoefficient(), cases[i].restitution);
        EXPECT_FLOAT_EQ(geom.GetFrictionCoefficient(), cases[i].friction);
        // Where the geometry sits on the body, whatever the body's pose.
        const Vector2 offset = body.GetLocalPosition(geom.GetPosition());
        EXPECT_NEAR(offset.X, cases[i].offset.X, 0.01f);
        EXPECT_NEAR(offset.Y, cases[i].offset.Y, 0.01f);
        const float turn = std::remainder(geom.GetRotation() - body.GetRotation(), 6.2831853f);
        EXPECT_NEAR(turn, cases[i].rotation, 1e-4f);
        if (cases[i].vertices > 0) {
            EXPECT_EQ(geom.GetLocalVertices()->Count(), cases[i].vertices);
        }
    }
    // A beam is 130 long: its farthest vertex lies 65.5 from the body's centre.
    float reach = 0.0f;
    const TVertices& beam = *demo->agent->agentGeom[5]->GetWorldVertices();
    for (int i = 0; i < beam.Count(); ++i) {
        reach = std::max(reach, Vector2::Distance(beam[i], body.GetPosition()));
    }
    EXPECT_NEAR(reach, std::sqrt(65.0f * 65.0f + 8.0f * 8.0f), 0.05f);
}

TEST_F(Demo3Test, TheAgentFallsThroughTheObstaclesOntoTheFloorWhichNeverMoves)
{
    std::vector<std::shared_ptr<TBody>> statics = demo->obstacleBody;
    statics.push_back(demo->_floor->floorBody);
    const auto poseOf = [&statics] {
        std::vector<float> pose;
        for (const auto& body : statics) {
            pose.insert(pose.end(), {body->GetPosition().X, body->GetPosition().Y, body->GetRotation()});
        }
        return pose;
    };
    const std::vector<float> start = poseOf();
    ASSERT_EQ(statics.size(), 6u);
    EXPECT_EQ(statics[0]->GetPosition(), Vector2(462.0f, 184.0f));
    EXPECT_EQ(statics[4]->GetPosition(), Vector2(342.0f, 384.0f));
    EXPECT_EQ(statics[5]->GetPosition(), Vector2(512.0f, 718.0f));

    int obstacleSteps = 0;
    int floorSteps = 0;
    for (int step = 0; step < 1100; ++step) {
        Step();
        for (const auto& arbiter : demo->physics->GetArbiterList()) {
            const bool a = IsAgent(arbiter->GetGeomA());
            const bool b = IsAgent(arbiter->GetGeomB());
            ASSERT_FALSE(a && b) << "an arbiter between two of the agent's geometries at step " << step;
            if (a != b && arbiter->GetContactCount() > 0) {
                const TGeom* other = a ? arbiter->GetGeomB() : arbiter->GetGeomA();
                (other == demo->_floor->floorGeom.get() ? floorSteps : obstacleSteps) += 1;
            }
        }
        ASSERT_EQ(poseOf(), start) << "a static body moved at step " << step;
    }
    EXPECT_GT(obstacleSteps, 20);
    EXPECT_GT(floorSteps, 20);
    // At rest on the floor (top at y = 668) on two of its discs.
    EXPECT_NEAR(demo->agent->agentBody->GetPosition().Y, 668.0f - 56.0f, 2.0f);
    EXPECT_LT(demo->agent->agentBody->GetLinearVelocity().Length(), 1.0f);
    for (const auto& body : statics) {
        EXPECT_EQ(body->GetLinearVelocity(), Vector2(0.0f, 0.0f));
    }
}

TEST_F(Demo3Test, TheBeamsAreDrawnUnderTheDiscsOnTheirGeometries)
{
    DrawFrame();
    // A disc: yellow at its centre; the centre disc covers the crossing of the beams.
    const Vector2 disc = demo->agent->agentGeom[0]->GetPosition();
    EXPECT_EQ(Pixel(static_cast<int>(disc.X), static_cast<int>(disc.Y)), platform::Argb(255, 255, 255, 0));
    const Vector2 centre = demo->agent->agentGeom[4]->GetPosition();
    EXPECT_EQ(Pixel(static_cast<int>(centre.X), static_cast<int>(centre.Y)), platform::Argb(255, 255, 255, 0));
    // A beam between two discs: dark grey, along the diagonal at 45 degrees.
    const Vector2 onBeam = Vector2::AddVectors(centre, Vector2(-28.0f, -28.0f));
    EXPECT_EQ(Pixel(static_cast<int>(onBeam.X), static_cast<int>(onBeam.Y)), platform::Argb(255, 169, 169, 169));
    // Across the other diagonal at that distance: nothing but the background.
    const Vector2 offBeam = Vector2::AddVectors(centre, Vector2(-28.0f, 0.0f));
    EXPECT_EQ(Pixel(static_cast<int>(offBeam.X), static_cast<int>(offBeam.Y)), kBackground);
    // The floor: white with a black rim, across the window's bottom 100 pixels.
    EXPECT_EQ(Pixel(512, 720), platform::Argb(255, 255, 255, 255));
    EXPECT_EQ(Pixel(512, 669), platform::Argb(255, 0, 0, 0));
    EXPECT_EQ(Pixel(512, 666), kBackground);
}

}  // namespace
}  // namespace velmoor::demo::test
