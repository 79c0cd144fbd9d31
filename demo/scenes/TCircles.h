#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "demo/drawing/TCircleBrush.h"
#include "demo/drawing/TColor.h"
#include "engine/dynamics/CollisionCategories.h"
#include "engine/math/TObject.h"
#include "engine/math/Vector2.h"

namespace velmoor {
class TBody;
class TGeom;
class TPhysicsSimulator;
}  // namespace velmoor

namespace velmoor::demo {

// A row of identical circle bodies (mass 0.5, a 10-edge circle geometry each, restitution 0.7,
// friction 0.2) spaced evenly from a start point to an end point, all drawn with one brush.
// Invariant after Load: body i and geometry i belong together, body 0 on the start point and
// body count - 1 on the end point.
class TCircles : public TObject {
public:
    // The collision settings of every geometry; they must be set before Load, later changes do
    // not reach the geometries.
    void SetCollisionCategories(int32_t categories) { _collisionCategories = categories; }
    int32_t GetCollisionCategories() const { return _collisionCategories; }
    void SetCollidesWith(int32_t categories) { _collidesWith = categories; }
    int32_t GetCollidesWith() const { return _collidesWith; }

    // A row of `count` circles of the radius between the two points, keeping copies of the
    // points and colours. Throws TDemoError "count must be 2 or greater" for a smaller count.
    static std::shared_ptr<TCircles> Create(const Vector2& startPosition, const Vector2& endPosition, int32_t count,
                                            int32_t radius, const TColor& color, const TColor& borderColor);

    // The brush at each geometry's position, one after the other with the same texture, in the
    // drawing layer's current state.
    void Draw();
    // The brush, the bodies (body 0 made, the others its clones) and their geometries (geometry 0
    // made, the others its clones), all in the simulator.
    void Load(TPhysicsSimulator& physics);

    const std::shared_ptr<TCircleBrush>& GetCircleBrush() const { return _circleBrush; }
    const std::vector<std::shared_ptr<TBody>>& GetCircleBodies() const { return _circleBody; }
    const std::vector<std::shared_ptr<TGeom>>& GetCircleGeoms() const { return _circleGeom; }
    int32_t GetRadius() const { return _radius; }
    int32_t GetCount() const { return _count; }
    const TColor& GetColor() const { return *_color; }
    const TColor& GetBorderColor() const { return *_borderColor; }
    Vector2 GetStartPosition() const { return _startPosition; }
    Vector2 GetEndPosition() const { return _endPosition; }

    std::string ToString() const override { return "TCircles"; }

private:
    std::shared_ptr<TCircleBrush> _circleBrush;
    std::vector<std::shared_ptr<TBody>> _circleBody;
    std::vector<std::shared_ptr<TGeom>> _circleGeom;
    int32_t _radius = 100;
    std::shared_ptr<TColor> _color = TColor::White;
    std::shared_ptr<TColor> _borderColor = TColor::White;
    int32_t _count = 2;
    Vector2 _startPosition;
    Vector2 _endPosition;
    int32_t _collisionCategories = CollisionCategories::All;
    int32_t _collidesWith = CollisionCategories::All;
};

}  // namespace velmoor::demo
