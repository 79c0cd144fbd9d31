#include "demo/scenes/Demo3Screen.h"

#include "demo/drawing/TColor.h"
#include "demo/scenes/TFloor.h"
#include "demo/scenes/TSceneDrawing.h"
#include "demo/shell/TDemo.h"
#include "engine/dynamics/CollisionCategories.h"
#include "engine/dynamics/TBody.h"
#include "engine/dynamics/TBodyFactory.h"
#include "engine/dynamics/TGeom.h"
#include "engine/dynamics/TGeomFactory.h"
#include "engine/simulator/TPhysicsSimulator.h"

namespace velmoor::demo {

void Demo3Screen::Load()
{
    LoadPhysics(Vector2(0.0f, 100.0f));
    LoadAgent();
    LoadFloor();
    LoadObstacles();
}

void Demo3Screen::LoadAgent()
{
    // The agent of the later demos, its first disc a little less bouncy.
    TAgent::LoadTextures(agentTexture, agentCrossBeamTexture);
    TAgent::LoadBody(*physics, Vector2(static_cast<float>(TDemo::ScreenWidth / 2), 110.0f), 0.2f, 1,
                     CollisionCategories::All, CollisionCategories::All, agentBody, agentGeom);
}

void Demo3Screen::LoadFloor() { TFloor::LoadParts(*physics, floorTexture, floorBody, floorGeom); }

void Demo3Screen::LoadObstacles()
{
    obstacleTexture = TSceneDrawing::CreateRectangleTexture(128, 32, TColor::White, TColor::Black);
    obstacleBody.assign(ObstacleCount, nullptr);
    obstacleGeom.assign(ObstacleCount, nullptr);
    for (size_t i = 0; i < ObstacleCount; ++i) {
        obstacleBody[i] = TBodyFactory::CreateRectangleBody(physics.get(), 128.0f, 32.0f, 1.0f);
        obstacleBody[i]->SetStatic(1);
        if (i == 0) {
            obstacleGeom[0] =
                TGeomFactory::CreateRectangleGeom(physics.get(), obstacleBody[0], 128.0f, 32.0f, std::nullopt, 0.0f, -1.0f);
            obstacleGeom[0]->SetRestitutionCoefficient(0.2f);
            obstacleGeom[0]->SetFrictionCoefficient(0.2f);
        } else {
            obstacleGeom[i] = TGeomFactory::CloneGeom(physics.get(), obstacleBody[i], *obstacleGeom[0], std::nullopt, 0.0f);
        }
    }
    const Vector2 centre(static_cast<float>(TDemo::ScreenWidth / 2), static_cast<float>(TDemo::ScreenHeight / 2));
    const Vector2 offsets[ObstacleCount] = {{-50.0f, -200.0f}, {150.0f, -100.0f}, {100.0f, 50.0f},
                                            {-100.0f, 200.0f}, {-170.0f, 0.0f}};
    for (size_t i = 0; i < ObstacleCount; ++i) {
        obstacleBody[i]->SetPosition(Vector2::AddVectors(centre, offsets[i]));
    }
}

void Demo3Screen::HandleKeyboardInput()
{
    DriveBodyWithKeys(*agentBody, Force, Torque);
    ToggleDiagnosticsOnF1();
}

std::string Demo3Screen::Gettitle() { return "Static Bodies and offset geometries"; }

std::shared_ptr<TStringBuilder> Demo3Screen::GetDetails()
{
    auto details = std::make_shared<TStringBuilder>();
    details->AppendLine("This demo shows a single body with multiple geometry");
    details->AppendLine("objects attached.  The yellow circles are offset");
    details->AppendLine("from the bodies center. The body itself is created");
    details->AppendLine("using 'CreateRectangleBody' so that it's moment of");
    details->AppendLine("inertia is that of a rectangle.");
    details->AppendLine("");
    details->AppendLine("This demo also shows the use of static bodies.");
    details->AppendLine("");
    details->AppendLine("Keyboard:");
    details->AppendLine("  -Rotate : left and right arrows");
    details->AppendLine("  -Move : A,S,D,W");
    details->AppendLine("");
    details->AppendLine("Mouse:");
    details->AppendLine("  -Hold down left button and drag");
    return details;
}

void Demo3Screen::DrawScene(float)
{
    DrawFloor();
    DrawObstacles();
    DrawAgent();
}

void Demo3Screen::DrawFloor() { TFloor::DrawFloor(*floorTexture, *floorBody); }

void Demo3Screen::DrawObstacles()
{
    for (const std::shared_ptr<TBody>& body : obstacleBody) {
        TSceneDrawing::DrawTexture(*obstacleTexture, *body);
    }
    TSceneDrawing::ResetTransform();
}

void Demo3Screen::DrawAgent() { TAgent::DrawAgent(*agentTexture, *agentCrossBeamTexture, agentGeom); }

}  // namespace velmoor::demo
