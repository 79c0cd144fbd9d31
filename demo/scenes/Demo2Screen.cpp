/*
 * Sets a square and a disc at the same height in a world without gravity and pushes the square
 * once towards the disc. Each shape has a body for its motion and a geometry for its collisions,
 * while the texture is drawn from the body. The sizes are repeated in texture, body and geometry,
 * and have to be changed together or the picture no longer matches what collides.
 */
#include "demo/scenes/Demo2Screen.h"

#include "demo/debugview/TPhysicsSimulatorView.h"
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
    "This demo shows two bodies each with a single geometry",
    "object attached.",
    "",
    "Keyboard:",
    "  -Rotate : left and right arrows",
    "  -Move : A,S,D,W",
    "",
    "Mouse:",
    "  -Hold down left button and drag",
};

}  // namespace

Demo2Screen::Demo2Screen() : TDemoScreen({"Two Bodies with Geometry", kDetails}) {}

void Demo2Screen::Load()
{
    LoadPhysics(Vector2(0.0f, 0.0f));
    view->EnableGridView(1);

    _rectTex = TSceneDrawing::CreateRectangleTexture(128, 128, TColor::Yellow, TColor::Black);
    _circleTex = TSceneDrawing::CreateCircleTexture(64, TColor::White, TColor::Black);

    _rectBody = TBodyFactory::CreateRectangleBody(physics.get(), 128.0f, 128.0f, 1.0f);
    // The square's right edge starts at 256 + 64 = 320 and the disc's left edge at 725 - 64 = 661,
    // so 341 pixels lie between them. The equal y makes the push head-on.
    _rectBody->SetPosition(Vector2(256.0f, 384.0f));
    // The keys act on the same body as the starting push, which at 7000 is fourteen times Force.
    DriveWithKeys(_rectBody, Force, Torque);
    _rectGeom = TGeomFactory::CreateRectangleGeom(physics.get(), _rectBody, 128.0f, 128.0f, std::nullopt, 0.0f, -1.0f);

    _circleBody = TBodyFactory::CreateCircleBody(physics.get(), 64.0f, 1.0f);
    _circleBody->SetPosition(Vector2(725.0f, 384.0f));
    _circleGeom = TGeomFactory::CreateCircleGeom(physics.get(), _circleBody, 64.0f, 20, std::nullopt, 0.0f, -1.0f);

    // The square starts towards the disc on the first step.
    _rectBody->ApplyForce(Vector2(7000.0f, 0.0f));
}

void Demo2Screen::Unload() { ClearPhysics(); }

void Demo2Screen::DrawScene(float)
{
    TSceneDrawing::DrawTexture(*_rectTex, *_rectBody);
    TSceneDrawing::DrawTexture(*_circleTex, *_circleBody);
    // Clears the transform left by the disc, so that later drawing is in window coordinates again.
    TSceneDrawing::ResetTransform();
    TWindowContext::GetGraphics().SetColor(255, 255, 255);
}

}  // namespace velmoor::demo
