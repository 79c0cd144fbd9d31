/*
 * Provides an immovable rectangle with its own texture, collision group and surface coefficients.
 * Create records the settings, Load makes the texture, body and geometry from them, and Draw needs
 * the texture that Load made.
 */
#include "demo/scenes/TRectanglePlatform.h"

#include "demo/drawing/TWindowContext.h"
#include "demo/scenes/TSceneDrawing.h"
#include "engine/dynamics/TBody.h"
#include "engine/dynamics/TBodyFactory.h"
#include "engine/dynamics/TGeom.h"
#include "engine/dynamics/TGeomFactory.h"

namespace velmoor::demo {

std::shared_ptr<TRectanglePlatform> TRectanglePlatform::Create(int32_t width, int32_t height, const Vector2& position,
                                                               const std::shared_ptr<TColor>& color,
                                                               const std::shared_ptr<TColor>& borderColor,
                                                               int32_t collisionGroup)
{
    auto platform = std::make_shared<TRectanglePlatform>();
    platform->_width = width;
    platform->_height = height;
    platform->_position = position;
    // Copying means later changes to the caller's colour objects do not reach this platform; both
    // pointers are dereferenced, so neither may be null.
    platform->_color = color->Copy();
    platform->_borderColor = borderColor->Copy();
    platform->_collisionGroup = collisionGroup;
    return platform;
}

void TRectanglePlatform::Draw()
{
    // Draws at the stored position without setting an origin or rotation, so it relies on earlier
    // drawing having called ResetTransform. The texture is already mid-handled, which centres it
    // on that point.
    TWindowContext::GetGraphics().DrawImage(*_texture, _position.X, _position.Y);
}

void TRectanglePlatform::Load(TPhysicsSimulator& physics)
{
    _texture = TSceneDrawing::CreateRectangleTexture(_width, _height, _color, _borderColor, 2, 0, 0);
    const float width = static_cast<float>(_width);
    const float height = static_cast<float>(_height);
    _body = TBodyFactory::CreateRectangleBody(&physics, width, height, 1.0f);
    // The position stored here can serve Draw for good because a static body is not moved by the
    // simulation.
    _body->SetStatic(1);
    _body->SetPosition(_position);
    _geom = TGeomFactory::CreateRectangleGeom(&physics, _body, width, height, std::nullopt, 0.0f, -1.0f);
    _geom->SetCollisionGroup(_collisionGroup);
    _geom->SetFrictionCoefficient(1.0f);
    _geom->SetRestitutionCoefficient(0.2f);
}

}  // namespace velmoor::demo
