#pragma once

#include <cstdint>
#include <memory>

#include "demo/drawing/TColor.h"
#include "engine/math/TObject.h"
#include "engine/math/Vector2.h"
#include "platform/Image.h"

namespace velmoor {
class TBody;
class TGeom;
class TPhysicsSimulator;
}  // namespace velmoor

namespace velmoor::demo {

// A static textured rectangle: the pillars and the floor slab of the springs demo.
class TRectanglePlatform : public TObject {
public:
    // Keeps the sizes, the group, a copy of the centre and copies of the two colours; nothing is
    // made in a simulator until Load.
    static std::shared_ptr<TRectanglePlatform> Create(int32_t width, int32_t height, const Vector2& position,
                                                      const std::shared_ptr<TColor>& color,
                                                      const std::shared_ptr<TColor>& borderColor,
                                                      int32_t collisionGroup);

    // The texture at the centre; the body never moves.
    void Draw();
    // The texture (a 2-pixel border without fades), the static body at the centre and its
    // geometry (the collision group, friction 1, restitution 0.2).
    void Load(TPhysicsSimulator& physics);

    std::string ToString() const override { return "TRectanglePlatform"; }

    std::shared_ptr<platform::Image> _texture;
    std::shared_ptr<TBody> _body;
    std::shared_ptr<TGeom> _geom;
    int32_t _width = 0;
    int32_t _height = 0;
    Vector2 _position;
    std::shared_ptr<TColor> _color;
    std::shared_ptr<TColor> _borderColor;
    int32_t _collisionGroup = 0;
};

}  // namespace velmoor::demo
