#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmoor::demo {

// The most characters of an input a message quotes.
constexpr std::size_t MaxQuotedCharacters = 80;

// Input (an argument, a line of a script) quoted for a message: between single quotes, at most
// its first MaxQuotedCharacters characters (UTF-8 sequences are kept whole; a longer input is
// cut and says its length), control characters written as \xNN, so that whatever the input
// holds the message stays one short line of text.
std::string QuoteInput(std::string_view text);

}  // namespace velmoor::demo
