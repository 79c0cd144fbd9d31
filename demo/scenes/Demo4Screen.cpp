/*
 * Stacks a pyramid of cloned blocks over a static floor and adds a keyboard-driven agent. A
 * reference body and geometry are configured outside the simulator, and the pyramid takes them as
 * its pattern; only its Load call receives the simulator. The block size of 32 is repeated in the
 * texture, the reference shapes and the pyramid's arguments, so these have to change together.
 */
#include "demo/scenes/Demo4Screen.h"

#include "demo/drawing/TColor.h"
#include "demo/scenes/TSceneDrawing.h"
#include "demo/drawing/TWindowContext.h"
#include "engine/dynamics/TBody.h"
#include "engine/dynamics/TBodyFactory.h"
#include "engine/dynamics/TGeom.h"
#include "engine/dynamics/TGeomFactory.h"
#include "engine/simulator/TPhysicsSimulator.h"

namespace velmoor::demo {

namespace {

constexpr const char* kDetails[] = {
    "This demo shows the stacking stability of the engine.",
    "It shows a stack of rectangular bodies stacked in",
    "the shape of a pyramid.",
    "",
    "Keyboard:",
    "  -Rotate : left and right arrows",
    "  -Move : A,S,D,W",
    "",
    "Mouse:",
    "  -Hold down left button and drag",
};

}  // namespace

Demo4Screen::Demo4Screen() : TDemoScreen({"Stacked Bodies", kDetails}) {}

void Demo4Screen::Load()
{
    rectangleTexture = TSceneDrawing::CreateRectangleTexture(32, 32, TColor::White, TColor::Black);

    LoadPhysics(Vector2(0.0f, 50.0f));
    physics->SetBiasFactor(0.4f);
    physics->SetMaxContactsToDetect(2);

    // The block the pyramid clones; it never joins the simulation.
    const std::shared_ptr<TBody> referenceBody = TBodyFactory::CreateRectangleBody(nullptr, 32.0f, 32.0f, 1.0f);
    // Like its body, the geometry gets a null simulator; otherwise the pattern would be an extra
    // block in the world.
    const std::shared_ptr<TGeom> referenceGeom =
        TGeomFactory::CreateRectangleGeom(nullptr, referenceBody, 32.0f, 32.0f, std::nullopt, 0.0f, -1.0f);
    // The coefficients are set before the pattern is handed to the pyramid. Zero restitution keeps
    // the blocks from bouncing, which would disturb the stack.
    referenceGeom->SetFrictionCoefficient(0.4f);
    referenceGeom->SetRestitutionCoefficient(0.0f);

    // A gap of a third of a block, about 10.67 pixels, is used both across and up.
    const float spacing = 32.0f / 3.0f;
    // Half the base's width is taken off the window's centre, with 42 as the whole-pixel pitch for
    // a block plus its gap. For 16 blocks that is 16 * 0.5 * 42 = 336, which gives x = 176 and y =
    // 643 in a 1024 by 768 window.
    const Vector2 bottomLeft(static_cast<float>(TWindowContext::ScreenWidth / 2) -
                                 static_cast<float>(pyramidBaseBodyCount) * 0.5f * 42.0f,
                             static_cast<float>(TWindowContext::ScreenHeight - 125));
    pyramid = TPyramid::Create(referenceBody, referenceGeom, spacing, spacing, 32.0f, 32.0f, pyramidBaseBodyCount,
                               bottomLeft);
    pyramid->Load(*physics);

    const float screenWidth = static_cast<float>(TWindowContext::ScreenWidth);
    _floor = TFloor::Create(screenWidth, 100.0f,
                            Vector2(static_cast<float>(TWindowContext::ScreenWidth / 2), static_cast<float>(TWindowContext::ScreenHeight - 50)));
    _floor->Load(*physics);

    // In that window the agent starts at (192, 84), in the upper left and well above the pyramid's
    // base.
    agent = TAgent::Create(Vector2(static_cast<float>(TWindowContext::ScreenWidth / 2 - 320),
                                   static_cast<float>(TWindowContext::ScreenHeight / 2 - 300)));
    agent->Load(*physics);
    DriveWithKeys(agent->agentBody, Force, Torque);
}

void Demo4Screen::DrawScene(float)
{
    _floor->Draw();
    pyramid->Draw(*rectangleTexture);
    agent->Draw();
}

}  // namespace velmoor::demo
