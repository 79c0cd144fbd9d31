#pragma once

#include <cstdint>
#include <memory>

#include "engine/math/TObject.h"
#include "engine/math/Vector2.h"
#include "platform/Image.h"

namespace velmoor {
class TBody;
class TGeom;
class TFixedAngleSpring;
class TFixedRevoluteJoint;
class TPhysicsSimulator;
}  // namespace velmoor

namespace velmoor::demo {

// A bar hinged to the world at the middle of one of its sides, with a hub disc on the hinge, and
// held at its starting angle by a fixed angle spring.
class TAngularSpringLever : public TObject {
public:
    // Which side of the bar is hinged (the middle of that side).
    static constexpr int32_t LeftEnd = 0;
    static constexpr int32_t TopEdge = 1;
    static constexpr int32_t RightEnd = 2;
    static constexpr int32_t BottomEdge = 3;

    // The hinge's world position.
    void SetPosition(const Vector2& position) { _position = position; }
    Vector2 GetPosition() const { return _position; }
    void SetAttachPoint(int32_t attachPoint) { _attachPoint = attachPoint; }
    int32_t GetAttachPoint() const { return _attachPoint; }
    int32_t GetRectangleWidth() const { return _rectangleWidth; }
    void SetRectangleWidth(int32_t width) { _rectangleWidth = width; }
    int32_t GetRectangleHeight() const { return _rectangleHeight; }
    void SetRectangleHeight(int32_t height) { _rectangleHeight = height; }
    float GetSpringConstant() const { return _springConstant; }
    void SetSpringConstant(int32_t springConstant) { _springConstant = static_cast<float>(springConstant); }
    float GetDampningConstant() const { return _dampningConstant; }
    void SetDampningConstant(int32_t dampningConstant) { _dampningConstant = static_cast<float>(dampningConstant); }
    int32_t GetCollisionGroup() const { return _collisionGroup; }
    void SetCollisionGroup(int32_t group) { _collisionGroup = group; }
    const std::shared_ptr<TBody>& GetBody() const { return _angleSpringLeverBody; }

    // The hinged side's middle in the bar's own frame (integer halves of the bar's size).
    Vector2 GetHingeOffset() const;

    // The bar, then the hub, each on its geometry; the origin and rotation are reset after.
    void Draw();
    // The textures, the body (the inertia of the bar) placed so that the hinged side's middle
    // lies on the position, the bar and hub geometries, the fixed revolute joint on the position
    // and the fixed angle spring holding the starting rotation.
    void Load(TPhysicsSimulator& physics);

    std::string ToString() const override { return "TAngularSpringLever"; }

    std::shared_ptr<platform::Image> _rectTexture;
    std::shared_ptr<platform::Image> _circleTexture;
    int32_t _attachPoint = LeftEnd;
    int32_t _rectangleWidth = 100;
    int32_t _rectangleHeight = 20;
    Vector2 _position;
    float _springConstant = 1.0f;
    float _dampningConstant = 1.0f;
    std::shared_ptr<TBody> _angleSpringLeverBody;
    std::shared_ptr<TGeom> _circleGeom;
    std::shared_ptr<TGeom> _rectGeom;
    std::shared_ptr<TFixedRevoluteJoint> _revoluteJoint;
    std::shared_ptr<TFixedAngleSpring> _fixedAngleSpring;
    int32_t _collisionGroup = 0;
};

}  // namespace velmoor::demo
