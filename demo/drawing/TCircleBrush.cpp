/*
 * Renders a bordered disc into a texture once, at creation, so a later draw is a single image
 * call.
 */
#include "demo/drawing/TCircleBrush.h"

#include "demo/drawing/TDrawingHelper.h"
#include "demo/drawing/TWindowContext.h"

namespace velmoor::demo {

std::shared_ptr<TCircleBrush> TCircleBrush::Create(float radius, std::shared_ptr<TColor> color,
                                                   std::shared_ptr<TColor> borderColor)
{
    auto brush = std::make_shared<TCircleBrush>();
    brush->_color = std::move(color);
    brush->_borderColor = std::move(borderColor);
    brush->_radius = radius;
    // The fraction is dropped only for the texture: radius 3.7 gives a disc of radius 3, while
    // _radius keeps 3.7.
    brush->_texture =
        TDrawingHelper::CreateCircleTexture(static_cast<int>(radius), brush->_color, brush->_borderColor, 1, 1, 1);
    brush->_texture->MidHandle();
    return brush;
}

void TCircleBrush::Draw(const Vector2& position) { TWindowContext::GetGraphics().DrawImage(*_texture, position.X, position.Y); }

}  // namespace velmoor::demo
