/*
 * Builds the quoted text in one pass over the bytes, telling characters apart by their UTF-8 lead
 * bytes; where the loop stopped shows whether the input was cut.
 */
#include "demo/app/QuotedInput.h"

#include <cstdio>

namespace velmoor::demo {

std::string QuoteInput(std::string_view text)
{
    std::string quoted = "'";
    std::size_t characters = 0;
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        const bool continuation = (byte & 0xC0) == 0x80;
        // Tested only at the start of a character, so the 80th keeps all its continuation bytes.
        if (!continuation && characters == MaxQuotedCharacters) {
            break;
        }
        if (!continuation) {
            ++characters;
        }
        if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            quoted += escaped;
        } else {
            quoted += static_cast<char>(byte);
        }
    }
    quoted += "'";
    if (i < text.size()) {
        quoted += "... (" + std::to_string(text.size()) + " bytes)";
    }
    return quoted;
}

}  // namespace velmoor::demo
