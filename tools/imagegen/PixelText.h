#pragma once

#include <string>

namespace velmoor::imagegen {

// A line of text in the platform's bitmap font, blown up so that every font pixel becomes a
// `scale` x `scale` block, as an exact signed distance field (negative inside the ink). Offsets of
// the field give outlines and glows that round the blocky strokes' outer corners.
class PixelText {
public:
    PixelText(std::string text, float left, float top, float scale);

    float Distance(float px, float py) const;
    float GetWidth() const;
    float GetLeft() const { return _left; }
    float GetTop() const { return _top; }
    float GetScale() const { return _scale; }

private:
    bool Ink(int column, int row) const;  // font pixel of the whole line, in font pixels

    std::string _text;
    float _left;
    float _top;
    float _scale;
};

}  // namespace velmoor::imagegen
