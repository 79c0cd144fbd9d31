#include "demo/scenes/Demo4Screen.h"

#include "demo/drawing/TColor.h"
#include "demo/scenes/TSceneDrawing.h"
#include "demo/shell/TDemo.h"
#include "engine/dynamics/TBody.h"
#include "engine/dynamics/TBodyFactory.h"
#include "engine/dynamics/TGeom.h"
#include "engine/dynamics/TGeomFactory.h"
#include "engine/simulator/TPhysicsSimulator.h"

namespace velmoor::demo {

void Demo4Screen::Load()
{
    rectangleTexture = TSceneDrawing::CreateRectangleTexture(32, 32, TColor::White, TColor::Black);

    LoadPhysics(Vector2(0.0f, 50.0f));
    physics->SetBiasFactor(0.4f);
    physics->SetMaxContactsToDetect(2);

    // The block the pyramid clones; it never joins the simulation.
    const std::shared_ptr<TBody> referenceBody = TBodyFactory::CreateRectangleBody(nullptr, 32.0f, 32.0f, 1.0f);
    const std::shared_ptr<TGeom> referenceGeom =
        TGeomFactory::CreateRectangleGeom(nullptr, referenceBody, 32.0f, 32.0f, std::nullopt, 0.0f, -1.0f);
    referenceGeom->SetFrictionCoefficient(0.4f);
    referenceGeom->SetRestitutionCoefficient(0.0f);

    const float spacing = 32.0f / 3.0f;
    const Vector2 bottomLeft(static_cast<float>(TDemo::ScreenWidth / 2) -
                                 static_cast<float>(pyramidBaseBodyCount) * 0.5f * 42.0f,
                             static_cast<float>(TDemo::ScreenHeight - 125));
    pyramid = TPyramid::Create(referenceBody, referenceGeom, spacing, spacing, 32.0f, 32.0f, pyramidBaseBodyCount,
                               bottomLeft);
    pyramid->Load(*physics);

    const float screenWidth = static_cast<float>(TDemo::ScreenWidth);
    _floor = TFloor::Create(screenWidth, 100.0f,
                            Vector2(static_cast<float>(TDemo::ScreenWidth / 2), static_cast<float>(TDemo::ScreenHeight - 50)));
    _floor->Load(*physics);

    agent = TAgent::Create(Vector2(static_cast<float>(TDemo::ScreenWidth / 2 - 320),
                                   static_cast<float>(TDemo::ScreenHeight / 2 - 300)));
    agent->Load(*physics);
}

void Demo4Screen::HandleKeyboardInput()
{
    DriveBodyWithKeys(*agent->agentBody, Force, Torque);
    ToggleDiagnosticsOnF1();
}

std::string Demo4Screen::GetTitle() { return "Stacked Bodies"; }

std::shared_ptr<TStringBuilder> Demo4Screen::GetDetails()
{
    auto details = std::make_shared<TStringBuilder>();
    details->AppendLine("This demo shows the stacking stability of the engine.");
    details->AppendLine("It shows a stack of rectangular bodies stacked in");
    details->AppendLine("the shape of a pyramid.");
    details->AppendLine("");
    details->AppendLine("Keyboard:");
    details->AppendLine("  -Rotate : left and right arrows");
    details->AppendLine("  -Move : A,S,D,W");
    details->AppendLine("");
    details->AppendLine("Mouse:");
    details->AppendLine("  -Hold down left button and drag");
    return details;
}

void Demo4Screen::DrawScene(float)
{
    _floor->Draw();
    pyramid->Draw(*rectangleTexture);
    agent->Draw();
}

}  // namespace velmoor::demo
