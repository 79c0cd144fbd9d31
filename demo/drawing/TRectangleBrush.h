#pragma once

#include <cstdint>
#include <memory>

#include "demo/drawing/TColor.h"
#include "engine/math/TObject.h"
#include "engine/math/Vector2.h"
#include "platform/Image.h"

namespace velmoor::demo {

// A generated rectangle (border widths 1, 1, 1), mid-handled, drawn centred on a point with the
// drawing layer's current state.
class TRectangleBrush : public TObject {
public:
    std::shared_ptr<TColor> _borderColor;
    std::shared_ptr<TColor> _color;  // the fill
    float _layer = 0.0f;             // stored only
    int32_t _width = 0;
    int32_t _height = 0;
    std::shared_ptr<platform::Image> _texture;

    const std::shared_ptr<TColor>& GetColor() const { return _color; }
    // Stores the reference; the texture keeps the colours given to Create.
    void SetColor(std::shared_ptr<TColor> color) { _color = std::move(color); }
    float GetLayer() const { return _layer; }
    void SetLayer(float layer) { _layer = layer; }
    const std::shared_ptr<TColor>& GetBorderColor() const { return _borderColor; }
    // Stores a copy; the texture keeps the colours given to Create.
    void SetBorderColor(const std::shared_ptr<TColor>& color) { _borderColor = color->Copy(); }
    int32_t GetWidth() const { return _width; }
    int32_t GetHeight() const { return _height; }
    // Stored only; the texture keeps the size given to Create.
    void SetWidth(int32_t width) { _width = width; }
    void SetHeight(int32_t height) { _height = height; }

    // Keeps references to the two colours.
    static std::shared_ptr<TRectangleBrush> Create(int32_t width, int32_t height, std::shared_ptr<TColor> color,
                                                   std::shared_ptr<TColor> borderColor);

    void Draw(const Vector2& position);

    std::string ToString() const override { return "TRectangleBrush"; }
};

}  // namespace velmoor::demo
