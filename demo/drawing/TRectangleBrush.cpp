/*
 * Generates a bordered rectangle once, in Create, so that each later draw is a single image call
 * with nothing to compute.
 */
#include "demo/drawing/TRectangleBrush.h"

#include "demo/drawing/TDrawingHelper.h"
#include "demo/drawing/TWindowContext.h"

namespace velmoor::demo {

std::shared_ptr<TRectangleBrush> TRectangleBrush::Create(int32_t width, int32_t height, std::shared_ptr<TColor> color,
                                                         std::shared_ptr<TColor> borderColor)
{
    auto brush = std::make_shared<TRectangleBrush>();
    brush->_color = std::move(color);
    brush->_borderColor = std::move(borderColor);
    brush->_width = width;
    brush->_height = height;
    brush->_texture =
        TDrawingHelper::CreateRectangleTexture(width, height, brush->_color, brush->_borderColor, 1, 1, 1);
    // The generator leaves the handle at the top-left corner; without this step the position given
    // to Draw would be that corner instead of the centre.
    brush->_texture->MidHandle();
    return brush;
}

void TRectangleBrush::Draw(const Vector2& position)
{
    TWindowContext::GetGraphics().DrawImage(*_texture, position.X, position.Y);
}

}  // namespace velmoor::demo
