// The border walls: one static body with four wall geometries around the window, drawn as
// translucent grey textures with a white rim.
#include <gtest/gtest.h>

#include <cmath>

#include "demo/app/DemoApplication.h"
#include "demo/drawing/TWindowContext.h"
#include "demo/shell/TBorder.h"
#include "demo/shell/TDemo.h"
#include "engine/dynamics/TBodyFactory.h"
#include "engine/dynamics/TGeomFactory.h"
#include "engine/simulator/TPhysicsSimulator.h"
#include "platform/Argb.h"

namespace velmoor::demo::test {
namespace {

using platform::Argb;

class TBorderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartApplication();
        app = std::make_unique<TDemo>(platform::Window::OpenHeadless(TDemo::ScreenWidth, TDemo::ScreenHeight, 100));
        physics = TPhysicsSimulator::Create(Vector2(0.0f, 0.0f));
        // The typical frame: the whole window, walls 5 % of its height thick.
        const int32_t thickness = static_cast<int32_t>(static_cast<float>(TDemo::ScreenHeight) * 0.05f);
        border = TBorder::Create(TDemo::ScreenWidth, TDemo::ScreenHeight, thickness,
                                 Vector2(TDemo::ScreenWidth / 2, TDemo::ScreenHeight / 2));
    }
    platform::Graphics& g() { return TWindowContext::GetGraphics(); }

    std::unique_ptr<TDemo> app;
    std::shared_ptr<TPhysicsSimulator> physics;
    std::shared_ptr<TBorder> border;
};

TEST_F(TBorderTest, CreateOnlyKeepsTheSizesLoadBuildsOneStaticBodyWithFourWalls)
{
    EXPECT_EQ(border->_borderWidth, 38);
    EXPECT_EQ(border->GetBody(), nullptr);
    EXPECT_EQ(border->_position, Vector2(512.0f, 384.0f));
    border->Load(*physics);
    physics->Update(0.01f);
    ASSERT_NE(border->GetBody(), nullptr);
    EXPECT_EQ(physics->GetBodyList().Count(), 1);
    EXPECT_EQ(physics->GetGeomList().Count(), 4);
    const TBody& body = *border->GetBody();
    EXPECT_EQ(body.GetPosition(), Vector2(512.0f, 384.0f));
    EXPECT_NE(body.IsStatic(), 0);

    struct Wall {
        const char* name;
        Vector2 min, max;
        float friction;
    };
    const Wall walls[4] = {
        {"left", {0, 0}, {38, 768}, 0.5f},
        {"right", {986, 0}, {1024, 768}, 0.5f},
        {"top", {0, 0}, {1024, 38}, 0.2f},
        {"bottom", {0, 730}, {1024, 768}, 0.2f},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(walls[i].name);
        const TGeom& geom = *border->GetGeoms()[static_cast<size_t>(i)];
        EXPECT_EQ(geom.GetBody(), border->GetBody());
        // The box spans the wall, give or take the box's margin.
        EXPECT_NEAR(geom.GetAABB().GetMin().X, walls[i].min.X, 1.0f);
        EXPECT_NEAR(geom.GetAABB().GetMin().Y, walls[i].min.Y, 1.0f);
        EXPECT_NEAR(geom.GetAABB().GetMax().X, walls[i].max.X, 1.0f);
        EXPECT_NEAR(geom.GetAABB().GetMax().Y, walls[i].max.Y, 1.0f);
        EXPECT_FLOAT_EQ(geom.GetRestitutionCoefficient(), 0.2f);
        EXPECT_FLOAT_EQ(geom.GetFrictionCoefficient(), walls[i].friction);
        EXPECT_EQ(geom.GetCollisionGroup(), 100);
        EXPECT_EQ(geom.GetCollisionGridCellSize(), 20.0f);
    }
    EXPECT_TRUE(physics->Collide(Vector2(10.0f, 400.0f)) == border->GetGeoms()[0]);
    EXPECT_TRUE(physics->Collide(Vector2(1020.0f, 400.0f)) == border->GetGeoms()[1]);
    EXPECT_TRUE(physics->Collide(Vector2(500.0f, 760.0f)) == border->GetGeoms()[3]);
    EXPECT_EQ(physics->Collide(Vector2(500.0f, 400.0f)), nullptr);
}

TEST_F(TBorderTest, TheWallsAreTranslucentGreyWithAWhiteRimAndDrawnOnTheirGeometries)
{
    border->Load(*physics);
    const auto& textures = border->GetTextures();
    EXPECT_EQ(textures[0]->GetWidth(), 38);
    EXPECT_EQ(textures[0]->GetHeight(), 768);
    EXPECT_EQ(textures[2]->GetWidth(), 1024);
    EXPECT_EQ(textures[3]->GetHeight(), 38);
    EXPECT_EQ(textures[1]->GetHandleX(), 19.0f);  // mid-handled
    // From the edge in: a transparent pixel, two of white, one blended opaque, then the fill.
    const platform::Image& left = *textures[0];
    EXPECT_EQ(platform::AlphaOf(left.ReadPixel(0, 400)), 0u);
    EXPECT_EQ(left.ReadPixel(1, 400), Argb(255, 255, 255, 255));
    EXPECT_EQ(left.ReadPixel(2, 400), Argb(255, 255, 255, 255));
    EXPECT_EQ(platform::AlphaOf(left.ReadPixel(3, 400)), 255u);
    EXPECT_EQ(left.ReadPixel(19, 400), Argb(150, 200, 200, 200));

    // On screen over a blue frame: the rim, then grey laid over the blue.
    g().SetClearColor(0, 0, 255);
    g().Clear();
    physics->Update(0.01f);
    border->Draw();
    EXPECT_EQ(g().ReadPixel(0, 400), Argb(255, 0, 0, 255));
    EXPECT_EQ(g().ReadPixel(1, 400), Argb(255, 255, 255, 255));
    EXPECT_EQ(g().ReadPixel(1022, 400), Argb(255, 255, 255, 255));
    EXPECT_EQ(g().ReadPixel(500, 1), Argb(255, 255, 255, 255));
    EXPECT_EQ(g().ReadPixel(500, 766), Argb(255, 255, 255, 255));
    const uint32_t wall = g().ReadPixel(19, 400);
    EXPECT_NEAR(static_cast<int>(platform::RedOf(wall)), 200 * 150 / 255, 1);
    EXPECT_NEAR(static_cast<int>(platform::BlueOf(wall)), (200 * 150 + 255 * 105) / 255, 1);
    EXPECT_EQ(g().ReadPixel(500, 400), Argb(255, 0, 0, 255));  // the middle stays clear
}

TEST_F(TBorderTest, ASideWallTakesMoreSlidingSpeedThanTheFloor)
{
    border->Load(*physics);
    // A box of friction 1 pressed against a wall by gravity and sliding along it at 200 px/s:
    // on the floor (gravity down) and on the left wall (gravity left). With the combined
    // frictions 0.6 and 0.75, 0.6 s of sliding takes about 72 and 90 px/s.
    const auto slide = [](bool sideWall) {
        auto world = TPhysicsSimulator::Create(sideWall ? Vector2(-200.0f, 0.0f) : Vector2(0.0f, 200.0f));
        auto frame = TBorder::Create(1024, 768, 38, Vector2(512, 384));
        frame->Load(*world);
        auto box = TBodyFactory::CreateRectangleBody(world.get(), 40.0f, 40.0f, 1.0f);
        box->SetPosition(sideWall ? Vector2(38.0f + 20.0f, 300.0f) : Vector2(300.0f, 730.0f - 20.0f));
        box->SetLinearVelocity(sideWall ? Vector2(0.0f, 200.0f) : Vector2(200.0f, 0.0f));
        auto geom = TGeomFactory::CreateRectangleGeom(world.get(), box, 40.0f, 40.0f, std::nullopt, 0.0f, -1.0f);
        geom->SetFrictionCoefficient(1.0f);
        for (int i = 0; i < 60; ++i) {
            world->Update(0.01f);
        }
        const Vector2 v = box->GetLinearVelocity();
        return sideWall ? v.Y : v.X;
    };
    const float alongFloor = slide(false);
    const float alongSide = slide(true);
    EXPECT_NEAR(alongFloor, 200.0f - 72.0f, 5.0f);
    EXPECT_LT(alongSide, alongFloor - 10.0f);
}

}  // namespace
}  // namespace velmoor::demo::test
