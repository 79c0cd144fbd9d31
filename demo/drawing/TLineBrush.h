#pragma once

#include <memory>

#include "demo/drawing/TColor.h"
#include "engine/math/TObject.h"
#include "engine/math/Vector2.h"
#include "platform/Image.h"

namespace velmoor::demo {

// Draws segments as one generated strip (CreateLineTexture) stretched along the segment and
// turned to its direction. The strip's handle is its top-left corner, so the strip starts at the
// segment's start and lies to the side of the direction turned by +90 degrees (below a
// left-to-right segment). Drawing allocates nothing: it reuses the scratch fields below and only
// changes the drawing layer's rotation and scale, which it leaves at 0 and (1, 1).
class TLineBrush : public TObject {
public:
    float _thickness = 0.0f;
    std::shared_ptr<TColor> _color;  // a private copy of the colour given to Create
    float _layer = 0.0f;             // stored only
    std::shared_ptr<platform::Image> _texture;
    Vector2 _xVector{1.0f, 0.0f};
    Vector2 _origin;
    Vector2 _scale;
    float _rotation = 0.0f;
    Vector2 _difference;
    Vector2 _normalizedDiff;
    float _theta = 0.0f;

    const std::shared_ptr<TColor>& GetColor() const { return _color; }
    // Stores the reference; the texture keeps the colour given to Create.
    void SetColor(std::shared_ptr<TColor> color) { _color = std::move(color); }
    float GetThickness() const { return _thickness; }
    // Stored only; the texture keeps the thickness given to Create.
    void SetThickness(float thickness) { _thickness = thickness; }
    float GetLayer() const { return _layer; }
    void SetLayer(float layer) { _layer = layer; }

    static std::shared_ptr<TLineBrush> Create(float thickness, const std::shared_ptr<TColor>& color);

    void Draw(const Vector2& start, const Vector2& end);
    // The direction of `difference` in degrees, -180..180, into _rotation.
    void CalculateRotation(const Vector2& difference);
    // The stretch along the strip (length / texture width) and 1 across it, into _scale.
    void CalculateScale(const Vector2& difference);

    std::string ToString() const override { return "TLineBrush"; }
};

}  // namespace velmoor::demo
