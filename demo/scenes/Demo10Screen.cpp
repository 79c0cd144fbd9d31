/*
 * Builds a floor of two fixed platforms and two hinged flaps, then runs it together with a
 * keyboard-driven agent and a ball launcher. Load creates the physics first and registers each
 * object with it, keeping the geometries in two lists whose index 0 is the left side and index 1
 * the right. StepScene and DrawScene use what Load stored, so they can run only after it.
 */
#include "demo/scenes/Demo10Screen.h"

#include "demo/drawing/TColor.h"
#include "demo/drawing/TDrawingHelper.h"
#include "demo/drawing/TWindowContext.h"
#include "demo/scenes/TSceneDrawing.h"
#include "engine/dynamics/TBody.h"
#include "engine/dynamics/TBodyFactory.h"
#include "engine/dynamics/TGeom.h"
#include "engine/dynamics/TGeomFactory.h"
#include "engine/joints/TJointFactory.h"
#include "engine/math/MathHelper.h"
#include "engine/simulator/TPhysicsSimulator.h"

namespace velmoor::demo {

namespace {

constexpr const char* kDetails[] = {
    "Angle Limit Joints can be used to give two bodies ",
    "a limited range of rotational movement relative to each other.",
    "This demo shows, with angle limit joints and revolute joints,",
    "trap door hinge-like behavior. Angle limit joints are not limited",
    "to just static bodies and could, for example, to be used to create",
    "a dynamic 2D ragdoll that has humanoid limb rotation constraints.",
    "Keyboard:",
    "  -Rotate : left and right arrows",
    "  -Move : A,S,D,W",
    "",
    "Mouse:",
    "  -Hold down left button and drag",
};

// 270 degrees, the left flap's lower limit: a quarter turn below the 2 pi at which it lies level.
constexpr float kThreePiOver2 = 4.712389f;

}  // namespace

Demo10Screen::Demo10Screen() : TDemoScreen({"Angle limit Joints", kDetails}) {}

void Demo10Screen::Load()
{
    // Has to come first, since the border, the agent, the bodies and the joints below are all
    // handed the physics object.
    LoadPhysics(Vector2(0.0f, 200.0f));
    const Vector2 centre(static_cast<float>(TWindowContext::ScreenWidth) / 2.0f,
                         static_cast<float>(TWindowContext::ScreenHeight) / 2.0f);

    border = TBorder::CreateAroundWindow();
    border->Load(*physics);

    // The agent starts at (312, 100), above the left platform, which it meets at y 500.
    agent = TAgent::Create(Vector2(centre.X - 200.0f, 100.0f));
    agent->SetCollidesWith(CollisionCategories::All);
    agent->Load(*physics);
    DriveWithKeys(agent->agentBody, Force, Torque);

    // Below the floor, firing upwards through the gap.
    shooter = TBallLauncher::Create(physics, Vector2(centre.X, 700.0f), Vector2(0.0f, -1.0f), 800.0f);

    // The platforms span x 100..400 and 624..924; the flaps x 400..500 and 524..624.
    platformTexture = TSceneDrawing::CreateRectangleTexture(300, 25, TColor::White, TColor::Black, 1, 1, 1);
    const std::shared_ptr<TBody> platform1 = TBodyFactory::CreateRectangleBody(physics.get(), 300.0f, 25.0f, 1.0f);
    staticList.push_back(
        TGeomFactory::CreateRectangleGeom(physics.get(), platform1, 300.0f, 25.0f, std::nullopt, 0.0f, -1.0f));
    // The second platform gets no SetStatic call of its own, so this one has to precede the
    // cloning.
    platform1->SetStatic(1);
    platform1->SetPosition(Vector2(250.0f, 500.0f));
    const std::shared_ptr<TBody> platform2 = TBodyFactory::CloneBody(physics.get(), *platform1);
    // Cloned from the first entry, so the left geometry must already be in the list; pushing in
    // this order also keeps index 1 for the right side.
    staticList.push_back(TGeomFactory::CloneGeom(physics.get(), platform2, *staticList[0], std::nullopt, 0.0f));
    platform2->SetPosition(Vector2(774.0f, 500.0f));

    flapTexture = TSceneDrawing::CreateRectangleTexture(100, 20, TColor::Red, TColor::Black, 1, 1, 1);
    const std::shared_ptr<TBody> flap1 = TBodyFactory::CreateRectangleBody(physics.get(), 100.0f, 20.0f, 1.0f);
    flapList.push_back(
        TGeomFactory::CreateRectangleGeom(physics.get(), flap1, 100.0f, 20.0f, std::nullopt, 0.0f, -1.0f));
    flap1->SetPosition(Vector2(450.0f, 500.0f));
    const std::shared_ptr<TBody> flap2 = TBodyFactory::CloneBody(physics.get(), *flap1);
    flapList.push_back(TGeomFactory::CloneGeom(physics.get(), flap2, *flapList[0], std::nullopt, 0.0f));
    flap2->SetPosition(Vector2(574.0f, 500.0f));

    // Each flap hangs on the inner end of its platform and may only turn its free end upwards:
    // the left one counter-clockwise on screen (from 2 pi down to 3 pi / 2, where it starts at
    // the upper limit), the right one clockwise (from 0 up to pi / 2, starting at the lower).
    TJointFactory::CreateRevoluteJoint(physics.get(), platform1, flap1, Vector2(400.0f, 500.0f));
    // The joint compares angles as plain numbers, so the range is written just below 2 pi rather
    // than just below 0, and the flap's rotation has to be given on the same turn.
    TJointFactory::CreateAngleLimitJoint(physics.get(), platform1, flap1, kThreePiOver2, MathHelper::TwoPi);
    // A platform and its flap meet at the hinge, so they share a group, which keeps them from
    // colliding and pushing against the joint. The other side has a different group, so the two
    // halves still collide with each other.
    staticList[0]->SetCollisionGroup(LeftHingeGroup);
    flapList[0]->SetCollisionGroup(LeftHingeGroup);
    // Level on screen, just as 0 would be, but 0 lies outside the range 3 pi / 2 to 2 pi.
    flap1->SetRotation(MathHelper::TwoPi);

    TJointFactory::CreateRevoluteJoint(physics.get(), platform2, flap2, Vector2(624.0f, 500.0f));
    // This flap's rotation is left unset on purpose: it starts at 0, the lower limit, whereas
    // setting 0 would wrap it to 2 pi, far above pi / 2.
    TJointFactory::CreateAngleLimitJoint(physics.get(), platform2, flap2, 0.0f, MathHelper::PiOver2);
    staticList[1]->SetCollisionGroup(RightHingeGroup);
    flapList[1]->SetCollisionGroup(RightHingeGroup);
}

void Demo10Screen::StepScene(float dt)
{
    // Runs before the base step, so a ball fired in this tick already takes part in its physics.
    shooter->Update();
    TDemoScreen::StepScene(dt);
}

void Demo10Screen::DrawScene(float)
{
    border->Draw();
    agent->Draw();
    // Both platforms have the same size, so one texture serves the whole list; the same holds for
    // the flaps.
    for (const std::shared_ptr<TGeom>& geom : staticList) {
        TDrawingHelper::DrawGeom(*geom, *platformTexture);
    }
    for (const std::shared_ptr<TGeom>& geom : flapList) {
        TDrawingHelper::DrawGeom(*geom, *flapTexture);
    }
    shooter->Draw();
}

}  // namespace velmoor::demo
