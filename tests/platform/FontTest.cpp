/*
 * Checks the built-in bitmap font and the text measurements built on it. The glyph tests read the
 * cells row by row or pixel by pixel and look for blank, duplicate or touching characters, and the
 * last test ties the cell size to Graphics::TextWidth and TextHeight.
 */
#include "platform/Font.h"

#include <array>
#include <string>

#include <gtest/gtest.h>

#include "platform/Graphics.h"

namespace velmoor::platform {
namespace {

// Gathers all rows of a cell into one array, so that two glyphs can be compared with a single ==.
std::array<uint8_t, Font::CellHeight> GlyphOf(int c)
{
    std::array<uint8_t, Font::CellHeight> rows{};
    for (int y = 0; y < Font::CellHeight; ++y) {
        rows[y] = Font::GetGlyphRow(c, y);
    }
    return rows;
}

TEST(FontTest, EveryPrintableCharacterHasItsOwnGlyph)
{
    EXPECT_EQ(GlyphOf(' '), (std::array<uint8_t, Font::CellHeight>{}));
    for (int c = 33; c <= 127; ++c) {
        EXPECT_NE(GlyphOf(c), (std::array<uint8_t, Font::CellHeight>{})) << "character " << c << " has no ink";
        // Stopping below c compares each pair once: 95 characters give 4465 pairs.
        for (int other = 33; other < c; ++other) {
            EXPECT_NE(GlyphOf(c), GlyphOf(other)) << "characters " << c << " and " << other << " look the same";
        }
    }
}

TEST(FontTest, GlyphsLeaveSpaceBetweenCharactersAndLines)
{
    for (int c = Font::FirstCharacter; c <= Font::LastCharacter; ++c) {
        for (int y = 0; y < 2; ++y) {
            EXPECT_EQ(Font::GetGlyphRow(c, y), 0) << "character " << c << " touches the line above";
        }
        if (c != '_') {  // the underscore joins its neighbours on purpose
            for (int y = 0; y < Font::CellHeight; ++y) {
                // Column 7 is the last of the eight in a cell, so keeping it empty leaves a gap
                // before the next character.
                EXPECT_FALSE(Font::IsPixelSet(c, 7, y)) << "character " << c << " touches its right neighbour";
            }
        }
    }
}

TEST(FontTest, OnlyThe96PrintableCharactersHaveGlyphs)
{
    EXPECT_FALSE(Font::HasGlyph(31));
    EXPECT_TRUE(Font::HasGlyph(32));
    EXPECT_TRUE(Font::HasGlyph(127));
    EXPECT_FALSE(Font::HasGlyph(128));
    EXPECT_EQ(Font::GetGlyphRow(128, 5), 0);
    EXPECT_FALSE(Font::IsPixelSet('A', -1, 8));
    EXPECT_FALSE(Font::IsPixelSet('A', 8, 8));
}

TEST(FontTest, TextIsEightPixelsPerCharacterAndSixteenHigh)
{
    // Width is 8 times the length, so the 21 characters of the last case give 168. An empty text
    // has no width but still the height of a line.
    const struct {
        std::string text;
        int width;
    } cases[] = {{"", 0}, {"Close", 40}, {"fps: 100", 64}, {"   1 - Basic Geometry", 168}};
    for (const auto& c : cases) {
        EXPECT_EQ(Graphics::TextWidth(c.text), c.width) << c.text;
        EXPECT_EQ(Graphics::TextHeight(c.text), 16) << c.text;
    }
}

}  // namespace
}  // namespace velmoor::platform
