#pragma once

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

// A static floor 100 pixels high across the bottom of the window.
class TFloor : public TObject {
public:
    // Keeps the sizes and a copy of the position. Load builds the floor from the window's size.
    static std::shared_ptr<TFloor> Create(float width, float height, const Vector2& position);

    // The texture, the static body at (ScreenWidth / 2, ScreenHeight - 50) and its geometry
    // (restitution 0.2, friction 0.2).
    void Load(TPhysicsSimulator& physics);
    // The texture on the body's position, upright.
    void Draw();

    std::string ToString() const override { return "TFloor"; }

    std::shared_ptr<platform::Image> floorTexture;
    std::shared_ptr<TBody> floorBody;
    std::shared_ptr<TGeom> floorGeom;
    float width = 0.0f;
    float height = 0.0f;
    Vector2 position;
};

}  // namespace velmoor::demo
