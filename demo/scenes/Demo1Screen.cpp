#include "demo/scenes/Demo1Screen.h"

#include "demo/drawing/TColor.h"
#include "demo/scenes/TSceneDrawing.h"
#include "demo/shell/TDemo.h"
#include "engine/dynamics/TBody.h"
#include "engine/dynamics/TBodyFactory.h"
#include "engine/simulator/TPhysicsSimulator.h"

namespace velmoor::demo {

void Demo1Screen::Load()
{
    LoadPhysics(Vector2(0.0f, 0.0f));
    rectangleBody = TBodyFactory::CreateRectangleBody(physics.get(), 128.0f, 128.0f, 1.0f);
    rectangleBody->SetPosition(Vector2(400.0f, 300.0f));
    const auto black = TColor::Create(255, 0, 0, 0);
    const auto yellow = TColor::Create(255, 255, 255, 0);
    bodyTexture = TSceneDrawing::CreateRectangleTexture(128, 128, yellow, black, 4, 1, 1);
}

void Demo1Screen::Unload() { ClearPhysics(); }

void Demo1Screen::HandleKeyboardInput()
{
    DriveBodyWithKeys(*rectangleBody, Force, Torque);
    ToggleDiagnosticsOnF1();
}

std::string Demo1Screen::GetTitle() { return "Basic Geometry"; }

std::shared_ptr<TStringBuilder> Demo1Screen::GetDetails()
{
    auto details = std::make_shared<TStringBuilder>();
    details->AppendLine("This demo shows a single body with no geometry");
    details->AppendLine("attached.");
    details->AppendLine("");
    details->AppendLine("Keyboard:");
    details->AppendLine("  -Rotate : left and right arrows");
    details->AppendLine("  -Move : A,S,D,W");
    return details;
}

void Demo1Screen::DrawScene(float)
{
    platform::Graphics& graphics = TDemo::GetGraphics();
    graphics.SetColor(255, 255, 255);
    TSceneDrawing::DrawTexture(*bodyTexture, *rectangleBody);
    // A small dot whose corner marks the centre of mass, turning with the body.
    graphics.SetColor(0, 0, 0);
    graphics.DrawOval(0.0f, 0.0f, 5.0f, 5.0f);
    TSceneDrawing::ResetTransform();
    graphics.SetColor(255, 255, 255);
}

}  // namespace velmoor::demo
