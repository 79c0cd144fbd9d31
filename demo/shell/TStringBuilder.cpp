/*
 * Lays the stored lines out from the top down, or joins them into one string.
 */
#include "demo/shell/TStringBuilder.h"

#include "demo/drawing/TWindowContext.h"

namespace velmoor::demo {

void TStringBuilder::Draw(float x, float y) const
{
    platform::Graphics& graphics = TWindowContext::GetGraphics();
    for (const std::string& line : _txt) {
        graphics.DrawText(line, x, y);
        y += 20.0f;
    }
}

std::string TStringBuilder::ToString() const
{
    std::string text;
    for (const std::string& line : _txt) {
        text += line;
        // The last line ends in a newline too: "a" and "b" give "a\nb\n".
        text += '\n';
    }
    return text;
}

}  // namespace velmoor::demo
