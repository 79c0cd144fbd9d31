/*
 * Puts an immovable slab along the bottom of the window and draws it. Create only stores its
 * arguments; Load makes the texture, body and geometry, and Draw reads the body, so Load must have
 * run before it.
 */
#include "demo/scenes/TFloor.h"

#include "demo/drawing/TColor.h"
#include "demo/scenes/TSceneDrawing.h"
#include "demo/drawing/TWindowContext.h"
#include "engine/dynamics/TBody.h"
#include "engine/dynamics/TBodyFactory.h"
#include "engine/dynamics/TGeomFactory.h"

namespace velmoor::demo {

std::shared_ptr<TFloor> TFloor::Create(float width, float height, const Vector2& position)
{
    auto floor = std::make_shared<TFloor>();
    floor->width = width;
    floor->height = height;
    floor->position = position;
    return floor;
}

void TFloor::Load(TPhysicsSimulator& physics)
{
    // Built from the window's size, whatever the floor was created with.
    const float screenWidth = static_cast<float>(TWindowContext::ScreenWidth);
    floorTexture = TSceneDrawing::CreateRectangleTexture(TWindowContext::ScreenWidth, 100, TColor::White, TColor::Black);
    floorBody = TBodyFactory::CreateRectangleBody(&physics, screenWidth, 100.0f, 1.0f);
    floorBody->SetStatic(1);
    floorGeom = TGeomFactory::CreateRectangleGeom(&physics, floorBody, screenWidth, 100.0f, std::nullopt, 0.0f, -1.0f);
    floorGeom->SetRestitutionCoefficient(0.2f);
    floorGeom->SetFrictionCoefficient(0.2f);
    // The position is the slab's centre, half its height of 100 above the window's bottom edge. In
    // a window of 1024 x 768 it is (512, 718), so the slab covers Y 668 to 768.
    floorBody->SetPosition(Vector2(static_cast<float>(TWindowContext::ScreenWidth / 2), static_cast<float>(TWindowContext::ScreenHeight - 50)));
}

void TFloor::Draw()
{
    const Vector2 at = floorBody->GetPosition();
    // No rotation is passed, as a static body does not turn.
    TWindowContext::GetGraphics().DrawImage(*floorTexture, at.X, at.Y);
}

}  // namespace velmoor::demo
