// Input quoted in messages: short, on one line, whatever the input holds.
#include "demo/app/QuotedInput.h"

#include <gtest/gtest.h>

namespace velmoor::demo::test {
namespace {

TEST(QuotedInputTest, QuotesAtMostTheFirstEightyCharactersOnOneLine)
{
    const std::string eighty(80, 'a');
    const std::string accents = std::string(79, 'a') + "\xC3\xA9\xC3\xA9";  // 81 characters, 83 bytes
    // The limit counts characters but the suffix counts bytes: the accented text keeps 79 letters
    // and one whole two-byte character, 81 bytes, and reports 83. Exactly eighty characters get no
    // suffix.
    const struct {
        const char* name;
        std::string text;
        std::string quoted;
    } cases[] = {
        {"empty", "", "''"},
        {"short", "3:jump", "'3:jump'"},
        {"eighty characters", eighty, "'" + eighty + "'"},
        {"eighty-one", eighty + "b", "'" + eighty + "'... (81 bytes)"},
        {"a megabyte", std::string(1 << 20, 'x'), "'" + std::string(80, 'x') + "'... (1048576 bytes)"},
        {"a two-byte character is not cut", accents, "'" + std::string(79, 'a') + "\xC3\xA9'... (83 bytes)"},
        {"control characters", "a\x1b[2Jb\tc\nd\x7f", "'a\\x1B[2Jb\\x09c\\x0Ad\\x7F'"},
    };
    // Control characters, 0x7F included, come out as \x and two uppercase hex digits, so a newline
    // in the input cannot break the message's line.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QuoteInput(c.text), c.quoted);
    }
}

}  // namespace
}  // namespace velmoor::demo::test
