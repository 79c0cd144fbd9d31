/*
 * Puts a single square body into a world without gravity and draws it with a mark at its centre.
 * Load creates the simulator before the body that joins it, and DrawScene places the texture from
 * the body's current state.
 */
#include "demo/scenes/Demo1Screen.h"

#include "demo/drawing/TColor.h"
#include "demo/scenes/TSceneDrawing.h"
#include "demo/drawing/TWindowContext.h"
#include "engine/dynamics/TBody.h"
#include "engine/dynamics/TBodyFactory.h"
#include "engine/simulator/TPhysicsSimulator.h"

namespace velmoor::demo {

namespace {

constexpr const char* kDetails[] = {
    "This demo shows a single body with no geometry",
    "attached.",
    "",
    "Keyboard:",
    "  -Rotate : left and right arrows",
    "  -Move : A,S,D,W",
};

}  // namespace

Demo1Screen::Demo1Screen() : TDemoScreen({"Basic Geometry", kDetails}) {}

void Demo1Screen::Load()
{
    LoadPhysics(Vector2(0.0f, 0.0f));
    rectangleBody = TBodyFactory::CreateRectangleBody(physics.get(), 128.0f, 128.0f, 1.0f);
    rectangleBody->SetPosition(Vector2(400.0f, 300.0f));
    DriveWithKeys(rectangleBody, Force, Torque);
    const auto black = TColor::Create(255, 0, 0, 0);
    // The arguments run alpha, red, green, blue, so this is opaque yellow.
    const auto yellow = TColor::Create(255, 255, 255, 0);
    bodyTexture = TSceneDrawing::CreateRectangleTexture(128, 128, yellow, black, 4, 1, 1);
}

void Demo1Screen::Unload() { ClearPhysics(); }

void Demo1Screen::DrawScene(float)
{
    platform::Graphics& graphics = TWindowContext::GetGraphics();
    graphics.SetColor(255, 255, 255);
    TSceneDrawing::DrawTexture(*bodyTexture, *rectangleBody);
    // A small dot whose corner marks the centre of mass, turning with the body.
    graphics.SetColor(0, 0, 0);
    // This relies on the transform that DrawTexture left on the body, where (0, 0) is the body's
    // centre; after the reset below it would land in the window's corner.
    graphics.DrawOval(0.0f, 0.0f, 5.0f, 5.0f);
    TSceneDrawing::ResetTransform();
    // Undoes the black used for the dot, so later drawing does not inherit it.
    graphics.SetColor(255, 255, 255);
}

}  // namespace velmoor::demo
