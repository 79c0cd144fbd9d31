/*
 * Sets up a screen of joint samples: walls round the window, a key-driven agent and twelve equal
 * bars tied in pairs or to the world. Load prepares the physics world, then adds the walls and the
 * agent, and LoadObjects adds the bars with their joints. After that each step passes the input on
 * and advances the simulator, and drawing follows the geometries wherever the simulation has moved
 * them. Of the joints, only the interactive one is kept in a field.
 */
#include "demo/scenes/TDemoTestScreen.h"

#include <cstdint>

#include "demo/debugview/TPhysicsSimulatorView.h"
#include "demo/drawing/TColor.h"
#include "demo/drawing/TWindowContext.h"
#include "demo/scenes/TSceneDrawing.h"
#include "engine/controllers/TAngleSpring.h"
#include "engine/controllers/TControllerFactory.h"
#include "engine/dynamics/CollisionCategories.h"
#include "engine/dynamics/TBody.h"
#include "engine/dynamics/TBodyFactory.h"
#include "engine/dynamics/TGeom.h"
#include "engine/dynamics/TGeomFactory.h"
#include "engine/joints/TInteractiveAngleJoint.h"
#include "engine/joints/TJointFactory.h"
#include "engine/math/MathHelper.h"
#include "engine/simulator/TPhysicsSimulator.h"

namespace velmoor::demo {

namespace {

// The size of every bar's body and geometry. The texture in LoadObjects repeats it as 70 and 20,
// and the joint anchors use its half, 35, as a plain number, so these must change together.
constexpr float kBarWidth = 70.0f;
constexpr float kBarHeight = 20.0f;
constexpr float kPi = 3.1415927f;
constexpr float kThreeHalvesPi = 4.712389f;

}  // namespace

TDemoTestScreen::TDemoTestScreen() : TDemoScreen({"Angle Limit", {}}) {}

void TDemoTestScreen::Load()
{
    // Has to come first, since the lines below use physics and view. Y grows downwards, so the
    // positive 150 pulls towards the bottom of the window.
    LoadPhysics(Vector2(0.0f, 150.0f));
    physics->SetMaxContactsToDetect(5);
    physics->SetMaxContactsToResolve(2);
    physics->SetIterations(10);
    physics->SetBiasFactor(0.4f);
    view->EnableVerticeView(0);

    const int32_t width = TWindowContext::ScreenWidth;
    const int32_t height = TWindowContext::ScreenHeight;
    const Vector2 centre(static_cast<float>(width) / 2.0f, static_cast<float>(height) / 2.0f);
    border = TBorder::CreateAroundWindow();
    border->Load(*physics);

    // The agent passes through the bars of category 4 and no others.
    agent = TAgent::Create(Vector2(centre.X - 200.0f, centre.Y));
    // The collision settings take effect in the agent's Load and so go in before it, while the
    // drag and the key control need the body and so come after it.
    agent->SetCollisionCategories(CollisionCategories::Cat5);
    agent->SetCollidesWith(CollisionCategories::All & ~CollisionCategories::Cat4);
    agent->Load(*physics);
    agent->agentBody->SetLinearDragCoefficient(0.001f);
    DriveWithKeys(agent->agentBody, Force, Torque);

    LoadObjects();
}

// Needs physics to be ready. Bodies come first, then geometries, then joints: the later ones take
// existing bodies, and two of the anchors are worked out from positions already set.
void TDemoTestScreen::LoadObjects()
{
    boxTexture = TSceneDrawing::CreateRectangleTexture(70, 20, TColor::White, TColor::Black, 1, 1, 1);

    const auto bar = [this](const Vector2& position) {
        std::shared_ptr<TBody> body = TBodyFactory::CreateRectangleBody(physics.get(), kBarWidth, kBarHeight, 1.0f);
        body->SetPosition(position);
        return body;
    };
    // Group 0 means that the geometry keeps the group it was made with.
    const auto barGeom = [this](const std::shared_ptr<TBody>& body, int32_t collisionGroup) {
        std::shared_ptr<TGeom> geom =
            TGeomFactory::CreateRectangleGeom(physics.get(), body, kBarWidth, kBarHeight, std::nullopt, 0.0f, -1.0f);
        if (collisionGroup != 0) {
            geom->SetCollisionGroup(collisionGroup);
        }
        return geom;
    };

    body1 = bar(Vector2(400.0f, 200.0f));
    body2 = bar(Vector2(474.0f, 200.0f));
    body3 = bar(Vector2(600.0f, 200.0f));
    body4 = bar(Vector2(700.0f, 200.0f));
    body5 = bar(Vector2(500.0f, 500.0f));
    body6 = bar(Vector2(430.0f, 500.0f));
    body7 = bar(Vector2(200.0f, 500.0f));
    body8 = bar(Vector2(270.0f, 500.0f));
    bodyList = {bar(Vector2(200.0f, 600.0f)), bar(Vector2(570.0f, 600.0f)),   // pin bars A, B
                bar(Vector2(700.0f, 600.0f)), bar(Vector2(700.0f, 570.0f))};  // slider bars C, D

    // Partners share a group so that they do not collide with each other and can swing freely
    // across their hinge. The numbers only have to be equal within a pair and different between
    // pairs. Bars 3 and 4 are tied to the world alone and have no partner to ignore.
    geom1 = barGeom(body1, 340);
    geom2 = barGeom(body2, 340);
    geom3 = barGeom(body3, 0);
    geom4 = barGeom(body4, 0);
    geom5 = barGeom(body5, 350);
    geom6 = barGeom(body6, 350);
    geom7 = barGeom(body7, 260);
    geom8 = barGeom(body8, 260);
    geomList = {barGeom(bodyList[0], 555), barGeom(bodyList[1], 555), barGeom(bodyList[2], 343),
                barGeom(bodyList[3], 343)};

    TPhysicsSimulator* world = physics.get();
    // A zero anchor is a body's own centre, so the pin and the slider below measure from centre to
    // centre.
    const Vector2 origin(0.0f, 0.0f);
    // Two bars hinged where they meet, bent at most three quarters of a turn.
    TJointFactory::CreateAngleLimitJoint(world, body1, body2, 0.0f, kThreeHalvesPi);
    // The anchor is body1's right end, (435, 200). The left end of body2 is at 474 - 35 = 439, so
    // that bar turns about a point 4 pixels outside itself.
    TJointFactory::CreateRevoluteJoint(world, body1, body2,
                                       Vector2(body1->GetPosition().X + 35.0f, body1->GetPosition().Y));
    // A bar hanging from its left end, turning at most half a turn.
    TJointFactory::CreateFixedRevoluteJoint(world, body3,
                                            Vector2(body3->GetPosition().X - 35.0f, body3->GetPosition().Y));
    // The bar starts at angle 0, right on the lower limit. Its left end is held at (565, 200), and
    // with Y downwards it falls towards positive angles, so hanging straight down, a quarter turn,
    // lies inside the range.
    TJointFactory::CreateFixedAngleLimitJoint(world, body3, 0.0f, kPi);
    // A free bar held at 45 degrees.
    TJointFactory::CreateFixedAngleJoint(world, body4, MathHelper::PiOver4);
    // Two hinged bars the spring bends to 225 degrees.
    const std::shared_ptr<TAngleSpring> spring =
        TControllerFactory::CreateAngleSpring(world, body5, body6, 100000.0f, 5000.0f);
    // The target is in radians, about 3.927 here. Both bars start unrotated, so the spring begins
    // to bend them at the first step.
    spring->SetTargetAngle(MathHelper::ToRadians(225.0f));
    // X 465 is both the right end of body6 (430 + 35) and the left end of body5 (500 - 35).
    TJointFactory::CreateRevoluteJoint(world, body5, body6, Vector2(465.0f, 500.0f));
    // Nothing feeds it input: its angle joint keeps the target 0.
    interactiveJoint = TJointFactory::CreateInteractiveAngleJoint(
        world, 0.0f, MathHelper::PiOver2, kPi, kThreeHalvesPi, -kPi, MathHelper::TwoPi, 0.0f,
        Vector2(235.0f, 500.0f), body7, body8);
    // The pin keeps the centres 370 apart; the slider pushes the bars from 30 to at least 50.
    TJointFactory::CreatePinJoint(world, bodyList[0], origin, bodyList[1], origin);
    TJointFactory::CreateSliderJoint(world, bodyList[2], origin, bodyList[3], origin, 50.0f, 200.0f);
}

void TDemoTestScreen::StepScene(float dt)
{
    // Input is handled before the update so that it counts in this step and not in the next.
    HandleMouseInput();
    HandleKeyboardInput();
    physics->Update(dt);
}

void TDemoTestScreen::Draw(float dt)
{
    DrawScene(dt);
    if (physics->EnableDiagnostics != 0) {
        DrawDebugView();
    }
    // Drawn last so that neither the scene nor the debug view covers the drag line.
    DrawMouseSpring();
}

void TDemoTestScreen::DrawScene(float)
{
    border->Draw();
    agent->Draw();
    // The raw pointers serve this loop only; the fields keep the geometries alive.
    for (const TGeom* geom : {geom1.get(), geom2.get(), geom3.get(), geom4.get(), geom5.get(), geom6.get(),
                              geom7.get(), geom8.get()}) {
        TSceneDrawing::DrawTexture(*boxTexture, *geom);
    }
    for (const std::shared_ptr<TGeom>& geom : geomList) {
        TSceneDrawing::DrawTexture(*boxTexture, *geom);
    }
    // Without this, whatever is drawn next would inherit the last bar's origin and rotation.
    TSceneDrawing::ResetTransform();
}

}  // namespace velmoor::demo
