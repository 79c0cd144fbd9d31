#include "demo/scenes/TFloor.h"

#include "demo/drawing/TColor.h"
#include "demo/scenes/TSceneDrawing.h"
#include "demo/shell/TDemo.h"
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

void TFloor::Load(TPhysicsSimulator& physics) { LoadParts(physics, floorTexture, floorBody, floorGeom); }

void TFloor::Draw() { DrawFloor(*floorTexture, *floorBody); }

void TFloor::LoadParts(TPhysicsSimulator& physics, std::shared_ptr<platform::Image>& texture,
                       std::shared_ptr<TBody>& body, std::shared_ptr<TGeom>& geom)
{
    // Built from the window's size, whatever the floor was created with.
    const float screenWidth = static_cast<float>(TDemo::ScreenWidth);
    texture = TSceneDrawing::CreateRectangleTexture(TDemo::ScreenWidth, 100, TColor::White, TColor::Black);
    body = TBodyFactory::CreateRectangleBody(&physics, screenWidth, 100.0f, 1.0f);
    body->SetStatic(1);
    geom = TGeomFactory::CreateRectangleGeom(&physics, body, screenWidth, 100.0f, std::nullopt, 0.0f, -1.0f);
    geom->SetRestitutionCoefficient(0.2f);
    geom->SetFrictionCoefficient(0.2f);
    body->SetPosition(Vector2(static_cast<float>(TDemo::ScreenWidth / 2), static_cast<float>(TDemo::ScreenHeight - 50)));
}

void TFloor::DrawFloor(const platform::Image& texture, const TBody& body)
{
    const Vector2 at = body.GetPosition();
    TDemo::GetGraphics().DrawImage(texture, at.X, at.Y);
}

}  // namespace velmoor::demo
