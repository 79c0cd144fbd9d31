/*
 * Builds a world with downward gravity holding the walls, the agent, two planks and a box, then
 * registers their geometries with a water container. Load runs in dependency order: the simulator
 * comes first because the loaders and factories take it, bodies come before the geometries
 * attached to them, and the water comes last because it is given finished geometries. Only
 * geometries passed to the water's AddGeom are handed to it, so a new floating body needs its own
 * call. DrawScene uses the objects that Load made and creates nothing itself.
 */
#include "demo/scenes/Demo12Screen.h"

#include "demo/drawing/TColor.h"
#include "demo/drawing/TWindowContext.h"
#include "demo/scenes/TSceneDrawing.h"
#include "engine/dynamics/CollisionCategories.h"
#include "engine/dynamics/TBody.h"
#include "engine/dynamics/TBodyFactory.h"
#include "engine/dynamics/TGeom.h"
#include "engine/dynamics/TGeomFactory.h"
#include "engine/simulator/TPhysicsSimulator.h"

namespace velmoor::demo {

namespace {

constexpr const char* kDetails[] = {
    "This demo shows a Fluid Drag Controller that simulates the",
    "buoyancy and under water drag forces on the physical bodies.",
    "This demo also has a wave controller that simulates the formation",
    "of 2D waves at the surface of a fluid container.",
    "",
    "Keyboard:",
    "  -Rotate : left and right arrows",
    "  -Move : A,S,D,W",
    "",
    "Mouse:",
    "  -Hold down left button and drag",
};

}  // namespace

Demo12Screen::Demo12Screen() : TDemoScreen({"Fluid Drag Controllers", kDetails}) {}

void Demo12Screen::Load()
{
    const int32_t width = TWindowContext::ScreenWidth;
    const int32_t height = TWindowContext::ScreenHeight;
    LoadPhysics(Vector2(0.0f, 200.0f));
    const Vector2 centre(static_cast<float>(width) / 2.0f, static_cast<float>(height) / 2.0f);
    // The cast drops the fraction: a height of 768 gives 38.4 and so 38. The pool's left edge,
    // width and bottom all derive from this value; with a width of 1024 the pool is 948 wide and
    // 330 deep.
    const int32_t wall = static_cast<int32_t>(static_cast<float>(height) * 0.05f);

    border = TBorder::CreateAroundWindow();
    border->Load(*physics);

    agent = TAgent::Create(Vector2(centre.X - 200.0f, 100.0f));
    agent->SetCollidesWith(CollisionCategories::All);
    agent->Load(*physics);
    DriveWithKeys(agent->agentBody, Force, Torque);

    tex = TSceneDrawing::CreateRectangleTexture(70, 20, TColor::White, TColor::Black, 1, 1, 1);
    boxTex = TSceneDrawing::CreateRectangleTexture(80, 80, TColor::White, TColor::Black, 1, 1, 1);

    // The planks start 16 pixels above the rest level and fall in; the box reaches 24 below it.
    body1 = TBodyFactory::CreateRectangleBody(physics.get(), 70.0f, 20.0f, 10.0f);
    // Both planks are placed explicitly after the cloning, so neither start depends on what the
    // clone takes over from body1.
    body2 = TBodyFactory::CloneBody(physics.get(), *body1);
    body1->SetPosition(Vector2(centre.X + 200.0f, centre.Y));
    body2->SetPosition(Vector2(centre.X - 200.0f, centre.Y));
    body3 = TBodyFactory::CreateRectangleBody(physics.get(), 80.0f, 80.0f, 10.0f);
    body3->SetPosition(centre);

    geom1 = TGeomFactory::CreateRectangleGeom(physics.get(), body1, 70.0f, 20.0f, std::nullopt, 0.0f, -1.0f);
    // The clone takes its shape from geom1 but hangs on body2, so geom1 has to exist first.
    geom2 = TGeomFactory::CloneGeom(physics.get(), body2, *geom1, std::nullopt, 0.0f);
    geom3 = TGeomFactory::CreateRectangleGeom(physics.get(), body3, 80.0f, 80.0f, std::nullopt, 0.0f, -1.0f);

    // The whole inside of the walls below the rest level.
    water = TWaterContainer::Create(*physics, Vector2(static_cast<float>(wall), PoolTop),
                                    Vector2(static_cast<float>(width - 2 * wall),
                                            static_cast<float>(height - wall) - PoolTop),
                                    Vector2(0.0f, 200.0f), SurfaceNodes);
    water->AddGeom(geom1);
    water->AddGeom(geom2);
    water->AddGeom(geom3);
    // Each of the agent's geometries floats on its own; all of them push the one body.
    for (const std::shared_ptr<TGeom>& geom : agent->agentGeom) {
        // An entry may be null, and both calls below need a real geometry.
        if (geom) {
            water->AddGeom(geom);
            // The geometries share one body, so this repeats for each of them. It sets the mass
            // and does not add to it, so the result is AgentMass however many there are.
            geom->GetBody()->SetMass(AgentMass);
        }
    }
}

void Demo12Screen::DrawScene(float)
{
    border->Draw();
    agent->Draw();
    TSceneDrawing::DrawTexture(*tex, *geom1);
    TSceneDrawing::DrawTexture(*tex, *geom2);
    TSceneDrawing::DrawTexture(*boxTex, *geom3);
    // DrawTexture leaves the drawing transform on the geometry it drew, so it is reset before the
    // water is drawn.
    TSceneDrawing::ResetTransform();
    water->Draw();
}

}  // namespace velmoor::demo
