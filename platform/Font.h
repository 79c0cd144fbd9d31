#pragma once

#include <cstdint>
#include <string_view>

namespace velmoor::platform {

// The built-in fixed-width bitmap font: the 96 characters 32..127, each in a cell of 8 by 16
// pixels with an advance of 8. Letters stand on row 12; descenders reach row 15; most glyphs keep
// the rightmost column empty so that neighbouring characters never touch.
class Font {
public:
    static constexpr int CellWidth = 8;
    static constexpr int CellHeight = 16;
    static constexpr int Advance = 8;
    static constexpr int FirstCharacter = 32;
    static constexpr int LastCharacter = 127;
    static constexpr int CharacterCount = LastCharacter - FirstCharacter + 1;

    static bool HasGlyph(int character)
    {
        return character >= FirstCharacter && character <= LastCharacter;
    }
    // One row of a glyph, bit 7 being the leftmost column; 0 for characters without a glyph.
    static uint8_t GetGlyphRow(int character, int row);
    static bool IsPixelSet(int character, int x, int y);

    // Every character advances by 8 pixels; a text is one cell high.
    static int TextWidth(std::string_view text) { return static_cast<int>(text.size()) * Advance; }
    static int TextHeight(std::string_view) { return CellHeight; }
};

}  // namespace velmoor::platform
