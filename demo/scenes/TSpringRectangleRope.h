#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/TObject.h"
#include "engine/math/Vector2.h"
#include "platform/Image.h"

namespace velmoor {
class TBody;
class TGeom;
class TLinearSpring;
class TPhysicsSimulator;
}  // namespace velmoor

namespace velmoor::demo {

// A hanging chain of equal squares, top first, one below the other, each joined to the next by a
// linear spring between their centres. The spacing at creation is the springs' rest length.
class TSpringRectangleRope : public TObject {
public:
    // The top link (null before Load); setting it replaces the top link in the chain.
    std::shared_ptr<TBody> GetFirstBody() const;
    void SetFirstBody(std::shared_ptr<TBody> body);
    // The centre of the top link.
    Vector2 GetPosition() const { return _position; }
    void SetPosition(const Vector2& position) { _position = position; }
    int32_t GetRectangleCount() const { return _rectangleCount; }
    void SetRectangleCount(int32_t count) { _rectangleCount = count; }
    int32_t GetRectangleWidth() const { return _rectangleWidth; }
    void SetRectangleWidth(int32_t width) { _rectangleWidth = width; }
    void SetRectangleHeight(int32_t height) { _rectangleHeight = height; }
    int32_t GetRectangleHeight() const { return _rectangleHeight; }
    float GetRectangleMass() const { return _rectangleMass; }
    void SetRectangleMass(float mass) { _rectangleMass = mass; }
    void SetSpringLength(float length) { _springLength = length; }
    float GetSpringLength() const { return _springLength; }
    float GetSpringConstant() const { return _springConstant; }
    void SetSpringConstant(float springConstant) { _springConstant = springConstant; }
    float GetDampningConstant() const { return _dampningConstant; }
    void SetDampningConstant(float dampningConstant) { _dampningConstant = dampningConstant; }
    int32_t GetCollisionGroup() const { return _collisionGroup; }
    void SetCollisionGroup(int32_t group) { _collisionGroup = group; }

    // Every link on its geometry; the origin and rotation are reset after.
    void Draw();
    // The shared texture, the links from the position downwards (the top one made, the others
    // its clones), their geometries (the top one's collision group, copied by the clones) and
    // the springs between neighbours.
    void Load(TPhysicsSimulator& physics);

    std::string ToString() const override { return "TSpringRectangleRope"; }

    std::shared_ptr<platform::Image> _rectTexture;
    std::vector<std::shared_ptr<TBody>> _rectBody;
    std::vector<std::shared_ptr<TGeom>> _rectGeom;
    std::vector<std::shared_ptr<TLinearSpring>> _linearSpring;  // i joins link i to link i + 1
    int32_t _rectangleWidth = 20;
    int32_t _rectangleHeight = 20;
    float _rectangleMass = 1.0f;
    Vector2 _position;
    int32_t _rectangleCount = 20;
    float _springLength = 25.0f;
    float _springConstant = 1.0f;
    float _dampningConstant = 1.0f;
    int32_t _collisionGroup = 0;
};

}  // namespace velmoor::demo
