#include "demo/scenes/Demo2Screen.h"

#include "demo/debugview/TPhysicsSimulatorView.h"
#include "demo/drawing/TColor.h"
#include "demo/scenes/TSceneDrawing.h"
#include "demo/shell/TDemo.h"
#include "engine/dynamics/TBody.h"
#include "engine/dynamics/TBodyFactory.h"
#include "engine/dynamics/TGeom.h"
#include "engine/dynamics/TGeomFactory.h"
#include "engine/simulator/TPhysicsSimulator.h"

namespace velmoor::demo {

void Demo2Screen::Load()
{
    LoadPhysics(Vector2(0.0f, 0.0f));
    view->EnableGridView(1);

    _rectTex = TSceneDrawing::CreateRectangleTexture(128, 128, TColor::Yellow, TColor::Black);
    _circleTex = TSceneDrawing::CreateCircleTexture(64, TColor::White, TColor::Black);

    _rectBody = TBodyFactory::CreateRectangleBody(physics.get(), 128.0f, 128.0f, 1.0f);
    _rectBody->SetPosition(Vector2(256.0f, 384.0f));
    _rectGeom = TGeomFactory::CreateRectangleGeom(physics.get(), _rectBody, 128.0f, 128.0f, std::nullopt, 0.0f, -1.0f);

    _circleBody = TBodyFactory::CreateCircleBody(physics.get(), 64.0f, 1.0f);
    _circleBody->SetPosition(Vector2(725.0f, 384.0f));
    _circleGeom = TGeomFactory::CreateCircleGeom(physics.get(), _circleBody, 64.0f, 20, std::nullopt, 0.0f, -1.0f);

    // The square starts towards the disc on the first step.
    _rectBody->ApplyForce(Vector2(7000.0f, 0.0f));
}

void Demo2Screen::Unload() { ClearPhysics(); }

void Demo2Screen::HandleKeyboardInput()
{
    DriveBodyWithKeys(*_rectBody, Force, Torque);
    ToggleDiagnosticsOnF1();
}

std::string Demo2Screen::GetTitle() { return "Two Bodies with Geometry"; }

std::shared_ptr<TStringBuilder> Demo2Screen::GetDetails()
{
    auto details = std::make_shared<TStringBuilder>();
    details->AppendLine("This demo shows two bodies each with a single geometry");
    details->AppendLine("object attached.");
    details->AppendLine("");
    details->AppendLine("Keyboard:");
    details->AppendLine("  -Rotate : left and right arrows");
    details->AppendLine("  -Move : A,S,D,W");
    details->AppendLine("");
    details->AppendLine("Mouse:");
    details->AppendLine("  -Hold down left button and drag");
    return details;
}

void Demo2Screen::DrawScene(float)
{
    TSceneDrawing::DrawTexture(*_rectTex, *_rectBody);
    TSceneDrawing::DrawTexture(*_circleTex, *_circleBody);
    TSceneDrawing::ResetTransform();
    TDemo::GetGraphics().SetColor(255, 255, 255);
}

}  // namespace velmoor::demo
