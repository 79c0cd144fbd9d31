#include "tools/imagegen/PixelText.h"

#include <algorithm>
#include <cmath>

#include "platform/Font.h"
#include "tools/imagegen/Shapes.h"

namespace velmoor::imagegen {

using velmoor::platform::Font;

PixelText::PixelText(std::string text, float left, float top, float scale)
    : _text(std::move(text)), _left(left), _top(top), _scale(scale)
{
}

float PixelText::GetWidth() const { return static_cast<float>(Font::TextWidth(_text)) * _scale; }

bool PixelText::Ink(int column, int row) const
{
    if (column < 0 || row < 0 || row >= Font::CellHeight) {
        return false;
    }
    const size_t index = static_cast<size_t>(column / Font::Advance);
    if (index >= _text.size()) {
        return false;
    }
    return Font::IsPixelSet(static_cast<unsigned char>(_text[index]), column % Font::Advance, row);
}

float PixelText::Distance(float px, float py) const
{
    // Outside the ink: the distance to the nearest ink block. Inside: minus the distance to the
    // nearest paper block. Both are exact distances to a union of squares. Only blocks within the
    // reach are looked at; beyond it the answer is just "far".
    constexpr int kReach = 4;
    const float fx = (px - _left) / _scale;
    const float fy = (py - _top) / _scale;
    const int cx = static_cast<int>(std::floor(fx));
    const int cy = static_cast<int>(std::floor(fy));
    const bool inside = Ink(cx, cy);
    const float half = _scale / 2.0f;
    float best = static_cast<float>(kReach) * _scale;
    for (int row = cy - kReach; row <= cy + kReach; ++row) {
        for (int column = cx - kReach; column <= cx + kReach; ++column) {
            if (Ink(column, row) == inside) {
                continue;
            }
            const float bx = _left + (static_cast<float>(column) + 0.5f) * _scale;
            const float by = _top + (static_cast<float>(row) + 0.5f) * _scale;
            best = std::min(best, RoundBox(px, py, bx, by, half, half, 0.0f, 0.0f));
        }
    }
    return inside ? -best : best;
}

}  // namespace velmoor::imagegen
