// The debug view, element by element, on a white headless frame: what it draws, where, in which
// order and with which settings, and that a frame of it allocates nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "demo/debugview/TPhysicsSimulatorView.h"
#include "demo/drawing/TWindowContext.h"
#include "demo/app/DemoApplication.h"
#include "demo/shell/TDemo.h"
#include "engine/controllers/TAABBFluidContainer.h"
#include "engine/controllers/TControllerFactory.h"
#include "engine/controllers/TFluidDragController.h"
#include "engine/dynamics/TBodyFactory.h"
#include "engine/dynamics/TGeomFactory.h"
#include "engine/joints/TJointFactory.h"
#include "engine/simulator/TPhysicsSimulator.h"
#include "platform/Argb.h"
#include "support/HeapCounter.h"

namespace velmoor::demo::test {
namespace {

using platform::Argb;
constexpr uint32_t kWhite = Argb(255, 255, 255, 255);

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartApplication();
        app = std::make_unique<TDemo>(platform::Window::OpenHeadless(TDemo::ScreenWidth, TDemo::ScreenHeight, 100));
        g().SetClearColor(255, 255, 255);
        physics = TPhysicsSimulator::Create(Vector2(0.0f, 0.0f));
        view = TPhysicsSimulatorView::Create(physics);
    }
    platform::Graphics& g() { return TWindowContext::GetGraphics(); }

    // Only the named elements on.
    void OnlyShow(std::initializer_list<int32_t TPhysicsSimulatorView::*> flags)
    {
        for (auto flag : kAllFlags) {
            view.get()->*flag = 0;
        }
        for (auto flag : flags) {
            view.get()->*flag = 1;
        }
    }
    // A fresh white frame with the view drawn on it.
    void DrawView()
    {
        g().Clear();
        view->Draw();
    }
    uint32_t Pixel(int x, int y) { return g().ReadPixel(x, y); }
    bool White(int x, int y) { return Pixel(x, y) == kWhite; }
    // The darkest red channel around a point: 0 black .. 255 untouched white.
    uint32_t Darkest(float x, float y, int reach = 1)
    {
        uint32_t darkest = 255;
        const int cx = static_cast<int>(std::floor(x));
        const int cy = static_cast<int>(std::floor(y));
        for (int py = cy - reach; py <= cy + reach; ++py) {
            for (int px = cx - reach; px <= cx + reach; ++px) {
                darkest = std::min(darkest, platform::RedOf(Pixel(px, py)));
            }
        }
        return darkest;
    }
    bool Marked(float x, float y, int reach = 1) { return Darkest(x, y, reach) < 200; }
    bool Untouched(float x, float y, int reach = 1) { return Darkest(x, y, reach) == 255; }

    // A static 40 x 40 square with exactly four vertices, centred on the point.
    std::shared_ptr<TGeom> Square(const Vector2& centre, float rotation = 0.0f)
    {
        auto body = TBodyFactory::CreateRectangleBody(physics.get(), 40.0f, 40.0f, 1.0f);
        body->SetStatic(1);
        body->SetPosition(centre);
        body->SetRotation(rotation);
        auto corners = TVertices::Create({{-20, -20}, {20, -20}, {20, 20}, {-20, 20}});
        return TGeomFactory::CreatePolygonGeom(physics.get(), body, *corners, std::nullopt, 0.0f, -1.0f);
    }
    std::shared_ptr<TBody> Body(const Vector2& at, int isStatic = 0)
    {
        auto body = TBodyFactory::CreateBody(physics.get(), 1.0f, 100.0f);
        body->SetPosition(at);
        body->SetStatic(isStatic);
        return body;
    }
    void StepWorld() { physics->Update(0.01f); }

    static constexpr int32_t TPhysicsSimulatorView::*kAllFlags[] = {
        &TPhysicsSimulatorView::_enableAABBView,          &TPhysicsSimulatorView::_enableVerticeView,
        &TPhysicsSimulatorView::_enableEdgeView,          &TPhysicsSimulatorView::_enableGridView,
        &TPhysicsSimulatorView::_enableCoordinateAxisView, &TPhysicsSimulatorView::_enableContactView,
        &TPhysicsSimulatorView::_enableRevoluteJointView, &TPhysicsSimulatorView::_enablePinJointView,
        &TPhysicsSimulatorView::_enableSliderJointView,   &TPhysicsSimulatorView::_enableSpringView,
        &TPhysicsSimulatorView::_enablePerformancePanelView,
    };

    std::unique_ptr<TDemo> app;
    std::shared_ptr<TPhysicsSimulator> physics;
    std::shared_ptr<TPhysicsSimulatorView> view;
};

using V = TPhysicsSimulatorView;

TEST_F(ViewTest, ANewViewHasTheDefaultSettingsAndItsBrushesBuilt)
{
    EXPECT_EQ(view->GetPhysicsSimulator(), physics);
    struct ColourCase {
        const char* name;
        std::shared_ptr<TColor> V::*field;
        uint8_t a, r, g, b;
    };
    const ColourCase colours[] = {
        {"aabb", &V::_aabbColor, 150, 0, 0, 0},          {"vertice", &V::_verticeColor, 150, 0, 50, 0},
        {"edge", &V::_edgeColor, 150, 0, 0, 0},          {"grid", &V::_gridColor, 150, 0, 0, 0},
        {"axis", &V::_coordinateAxisColor, 150, 0, 0, 0}, {"contact", &V::_contactColor, 150, 255, 0, 0},
        {"revolute", &V::_revoluteJointColor, 200, 0, 0, 0}, {"pin", &V::_pinJointColor, 200, 0, 0, 0},
        {"slider", &V::_sliderJointColor, 200, 0, 0, 0}, {"spring", &V::_springLineColor, 150, 0, 0, 0},
        {"panel", &V::_performancePanelColor, 150, 0, 0, 0},
    };
    for (const ColourCase& c : colours) {
        SCOPED_TRACE(c.name);
        const TColor& colour = *(view.get()->*c.field);
        EXPECT_EQ(colour.GetPixel32(), TColor::MakePixel32(c.a, c.r, c.g, c.b));
        EXPECT_NE(view.get()->*c.field, TColor::Black);  // the view's own object
    }
    EXPECT_EQ(view->GetPerformancePanelTextcolor(), TColor::Black);

    struct SizeCase {
        const char* name;
        int32_t V::*field;
        int32_t value;
    };
    const SizeCase sizes[] = {
        {"aabb thickness", &V::_aabbLineThickness, 1},  {"vertex radius", &V::_verticeRadius, 3},
        {"edge thickness", &V::_edgeLineThickness, 1},  {"grid radius", &V::_gridradius, 1},
        {"axis thickness", &V::_coordinateAxisLineThickness, 1}, {"axis length", &V::_coordinateAxisLineLength, 20},
        {"contact radius", &V::_contactRadius, 4},      {"revolute thickness", &V::_revoluteJointLineThickness, 1},
        {"pin thickness", &V::_pinJointLineThickness, 1}, {"slider thickness", &V::_sliderJointLineThickness, 1},
        {"spring thickness", &V::_springLineThickness, 1}, {"panel width", &V::_performancePanelWidth, 220},
        {"panel height", &V::_performancePanelHeight, 150}, {"grid view", &V::_enableGridView, 0},
    };
    for (const SizeCase& c : sizes) {
        EXPECT_EQ(view.get()->*c.field, c.value) << c.name;
    }
    for (auto flag : kAllFlags) {
        if (flag != &V::_enableGridView) {
            EXPECT_EQ(view.get()->*flag, 1);
        }
    }
    EXPECT_EQ(view->_performancePanelPosition, Vector2(100.0f, 110.0f));
    EXPECT_EQ(view->_updateTotal, "Update Total: ");
    EXPECT_EQ(view->_cleanUp, "Clean Up: ");
    EXPECT_EQ(view->_broadPhaseCollision, "Broad Phase Collision: ");
    EXPECT_EQ(view->_narrowPhaseCollision, "Narrow Phase Collision: ");
    EXPECT_EQ(view->_applyForces, "Apply Forces: ");
    EXPECT_EQ(view->_applyImpulses, "Apply Impulses: ");
    EXPECT_EQ(view->_updatePosition, "Update Positions: ");

    // The brushes, from those settings.
    EXPECT_EQ(view->_verticeCircleBrush->_radius, 3.0f);
    EXPECT_EQ(view->_verticeCircleBrush->GetColor(), view->_verticeColor);
    EXPECT_EQ(view->_gridCircleBrush->_radius, 1.0f);
    EXPECT_EQ(view->_contactCircleBrush->_radius, 4.0f);
    EXPECT_EQ(view->_springCircleBrush->_radius, 2.0f);
    EXPECT_EQ(view->_edgeLineBrush->GetThickness(), 1.0f);
    EXPECT_EQ(view->_edgeLineBrush->GetColor()->GetPixel32(), view->_edgeColor->GetPixel32());
    for (const auto& square : {view->_revoluteJointRectangleBrush, view->_pinJointRectangleBrush,
                               view->_sliderJointRectangleBrush}) {
        EXPECT_EQ(square->GetWidth(), 10);
        EXPECT_EQ(square->GetHeight(), 10);
    }
    ASSERT_NE(view->_aabbLineBrush, nullptr);
    ASSERT_NE(view->_coordinateAxisLineBrush, nullptr);
    ASSERT_NE(view->_springLineBrush, nullptr);
    ASSERT_NE(view->_revoluteJointLineBrush, nullptr);
    ASSERT_NE(view->_pinJointLineBrush, nullptr);
    ASSERT_NE(view->_sliderJointLineBrush, nullptr);
    const platform::Image& panel = *view->_performancePanelTexture;
    EXPECT_EQ(panel.GetWidth(), 220);
    EXPECT_EQ(panel.GetHeight(), 150);
    EXPECT_EQ(panel.GetHandleX(), 0.0f);  // drawn by its top-left corner
    EXPECT_EQ(panel.GetHandleY(), 0.0f);
}

TEST_F(ViewTest, SettersOnlyStoreAChangedSizeOrColourShowsAfterTheNextLoad)
{
    const auto brush = view->_verticeCircleBrush;
    view->SetVerticesRadius(6);
    EXPECT_EQ(view->GetVerticeRadius(), 6);
    EXPECT_EQ(view->_verticeCircleBrush, brush);
    const auto red = TColor::Create(255, 255, 0, 0);
    view->SetEdgeColor(red);
    EXPECT_EQ(view->GetEdgeColor(), red);  // by reference
    EXPECT_EQ(view->_edgeLineBrush->GetColor()->GetPixel32(), TColor::MakePixel32(150, 0, 0, 0));

    Square(Vector2(200.0f, 200.0f));
    StepWorld();
    OnlyShow({&V::_enableEdgeView, &V::_enableVerticeView});
    DrawView();
    EXPECT_TRUE(Untouched(180.0f + 5.5f, 180.0f, 0));  // a vertex dot of radius 3 ends before
    EXPECT_LT(platform::RedOf(Pixel(200, 178)), 200u);  // the top edge, grey
    EXPECT_EQ(platform::GreenOf(Pixel(200, 178)), platform::RedOf(Pixel(200, 178)));

    view->Load();
    EXPECT_NE(view->_verticeCircleBrush, brush);
    EXPECT_EQ(view->_verticeCircleBrush->_radius, 6.0f);
    DrawView();
    EXPECT_TRUE(Marked(180.0f + 5.5f, 180.0f, 0));  // the dot of radius 6 reaches it
    const uint32_t edge = Pixel(200, 178);
    EXPECT_EQ(platform::RedOf(edge), 255u);  // red over white
    EXPECT_LT(platform::GreenOf(edge), 100u);

    // An enable flag takes effect at the next draw.
    view->EnableEdgeView(0);
    DrawView();
    EXPECT_EQ(Pixel(200, 178), kWhite);
}

TEST_F(ViewTest, JustShowPerformancePanelLeavesOnlyThePanelAndThePinAndSliderJoints)
{
    view->EnableGridView(1);
    view->EnablePinJointView(0);
    view->EnablePerformancePanelView(0);
    view->JustShowPerformancePanel();
    const struct {
        int32_t V::*flag;
        int32_t value;
    } cases[] = {
        {&V::_enableAABBView, 0},     {&V::_enableContactView, 0},       {&V::_enableCoordinateAxisView, 0},
        {&V::_enableEdgeView, 0},     {&V::_enableGridView, 0},          {&V::_enableVerticeView, 0},
        {&V::_enableRevoluteJointView, 0}, {&V::_enableSpringView, 0},   {&V::_enablePerformancePanelView, 1},
        {&V::_enablePinJointView, 0}, {&V::_enableSliderJointView, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(view.get()->*c.flag, c.value);
    }
}

TEST_F(ViewTest, ABoxShowsFourEdgesFourVertexDotsAndABoundingBoxThatGrowsWhenItTurns)
{
    const auto square = Square(Vector2(200.0f, 200.0f));
    StepWorld();
    ASSERT_EQ(square->GetLocalVertices()->Count(), 4);
    OnlyShow({&V::_enableEdgeView});
    DrawView();
    // The corners are (180, 180) and (220, 220); each edge, the closing one from the last corner
    // back to the first included, is drawn (a one-pixel line beside the outline).
    EXPECT_TRUE(Marked(200, 180, 2));  // top
    EXPECT_TRUE(Marked(220, 200, 2));  // right
    EXPECT_TRUE(Marked(200, 220, 2));  // bottom
    EXPECT_TRUE(Marked(180, 200, 2));  // left
    EXPECT_TRUE(Untouched(200, 200, 10));
    EXPECT_TRUE(Untouched(200, 175, 2));

    OnlyShow({&V::_enableVerticeView});
    DrawView();
    for (const Vector2& corner : {Vector2(180, 180), Vector2(220, 180), Vector2(220, 220), Vector2(180, 220)}) {
        EXPECT_LT(Darkest(corner.X, corner.Y), 150u) << corner.X << ", " << corner.Y;
    }
    EXPECT_TRUE(Untouched(200, 180, 2));  // nothing between the corners

    OnlyShow({&V::_enableAABBView});
    DrawView();
    EXPECT_TRUE(Marked(200, 180, 2));
    EXPECT_TRUE(Untouched(200, 174, 1));
    EXPECT_TRUE(Untouched(200, 200, 10));

    // Turned by 45 degrees: the box reaches 28.3 pixels out; its corners lie outside the square.
    physics->Clear();
    Square(Vector2(200.0f, 200.0f), MathHelper::PiOver4);
    StepWorld();
    DrawView();
    EXPECT_TRUE(Marked(200, 172.5f));
    EXPECT_TRUE(Marked(172.5f, 200));
    EXPECT_TRUE(Marked(174, 174));  // a corner of the box, off the square
    EXPECT_TRUE(Untouched(200, 181, 1));
}

TEST_F(ViewTest, EachBodyShowsACrossOfTwentyPixelsThatTurnsWithIt)
{
    const auto upright = Body(Vector2(200.0f, 200.0f), 1);
    const auto turned = Body(Vector2(400.0f, 200.0f), 1);
    turned->SetRotation(MathHelper::PiOver4);
    StepWorld();
    OnlyShow({&V::_enableCoordinateAxisView});
    DrawView();
    EXPECT_TRUE(Marked(192, 200, 2));
    EXPECT_TRUE(Marked(208, 200, 2));
    EXPECT_TRUE(Marked(200, 192, 2));
    EXPECT_TRUE(Marked(200, 208, 2));
    EXPECT_TRUE(Untouched(214, 200));  // ten pixels each way
    EXPECT_TRUE(Untouched(200, 214));
    EXPECT_TRUE(Untouched(207, 207));
    // The turned one lies along the diagonals.
    for (const Vector2& d : {Vector2(6, 6), Vector2(-6, 6), Vector2(6, -6), Vector2(-6, -6)}) {
        EXPECT_TRUE(Marked(400.0f + d.X, 200.0f + d.Y, 2)) << d.X << ", " << d.Y;
    }
    EXPECT_TRUE(Untouched(408, 200));
    EXPECT_TRUE(Untouched(400, 192));
}

TEST_F(ViewTest, ContactsShowAsTranslucentRedDots)
{
    const auto a = TBodyFactory::CreateRectangleBody(physics.get(), 40.0f, 40.0f, 1.0f);
    a->SetPosition(Vector2(400.0f, 300.0f));
    TGeomFactory::CreateRectangleGeom(physics.get(), a, 40.0f, 40.0f, std::nullopt, 0.0f, -1.0f);
    const auto b = TBodyFactory::CreateRectangleBody(physics.get(), 40.0f, 40.0f, 1.0f);
    b->SetPosition(Vector2(435.0f, 300.0f));
    TGeomFactory::CreateRectangleGeom(physics.get(), b, 40.0f, 40.0f, std::nullopt, 0.0f, -1.0f);
    StepWorld();
    StepWorld();
    ASSERT_EQ(physics->GetArbiterList().Count(), 1);
    const TContactList& contacts = physics->GetArbiterList()[0].GetContactList();
    ASSERT_GT(contacts.Count(), 0);
    OnlyShow({&V::_enableContactView});
    DrawView();
    // Red over white: the dot's small translucent centre and its opaque inner ring.
    for (const TContact* contact : contacts) {
        const uint32_t p = Pixel(static_cast<int>(contact->Position.X), static_cast<int>(contact->Position.Y));
        EXPECT_EQ(platform::RedOf(p), 255u);
        EXPECT_LT(platform::GreenOf(p), 120u);
        EXPECT_EQ(platform::GreenOf(p), platform::BlueOf(p));
    }
    EXPECT_TRUE(Untouched(400, 300, 5));
}

TEST_F(ViewTest, SpringsShowDotsAtTheirEndsAndQuarterPointsJoinedByALine)
{
    const auto body = Body(Vector2(300.0f, 400.0f), 1);
    TControllerFactory::CreateFixedLinearSpring(physics.get(), body, Vector2(0.0f, 0.0f), Vector2(400.0f, 400.0f), 1, 1);
    const auto left = Body(Vector2(300.0f, 500.0f), 1);
    const auto right = Body(Vector2(500.0f, 500.0f), 1);
    TControllerFactory::CreateLinearSpring(physics.get(), left, Vector2(0.0f, -20.0f), right, Vector2(0.0f, -20.0f), 1, 1);
    // Angular springs and fluid drag are not drawn.
    TControllerFactory::CreateAngleSpring(physics.get(), left, right, 1, 1);
    auto fluid = TFluidDragController::Create(
        TAABBFluidContainer::Create(std::make_shared<TAABB>(TAABB::Create(Vector2(0, 600), Vector2(1024, 768)))), 1, 1,
        1, Vector2(0, 0));
    physics->AddController(fluid);
    StepWorld();
    ASSERT_EQ(physics->GetControllerList().Count(), 4);
    OnlyShow({&V::_enableSpringView});
    DrawView();
    // The fixed spring from the body's centre to (400, 400): dots of radius 2 reach above the
    // line (which lies just below the points) at the ends and the quarter points only.
    for (float x : {300.0f, 325.0f, 350.0f, 375.0f, 400.0f}) {
        EXPECT_TRUE(Marked(x, 398.5f, 0)) << x;
    }
    for (float x : {312.0f, 337.0f, 362.0f, 387.0f}) {
        EXPECT_TRUE(Untouched(x, 398.5f, 0)) << x;
        EXPECT_TRUE(Marked(x, 401.0f, 0)) << x;
    }
    // The two-body spring from attach point to attach point, 20 pixels above the centres.
    EXPECT_TRUE(Marked(400, 481.0f, 0));
    EXPECT_TRUE(Marked(300, 478.5f, 0));
    EXPECT_TRUE(Untouched(400, 500, 3));
    // Nothing else on the frame: the angular spring and the fluid drew nothing.
    EXPECT_TRUE(Untouched(512, 650, 40));
}

TEST_F(ViewTest, RevolutePinAndSliderJointsShowTheirAnchorsAndLinks)
{
    const auto pendulum = Body(Vector2(200.0f, 400.0f));
    TJointFactory::CreateFixedRevoluteJoint(physics.get(), pendulum, Vector2(200.0f, 350.0f));
    const auto b1 = Body(Vector2(400.0f, 400.0f));
    const auto b2 = Body(Vector2(500.0f, 400.0f));
    TJointFactory::CreateRevoluteJoint(physics.get(), b1, b2, Vector2(450.0f, 350.0f));
    const auto p1 = Body(Vector2(600.0f, 600.0f));
    const auto p2 = Body(Vector2(800.0f, 600.0f));
    TJointFactory::CreatePinJoint(physics.get(), p1, Vector2(0.0f, -30.0f), p2, Vector2(0.0f, -30.0f));
    const auto s1 = Body(Vector2(600.0f, 700.0f));
    const auto s2 = Body(Vector2(800.0f, 700.0f));
    TJointFactory::CreateSliderJoint(physics.get(), s1, Vector2(0.0f, -30.0f), s2, Vector2(0.0f, -30.0f), 100, 300);
    // Angle joints and angle limit joints draw nothing.
    TJointFactory::CreateAngleJoint(physics.get(), b1, b2, 0.0f);
    TJointFactory::CreateAngleLimitJoint(physics.get(), p1, p2, -1.0f, 1.0f);
    TJointFactory::CreateFixedAngleJoint(physics.get(), s1, 0.0f);
    StepWorld();
    ASSERT_EQ(physics->GetJointList().Count(), 7);

    OnlyShow({&V::_enableRevoluteJointView});
    DrawView();
    // A fixed revolute joint: the 10 x 10 square at its anchor and nothing else.
    EXPECT_LT(Darkest(200, 350, 3), 100u);
    EXPECT_TRUE(Untouched(200, 375, 3));
    EXPECT_TRUE(Untouched(200, 362, 1));
    // A two-body one: the square and lines to both bodies' centres.
    EXPECT_LT(Darkest(450, 350, 3), 100u);
    EXPECT_LT(Darkest(425, 375, 2), 230u);  // thin diagonal lines
    EXPECT_LT(Darkest(475, 375, 2), 230u);
    EXPECT_TRUE(Untouched(450, 390, 3));
    EXPECT_TRUE(Untouched(700, 570, 3));  // the pin joint is not a revolute joint

    // After JustShowPerformancePanel the pin and slider joints still show: a square at each
    // anchor and a line between them; the revolute joints are gone.
    view->EnablePinJointView(1);
    view->EnableSliderJointView(1);
    view->JustShowPerformancePanel();
    DrawView();
    EXPECT_TRUE(Untouched(450, 350, 3));
    for (float y : {570.0f, 670.0f}) {
        EXPECT_LT(Darkest(600, y, 3), 100u) << y;
        EXPECT_LT(Darkest(800, y, 3), 100u) << y;
        EXPECT_TRUE(Marked(700, y, 1)) << y;
        EXPECT_TRUE(Untouched(700, y + 20.0f, 3)) << y;
    }
}

TEST_F(ViewTest, TheGridViewShowsEachGeometrysDistanceGridPointsInWorldPlaces)
{
    const auto square = Square(Vector2(400.0f, 400.0f), 0.3f);
    StepWorld();
    ASSERT_NE(square->GetGrid(), nullptr);
    const std::vector<Vector2>& points = square->GetGrid()->GetPoints();
    ASSERT_GT(points.size(), 8u);
    OnlyShow({});
    view->EnableGridView(1);
    DrawView();
    for (const Vector2& local : points) {
        const Vector2 world = square->GetWorldPosition(local);
        EXPECT_LT(Darkest(world.X, world.Y), 240u) << world.X << ", " << world.Y;
    }
    // Off by default.
    view->EnableGridView(0);
    DrawView();
    EXPECT_TRUE(Untouched(400, 400, 40));
}

TEST_F(ViewTest, ThePanelShowsTheSevenTimingsOfTheLastStepAtFixedWindowPlaces)
{
    Body(Vector2(500.0f, 500.0f));
    physics->EnableDiagnostics = 1;
    StepWorld();
    // The step measured real milliseconds; give each field its own value, so that every line is
    // seen to show its own field and the frame does not depend on how long the step took.
    physics->UpdateTime = 1;
    physics->CleanUptime = 2;
    physics->BroadPhaseCollisionTime = 3;
    physics->NarrowPhaseCollisionTime = 4;
    physics->ApplyForcesTime = 5;
    physics->ApplyImpulsesTime = 6;
    physics->UpdatePositionsTime = 7;
    OnlyShow({&V::_enablePerformancePanelView});
    g().SetColor(255, 0, 0);  // the text shows in the caller's colour
    DrawView();
    std::vector<uint32_t> drawn;
    g().ReadFrame(drawn);

    // The same frame by hand: the texture at the panel's corner, the lines 15 pixels apart.
    g().Clear();
    g().DrawImage(*view->_performancePanelTexture, 100.0f, 110.0f);
    const char* lines[] = {"Update Total: 1",  "Clean Up: 2",     "Broad Phase Collision: 3", "Narrow Phase Collision: 4",
                           "Apply Forces: 5", "Apply Impulses: 6", "Update Positions: 7"};
    for (int i = 0; i < 7; ++i) {
        g().DrawText(lines[i], 110.0f, 110.0f + 15.0f * static_cast<float>(i));
    }
    std::vector<uint32_t> expected;
    g().ReadFrame(expected);
    EXPECT_TRUE(drawn == expected);
    g().SetColor(255, 255, 255);

    // The panel's rim: a transparent outer ring, a ring of the panel colour, an opaque black
    // ring, then translucent black inside.
    DrawView();
    EXPECT_EQ(Pixel(100, 240), kWhite);
    EXPECT_NEAR(static_cast<int>(platform::RedOf(Pixel(101, 240))), 105, 1);
    EXPECT_EQ(Pixel(102, 240), Argb(255, 0, 0, 0));
    EXPECT_NEAR(static_cast<int>(platform::RedOf(Pixel(200, 240))), 105, 1);
    EXPECT_EQ(Pixel(320, 240), kWhite);

    // Moved, the panel goes and the text stays where it was.
    view->_performancePanelPosition = Vector2(500.0f, 400.0f);
    g().SetColor(255, 0, 0);
    DrawView();
    int redText = 0;
    for (int x = 110; x < 230; ++x) {
        for (int y = 110; y < 126; ++y) {
            redText += Pixel(x, y) == Argb(255, 255, 0, 0) ? 1 : 0;
        }
    }
    EXPECT_GT(redText, 50);
    EXPECT_EQ(Pixel(200, 240), kWhite);
    EXPECT_NEAR(static_cast<int>(platform::GreenOf(Pixel(600, 500))), 105, 1);
    // Before any timed step the fields hold -1 and the panel says so.
    EXPECT_EQ(TPhysicsSimulator::Create(Vector2(0, 0))->UpdateTime, -1);
}

// A frame of the view over a world with every element to draw.
class ViewFrameTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        view->EnableGridView(1);
        for (int i = 0; i < 6; ++i) {
            auto box = TBodyFactory::CreateRectangleBody(physics.get(), 40.0f, 40.0f, 1.0f);
            box->SetPosition(Vector2(300.0f + 35.0f * static_cast<float>(i), 300.0f));
            TGeomFactory::CreateRectangleGeom(physics.get(), box, 40.0f, 40.0f, std::nullopt, 0.0f, -1.0f);
            boxes.push_back(box);
        }
        TControllerFactory::CreateFixedLinearSpring(physics.get(), boxes[0], Vector2(0, 0), Vector2(200, 200), 1, 1);
        TControllerFactory::CreateLinearSpring(physics.get(), boxes[1], Vector2(0, 0), boxes[2], Vector2(0, 0), 1, 1);
        TJointFactory::CreateRevoluteJoint(physics.get(), boxes[2], boxes[3], Vector2(400, 280));
        TJointFactory::CreateFixedRevoluteJoint(physics.get(), boxes[3], Vector2(405, 300));
        TJointFactory::CreatePinJoint(physics.get(), boxes[4], Vector2(0, 0), boxes[5], Vector2(0, 0));
        TJointFactory::CreateSliderJoint(physics.get(), boxes[0], Vector2(0, 0), boxes[5], Vector2(0, 0), 10, 300);
        physics->EnableDiagnostics = 1;
        for (int i = 0; i < 3; ++i) {
            StepWorld();
        }
    }
    std::vector<std::shared_ptr<TBody>> boxes;
};

TEST_F(ViewFrameTest, DrawingAFrameAllocatesNothingAndLeavesTheCallersColourAndAlpha)
{
    ASSERT_GT(physics->GetArbiterList().Count(), 0);
    g().SetColor(10, 200, 30);
    g().SetAlpha(0.75f);
    g().SetOrigin(0.0f, 0.0f);
    view->Draw();  // warm-up: the drawing layer's buffers reach their size
    const std::size_t before = static_cast<std::size_t>(velmoor::test::AllocationCount());
    for (int i = 0; i < 5; ++i) {
        view->Draw();
    }
    EXPECT_EQ(static_cast<std::size_t>(velmoor::test::AllocationCount()) - before, 0u);
    int r = 0, gr = 0, b = 0;
    g().GetColor(r, gr, b);
    EXPECT_EQ(r, 10);
    EXPECT_EQ(gr, 200);
    EXPECT_EQ(b, 30);
    EXPECT_EQ(g().GetAlpha(), 0.75f);
    EXPECT_EQ(g().GetRotation(), 0.0f);
}

TEST_F(ViewFrameTest, DrawingOnlyReadsTheWorld)
{
    const auto state = [this] {
        std::vector<float> values;
        for (const auto& body : physics->GetBodyList()) {
            values.insert(values.end(), {body->GetPosition().X, body->GetPosition().Y, body->GetRotation(),
                                         body->GetLinearVelocity().X, body->GetAngularVelocity()});
        }
        return values;
    };
    const auto before = state();
    const int arbiters = physics->GetArbiterList().Count();
    DrawView();
    EXPECT_EQ(state(), before);
    EXPECT_EQ(physics->GetArbiterList().Count(), arbiters);
}

}  // namespace
}  // namespace velmoor::demo::test
