/*
 * Turns a size, a wall thickness and a centre into four walls in a simulator, and draws them.
 * Create and CreateAroundWindow only store numbers. Load then makes the textures and the body and
 * ends with LoadBorderGeom, which attaches the geometries to that body and so needs it to exist.
 * Draw relies on both arrays using the same index for the same wall.
 */
#include "demo/shell/TBorder.h"

#include "demo/drawing/TColor.h"
#include "demo/drawing/TDrawingHelper.h"
#include "demo/drawing/TWindowContext.h"
#include "engine/dynamics/TBodyFactory.h"
#include "engine/dynamics/TGeomFactory.h"
#include "engine/simulator/TPhysicsSimulator.h"

namespace velmoor::demo {

std::shared_ptr<TBorder> TBorder::Create(int32_t width, int32_t height, int32_t borderWidth, const Vector2& position)
{
    auto border = std::make_shared<TBorder>();
    border->_width = width;
    border->_height = height;
    border->_borderWidth = borderWidth;
    border->_position = position;
    return border;
}

std::shared_ptr<TBorder> TBorder::CreateAroundWindow()
{
    const int32_t width = TWindowContext::ScreenWidth;
    const int32_t height = TWindowContext::ScreenHeight;
    return Create(width, height, static_cast<int32_t>(static_cast<float>(height) * 0.05f),
                  Vector2(static_cast<float>(width / 2), static_cast<float>(height / 2)));
}

void TBorder::Draw()
{
    platform::Graphics& graphics = TWindowContext::GetGraphics();
    // Before Load both arrays hold null pointers, so the frame draws nothing rather than failing.
    for (size_t i = 0; i < _geom.size(); ++i) {
        if (_geom[i] && _texture[i]) {
            const Vector2 position = _geom[i]->GetPosition();
            graphics.DrawImage(*_texture[i], position.X, position.Y);
        }
    }
}

void TBorder::Load(TPhysicsSimulator& physicsSimulator)
{
    const std::shared_ptr<TColor> wallColor = TColor::Create(150, 200, 200, 200);
    for (size_t i = 0; i < _texture.size(); ++i) {
        // Slots 0 and 1 are the upright walls, the other two the lying ones. For a 1024 by 768
        // frame with walls of 38 the textures are 38 by 768 and 1024 by 38.
        const bool vertical = i < 2;
        _texture[i] = TDrawingHelper::CreateRectangleTexture(vertical ? _borderWidth : _width,
                                                             vertical ? _height : _borderWidth, wallColor->Copy(),
                                                             TColor::White, 2, 1, 1);
        _texture[i]->MidHandle();
    }
    _body = TBodyFactory::CreateRectangleBody(&physicsSimulator, static_cast<float>(_width),
                                              static_cast<float>(_height), 1.0f);
    _body->SetStatic(1);
    _body->SetPosition(_position);
    LoadBorderGeom(physicsSimulator);
}

void TBorder::LoadBorderGeom(TPhysicsSimulator& physicsSimulator)
{
    // Each wall's centre is pulled inwards by half its thickness, so its outer face lies on the
    // edge of the frame. With a width of 1024 and walls of 38 the left offset is -(512 - 19) =
    // -493, and the wall spans -512 to -474 from the body's centre. The upright walls have the
    // full height and the lying ones the full width, so they overlap in the corners and leave no
    // gap.
    const float hw = static_cast<float>(_width) * 0.5f;
    const float hh = static_cast<float>(_height) * 0.5f;
    const float hb = static_cast<float>(_borderWidth) * 0.5f;
    const float width = static_cast<float>(_width);
    const float height = static_cast<float>(_height);
    const float thickness = static_cast<float>(_borderWidth);

    _geom[0] = TGeomFactory::CreateRectangleGeom(&physicsSimulator, _body, thickness, height,
                                                 Vector2(-(hw - hb), 0.0f), 0.0f, -1.0f);
    // These settings come before the CloneGeom call, because _geom[0] is its source and nothing
    // here sets them on _geom[1] afterwards.
    _geom[0]->SetRestitutionCoefficient(0.2f);
    _geom[0]->SetFrictionCoefficient(0.5f);
    _geom[0]->SetCollisionGroup(CollisionGroup);
    _geom[0]->SetCollisionGridCellSize(GridCellSize);
    _geom[1] = TGeomFactory::CloneGeom(&physicsSimulator, _body, *_geom[0], Vector2(hw - hb, 0.0f), 0.0f);

    _geom[2] = TGeomFactory::CreateRectangleGeom(&physicsSimulator, _body, width, thickness,
                                                 Vector2(0.0f, -(hh - hb)), 0.0f, -1.0f);
    _geom[2]->SetRestitutionCoefficient(0.2f);
    _geom[2]->SetFrictionCoefficient(0.2f);
    _geom[2]->SetCollisionGroup(CollisionGroup);
    _geom[2]->SetCollisionGridCellSize(GridCellSize);
    _geom[3] = TGeomFactory::CloneGeom(&physicsSimulator, _body, *_geom[2], Vector2(0.0f, hh - hb), 0.0f);
}

}  // namespace velmoor::demo
