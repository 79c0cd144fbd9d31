#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/math/TObject.h"
#include "engine/math/Vector2.h"
#include "platform/Image.h"

namespace velmoor {
class TBody;
class TGeom;
class TPhysicsSimulator;
}  // namespace velmoor

namespace velmoor::demo {

// The frame of walls that keeps bodies inside the window: one static body with four thin
// rectangle geometries (left, right, top, bottom), each drawn with a translucent grey texture
// with a white rim. The walls share collision group 100, so bodies of that group pass through.
class TBorder : public TObject {
public:
    static constexpr int32_t CollisionGroup = 100;
    static constexpr float GridCellSize = 20.0f;

    // A frame of the outer size and wall thickness centred on the position; nothing is made in
    // a simulator until Load.
    static std::shared_ptr<TBorder> Create(int32_t width, int32_t height, int32_t borderWidth, const Vector2& position);
    // The frame most screens use: the window's size, walls a twentieth of its height thick
    // (truncated: 38 pixels for 768), centred on the window (integer halves).
    static std::shared_ptr<TBorder> CreateAroundWindow();

    // Each wall texture centred on its geometry, with the drawing layer's current rotation,
    // colour and alpha.
    void Draw();
    // The textures, the static body and, through LoadBorderGeom, the four walls.
    void Load(TPhysicsSimulator& physicsSimulator);
    void LoadBorderGeom(TPhysicsSimulator& physicsSimulator);

    const std::shared_ptr<TBody>& GetBody() const { return _body; }
    const std::array<std::shared_ptr<TGeom>, 4>& GetGeoms() const { return _geom; }
    const std::array<std::shared_ptr<platform::Image>, 4>& GetTextures() const { return _texture; }

    std::string ToString() const override { return "TBorder"; }

    std::array<std::shared_ptr<platform::Image>, 4> _texture;  // index as in _geom
    std::shared_ptr<TBody> _body;
    std::array<std::shared_ptr<TGeom>, 4> _geom;  // 0 left, 1 right, 2 top, 3 bottom
    int32_t _width = 0;
    int32_t _height = 0;
    int32_t _borderWidth = 0;
    Vector2 _position;
};

}  // namespace velmoor::demo
