/*
 * Builds a spring scene in Load and draws it in DrawScene. Load sets up the simulator, the border
 * and the agent; LoadPlatforms then places three pillars from left to right, deriving their sizes
 * from the window and every hinge from the pillar that carries it. Two helpers configure a lever
 * or a rope and load it in one call, and the springs join bodies which those loads created. The
 * order matters: a spring needs both of its bodies, so levers and ropes precede their springs and
 * the agent precedes the rope it tows.
 */
#include "demo/scenes/Demo6Screen.h"

#include "demo/debugview/TPhysicsSimulatorView.h"
#include "demo/drawing/TColor.h"
#include "demo/drawing/TWindowContext.h"
#include "demo/scenes/TSceneDrawing.h"
#include "engine/controllers/TControllerFactory.h"
#include "engine/dynamics/CollisionCategories.h"
#include "engine/dynamics/TBody.h"
#include "engine/dynamics/TBodyFactory.h"
#include "engine/dynamics/TGeom.h"
#include "engine/dynamics/TGeomFactory.h"
#include "engine/simulator/TPhysicsSimulator.h"

namespace velmoor::demo {

namespace {

constexpr const char* kDetails[] = {
    "This demo shows the use of angular and linear",
    "springs",
    "",
    "The levers are connected to the walls using",
    "revolute joints and they each have an angular",
    "spring attached.",
    "The hanging squares are connected by linear",
    "springs.",
    "",
    "Keyboard:",
    "  -Rotate : left and right arrows",
    "  -Move : A,S,D,W",
    "",
    "Mouse:",
    "  -Hold down left button and drag",
};

// A lever hinged at `hinge`, built and loaded at once.
std::shared_ptr<TAngularSpringLever> LoadLever(TPhysicsSimulator& physics, int32_t attachPoint, int32_t width,
                                               int32_t springConstant, int32_t dampningConstant, const Vector2& hinge)
{
    // Load receives only the simulator, so whatever the lever is built from is set beforehand. The
    // height of 20 is fixed here and repeated by barHeight in LoadPlatforms; change the two
    // together, or the hinge insets no longer follow the bar's thickness.
    auto lever = std::make_shared<TAngularSpringLever>();
    lever->SetAttachPoint(attachPoint);
    lever->SetRectangleWidth(width);
    lever->SetRectangleHeight(20);
    lever->SetSpringConstant(springConstant);
    lever->SetDampningConstant(dampningConstant);
    lever->SetCollisionGroup(Demo6Screen::PlatformCollisionGroup);
    lever->SetPosition(hinge);
    lever->Load(physics);
    return lever;
}

std::shared_ptr<TSpringRectangleRope> LoadRope(TPhysicsSimulator& physics, const Vector2& top, int32_t size,
                                               float mass, float springLength, float springConstant,
                                               float dampningConstant, int32_t collisionGroup)
{
    // As with the levers, the setters precede Load. The one size gives both width and height,
    // which keeps the pieces square. The first square sits at top, so a caller can work out the
    // rest length of a spring tied to GetFirstBody.
    auto rope = std::make_shared<TSpringRectangleRope>();
    rope->SetPosition(top);
    rope->SetRectangleCount(20);
    rope->SetRectangleWidth(size);
    rope->SetRectangleHeight(size);
    rope->SetRectangleMass(mass);
    rope->SetSpringLength(springLength);
    rope->SetSpringConstant(springConstant);
    rope->SetDampningConstant(dampningConstant);
    rope->SetCollisionGroup(collisionGroup);
    rope->Load(physics);
    return rope;
}

}  // namespace

// kDetails has static storage, so references to its lines stay valid however long the screen
// lives.
Demo6Screen::Demo6Screen() : TDemoScreen({"Linear and Angular Springs", kDetails}) {}

void Demo6Screen::Load()
{
    const int32_t W = TWindowContext::ScreenWidth;
    const int32_t H = TWindowContext::ScreenHeight;

    // Y grows downwards, so positive gravity pulls towards the bottom edge. This call comes first
    // because the lines below use physics and view.
    LoadPhysics(Vector2(0.0f, 200.0f));
    physics->SetMaxContactsToDetect(2);
    view->EnableVerticeView(0);
    view->EnableEdgeView(0);

    // The cast drops the fraction: a window 768 high gives 38.4 and so 38. The border's size then
    // exceeds the window by that much on each side.
    const int32_t b = static_cast<int32_t>(static_cast<float>(H) * 0.05f);
    border = TBorder::Create(W + 2 * b, H + 2 * b, b,
                             Vector2(static_cast<float>(W / 2), static_cast<float>(H / 2)));
    border->Load(*physics);

    agent = TAgent::Create(Vector2(static_cast<float>(W / 2), 100.0f));
    // TAgent::Load copies both masks into its geometries, so they are set before it. All & ~Cat4
    // clears just the Cat4 bit.
    agent->SetCollisionCategories(CollisionCategories::Cat5);
    agent->SetCollidesWith(CollisionCategories::All & ~CollisionCategories::Cat4);
    agent->Load(*physics);
    // agentBody is null until agent->Load has created it.
    DriveWithKeys(agent->agentBody, Force, Torque);

    LoadPlatforms();
}

void Demo6Screen::LoadPlatforms()
{
    TPhysicsSimulator& world = *physics;
    const int32_t W = TWindowContext::ScreenWidth;
    const int32_t H = TWindowContext::ScreenHeight;
    const float width = static_cast<float>(W);
    const float height = static_cast<float>(H);
    const Vector2 centre(static_cast<float>(W / 2), static_cast<float>(H / 2));
    const float barHeight = 20.0f;

    // The pillars stand on the bottom edge (5 pixels below it); their sizes are whole pixels.
    const int32_t w1 = static_cast<int32_t>(width * platform1WidthRatio);
    // In a 1024 by 768 window this pillar is 102 by 460 with its centre at (46, 543), which puts
    // its left edge at -5, its right edge at 97 and its top at 313. Positions name centres, hence
    // the halves.
    const int32_t h1 = static_cast<int32_t>(height * platform1HeightRatio);
    const Vector2 p1(-5.0f + static_cast<float>(w1) / 2.0f, height + 5.0f - static_cast<float>(h1) / 2.0f);
    platform1 = TRectanglePlatform::Create(w1, h1, p1, TColor::White, TColor::Black, PlatformCollisionGroup);
    platform1->Load(world);

    // The hinge lies 25 pixels inside the pillar's right edge and 40 percent of the way down, at
    // (72, 497) in a 1024 by 768 window. LeftEnd hinges the bar by its left end, so it reaches
    // right, towards the middle pillar.
    angularSpringLever1 = LoadLever(world, TAngularSpringLever::LeftEnd, 200, 1000000, 5000,
                                    Vector2(p1.X + static_cast<float>(w1) / 2.0f - barHeight - 5.0f,
                                            p1.Y - static_cast<float>(h1) / 2.0f + static_cast<float>(h1) * 0.4f));

    const int32_t w2 = static_cast<int32_t>(width * platform2WidthRatio);
    const int32_t h2 = static_cast<int32_t>(height * platform2HeightRatio);
    const Vector2 p2(centre.X, height + 5.0f - static_cast<float>(h2) / 2.0f);
    platform2 = TRectanglePlatform::Create(w2, h2, p2, TColor::White, TColor::Black, PlatformCollisionGroup);
    platform2->Load(world);
    const float top2 = p2.Y - static_cast<float>(h2) / 2.0f;

    // The mirror image of lever 1: hinged by its right end just inside the pillar's left edge, it
    // reaches left. At a window height of 768 its hinge is at y = 343, well above lever 1's 497.
    angularSpringLever2 = LoadLever(world, TAngularSpringLever::RightEnd, 200, 1000000, 5000,
                                    Vector2(p2.X - static_cast<float>(w2) / 2.0f + barHeight + 5.0f,
                                            top2 + static_cast<float>(h2) * 0.2f));

    const Vector2 q3(p2.X + static_cast<float>(w2) / 2.0f - barHeight - 5.0f, top2 + static_cast<float>(h2) * 0.1f);
    angularSpringLever3 = LoadLever(world, TAngularSpringLever::LeftEnd, 150, 1000000, 1000, q3);

    // Rope 1 hangs from the far end of lever 3.
    const float lever3Width = static_cast<float>(angularSpringLever3->GetRectangleWidth());
    // The 25 pixels below the hinge cover half the bar (10) and half a square (7.5), leaving a gap
    // of 7.5 between them. In a 1024 by 768 window q3 is (538, 289.7) and the rope starts at (683,
    // 314.7).
    springRectangleRope1 = LoadRope(world, Vector2(q3.X + lever3Width - 5.0f, q3.Y + 25.0f), 15, 0.5f, 15.0f, 400.0f,
                                    3.0f, 0);
    // The attachment points are in each body's own coordinates, measured from its centre, so half
    // of the width 150 gives (75, 0), the lever's free end.
    linearSpring1 = TControllerFactory::CreateLinearSpring(
        &world, angularSpringLever3->GetBody(),
        Vector2(static_cast<float>(angularSpringLever3->GetRectangleWidth() / 2), 0.0f),
        springRectangleRope1->GetFirstBody(), Vector2(0.0f, 0.0f), 400.0f, 3.0f);

    const int32_t w3 = static_cast<int32_t>(width * platform3WidthRatio);
    const int32_t h3 = static_cast<int32_t>(height * platform3HeightRatio);
    // The right edge ends 4 pixels beyond the window: at width 1024 the centre is 977 and the
    // edges are 926 and 1028.
    const Vector2 p3(width + 4.0f - static_cast<float>(w3) / 2.0f, height + 5.0f - static_cast<float>(h3) / 2.0f);
    platform3 = TRectanglePlatform::Create(w3, h3, p3, TColor::White, TColor::Black, PlatformCollisionGroup);
    platform3->Load(world);

    // The ball hangs 100 pixels below the world point on a spring whose rest length is its
    // length at creation; its weight stretches it by m g / k = 100 more.
    hangingTexture = TSceneDrawing::CreateCircleTexture(40, TColor::White, TColor::Black, 1, 1, 1);
    hangingBody = TBodyFactory::CreateCircleBody(&world, 40.0f, 1.0f);
    hangingBody->SetPosition(Vector2(p3.X - 200.0f, 200.0f));
    hangingGeom = TGeomFactory::CreateCircleGeom(&world, hangingBody, 40.0f, 20, std::nullopt, 0.0f, -1.0f);
    // The spring grips the ball 35 pixels above its centre, just within the radius of 40. At
    // creation that point is at y = 165 and the world point at 100, so the rest length is 65; with
    // the stretch of 100 the ball's centre balances at y = 300.
    fixedLinearSpring1 = TControllerFactory::CreateFixedLinearSpring(&world, hangingBody, Vector2(0.0f, -35.0f),
                                                                     Vector2(p3.X - 200.0f, 100.0f), 2.0f, 0.1f);

    angularSpringLever4 = LoadLever(world, TAngularSpringLever::RightEnd, 200, 1000000, 1000,
                                    Vector2(p3.X - static_cast<float>(w3) / 2.0f + barHeight + 5.0f,
                                            p3.Y - static_cast<float>(h3) / 2.0f + static_cast<float>(h3) * 0.7f));

    const int32_t f = static_cast<int32_t>(height * 0.05f);
    // At height 768, f is 38, so the floor spans y = 735 to 773 and its underside is level with
    // the pillars' feet. Group 0 keeps it out of the group that pillars and levers share.
    _floor = TRectanglePlatform::Create(W + 10, f, Vector2(centre.X, static_cast<float>(H + 5 - f / 2)), TColor::White,
                                        TColor::Black, 0);
    _floor->Load(world);

    // Rope 2 starts on the agent's centre, so the spring that tows it has rest length 0.
    springRectangleRope2 = LoadRope(world, Vector2(centre.X, 100.0f), 10, 0.2f, 10.0f, 200.0f, 4.0f, 1);
    linearSpring2 = TControllerFactory::CreateLinearSpring(&world, agent->agentBody, Vector2(0.0f, 0.0f),
                                                           springRectangleRope2->GetFirstBody(), Vector2(0.0f, 0.0f),
                                                           200.0f, 4.0f);
}

// Later items cover earlier ones: the floor hides the pillars' feet, and the levers show in front
// of the pillars at their hinges. Load must have run, since the members are dereferenced untested.
void Demo6Screen::DrawScene(float)
{
    border->Draw();
    platform1->Draw();
    platform2->Draw();
    platform3->Draw();
    agent->Draw();
    springRectangleRope1->Draw();
    springRectangleRope2->Draw();
    _floor->Draw();
    angularSpringLever1->Draw();
    angularSpringLever2->Draw();
    angularSpringLever3->Draw();
    angularSpringLever4->Draw();
    TSceneDrawing::DrawTexture(*hangingTexture, *hangingBody);
    // Clears the ball's placement so that it does not carry over to whatever is drawn next.
    TSceneDrawing::ResetTransform();
}

}  // namespace velmoor::demo
