/*
 * Drops the agent through five fixed bars onto a fixed floor. Load creates the simulator first,
 * since the three loaders that follow all add to it; these do not use each other's results. The
 * obstacles share one texture and take their geometry from the first bar, and drawing goes from
 * the floor up to the agent so that the agent is painted on top.
 */
#include "demo/scenes/Demo3Screen.h"

#include "demo/drawing/TColor.h"
#include "demo/scenes/TFloor.h"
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
    "This demo shows a single body with multiple geometry",
    "objects attached.  The yellow circles are offset",
    "from the bodies center. The body itself is created",
    "using 'CreateRectangleBody' so that it's moment of",
    "inertia is that of a rectangle.",
    "",
    "This demo also shows the use of static bodies.",
    "",
    "Keyboard:",
    "  -Rotate : left and right arrows",
    "  -Move : A,S,D,W",
    "",
    "Mouse:",
    "  -Hold down left button and drag",
};

}  // namespace

Demo3Screen::Demo3Screen() : TDemoScreen({"Static Bodies and offset geometries", kDetails}) {}

void Demo3Screen::Load()
{
    LoadPhysics(Vector2(0.0f, 100.0f));
    LoadAgent();
    LoadFloor();
    LoadObstacles();
}

void Demo3Screen::LoadAgent()
{
    // With a window 1024 wide the agent starts at (512, 110), above the first obstacle, which
    // covers x from 398 to 526 and has its top at y = 168.
    agent = TAgent::Create(Vector2(static_cast<float>(TWindowContext::ScreenWidth / 2), 110.0f));
    agent->SetDiscRestitution(0.2f);
    agent->Load(*physics);
    DriveWithKeys(agent->agentBody, Force, Torque);
}

void Demo3Screen::LoadFloor()
{
    // The centre lies half the floor's height above the window's bottom, so the floor ends flush
    // with it: in a window 768 high it covers y from 668 to 768.
    _floor = TFloor::Create(static_cast<float>(TWindowContext::ScreenWidth), 100.0f,
                            Vector2(static_cast<float>(TWindowContext::ScreenWidth / 2),
                                    static_cast<float>(TWindowContext::ScreenHeight - 50)));
    _floor->Load(*physics);
}

void Demo3Screen::LoadObstacles()
{
    obstacleTexture = TSceneDrawing::CreateRectangleTexture(128, 32, TColor::White, TColor::Black);
    // Both lists get their full length here because the loop below writes by index. Assigning also
    // drops the entries of an earlier load.
    obstacleBody.assign(ObstacleCount, nullptr);
    obstacleGeom.assign(ObstacleCount, nullptr);
    for (size_t i = 0; i < ObstacleCount; ++i) {
        obstacleBody[i] = TBodyFactory::CreateRectangleBody(physics.get(), 128.0f, 32.0f, 1.0f);
        // A static body stays where it is put, so the bars hang in the air despite the world's
        // gravity.
        obstacleBody[i]->SetStatic(1);
        // The first bar's geometry is the pattern for the others. Index 0 has to be handled first,
        // with its coefficients set before the first clone is made.
        if (i == 0) {
            obstacleGeom[0] =
                TGeomFactory::CreateRectangleGeom(physics.get(), obstacleBody[0], 128.0f, 32.0f, std::nullopt, 0.0f, -1.0f);
            obstacleGeom[0]->SetRestitutionCoefficient(0.2f);
            obstacleGeom[0]->SetFrictionCoefficient(0.2f);
        } else {
            obstacleGeom[i] = TGeomFactory::CloneGeom(physics.get(), obstacleBody[i], *obstacleGeom[0], std::nullopt, 0.0f);
        }
    }
    const Vector2 centre(static_cast<float>(TWindowContext::ScreenWidth / 2), static_cast<float>(TWindowContext::ScreenHeight / 2));
    // Offsets are from the window's centre. With the centre at (512, 384) the first bar sits at
    // (462, 184); the lowest at (412, 584), whose underside at 600 leaves 68 pixels above the
    // floor.
    const Vector2 offsets[ObstacleCount] = {{-50.0f, -200.0f}, {150.0f, -100.0f}, {100.0f, 50.0f},
                                            {-100.0f, 200.0f}, {-170.0f, 0.0f}};
    for (size_t i = 0; i < ObstacleCount; ++i) {
        obstacleBody[i]->SetPosition(Vector2::AddVectors(centre, offsets[i]));
    }
}

void Demo3Screen::DrawScene(float)
{
    DrawFloor();
    DrawObstacles();
    DrawAgent();
}

void Demo3Screen::DrawFloor() { _floor->Draw(); }

void Demo3Screen::DrawObstacles()
{
    for (const std::shared_ptr<TBody>& body : obstacleBody) {
        TSceneDrawing::DrawTexture(*obstacleTexture, *body);
    }
    // One reset after the loop is enough, as each DrawTexture call places its own body.
    TSceneDrawing::ResetTransform();
}

void Demo3Screen::DrawAgent() { agent->Draw(); }

}  // namespace velmoor::demo
