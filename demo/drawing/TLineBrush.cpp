/*
 * Bakes a colour and a thickness into one small texture when the brush is made, then draws any
 * segment by stretching and turning that texture from the segment's start. Each draw sends the
 * difference of the end points through the rotation and scale steps, which leave their results in
 * the brush's fields for the graphics calls.
 */
#include "demo/drawing/TLineBrush.h"

#include <cmath>

#include "demo/drawing/TDrawingHelper.h"
#include "demo/drawing/TWindowContext.h"
#include "engine/math/MathHelper.h"

namespace velmoor::demo {

std::shared_ptr<TLineBrush> TLineBrush::Create(float thickness, const std::shared_ptr<TColor>& color)
{
    auto brush = std::make_shared<TLineBrush>();
    brush->_thickness = thickness;
    brush->_color = color->Copy();
    // The cast drops the fraction, so a thickness of 2.9 gives 2 coloured rows.
    brush->_texture = TDrawingHelper::CreateLineTexture(static_cast<int>(thickness), brush->_color);
    return brush;
}

void TLineBrush::Draw(const Vector2& start, const Vector2& end)
{
    Vector2::SubtractVectorsRef(end, start, _difference);
    CalculateRotation(_difference);
    CalculateScale(_difference);
    platform::Graphics& graphics = TWindowContext::GetGraphics();
    graphics.SetRotation(_rotation);
    graphics.SetScale(_scale.X, _scale.Y);
    graphics.DrawImage(*_texture, start.X, start.Y);
    graphics.SetRotation(0.0f);
    graphics.SetScale(1.0f, 1.0f);
}

void TLineBrush::CalculateRotation(const Vector2& difference)
{
    if (difference.X == 0.0f && difference.Y == 0.0f) {
        // A segment of no length has no direction; it is drawn with no stretch.
        _normalizedDiff.SetParts(0.0f, 0.0f);
        _theta = 0.0f;
        _rotation = 0.0f;
        return;
    }
    Vector2::NormalizeRef(difference, _normalizedDiff);
    // Rounding can put the dot product of two unit vectors just outside -1..1.
    const float cosine = MathHelper::Clamp(Vector2::Dot(_xVector, _normalizedDiff), -1.0f, 1.0f);
    _theta = MathHelper::ToDegrees(std::acos(cosine));
    // The arc cosine only covers 0..180, so the sign of Y picks the side: (0, -5) has a dot
    // product of 0, gives 90 and becomes -90.
    if (difference.Y < 0.0f) {
        _theta = -_theta;
    }
    _rotation = _theta;
}

void TLineBrush::CalculateScale(const Vector2& difference)
{
    // A difference of (30, 40) is 50 long, so a strip 2 pixels wide is stretched 25 times.
    _scale.SetParts(difference.Length() / static_cast<float>(_texture->GetWidth()), 1.0f);
}

}  // namespace velmoor::demo
