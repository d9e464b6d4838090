/*
 * Runs visibleText over a table of inputs and compares the whole result with the expected text.
 * Printable text, ASCII or not, has to come back unchanged, while control characters, bytes that
 * form no UTF-8 and bidirectional formatting characters come back written out as backslash
 * escapes.
 */
#include "platform/text/visible_text.h"

#include <gtest/gtest.h>

#include <string>

namespace bm {
namespace {

struct VisibleCase {
    const char* name;
    // A std::string, so an input can hold a NUL: std::string("a\0b\x7f", 4) keeps four bytes,
    // where the bare literal would end after "a".
    std::string in;
    std::string out;
};

class VisibleText : public ::testing::TestWithParam<VisibleCase> {};

TEST_P(VisibleText, WritesOutControlsAndBrokenBytesOnly) { EXPECT_EQ(visibleText(GetParam().in), GetParam().out); }

INSTANTIATE_TEST_SUITE_P(
    Text, VisibleText,
    ::testing::Values(VisibleCase{"plain", "Dentist at nine", "Dentist at nine"},
                      VisibleCase{"lettersBeyondAscii", "Caf\u00e9 \u2603", "Caf\u00e9 \u2603"},
                      VisibleCase{"escapeAndBell", "\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},
                      VisibleCase{"clearScreen", "\x1b[2J", "\\x1b[2J"},
                      VisibleCase{"lineBreaksAndTab", "a\r\nb\tc", "a\\x0d\\x0ab\\x09c"},
                      VisibleCase{"nulAndDelete", std::string("a\0b\x7f", 4), "a\\x00b\\x7f"},
                      VisibleCase{"c1Control", "\u009b31m", "\\x9b31m"},
                      VisibleCase{"noUtf8", "\xff\xc3", "\\xff\\xc3"},
                      // Bidirectional formatting reorders what follows it on the line.
                      VisibleCase{"rightToLeftOverride", "invoice\u202Efdp.exe", "invoice\\u202efdp.exe"},
                      VisibleCase{"embeddingsAndPop", "\u202A\u202B\u202C\u202D", "\\u202a\\u202b\\u202c\\u202d"},
                      VisibleCase{"isolates", "\u2066\u2067\u2068\u2069", "\\u2066\\u2067\\u2068\\u2069"},
                      VisibleCase{"marks", "\u200E\u200F\u061C", "\\u200e\\u200f\\u061c"},
                      VisibleCase{"neighboursStay", "\u200D\u2065\u2070\u202Fx", "\u200D\u2065\u2070\u202Fx"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bm
