#include "platform/text/visible_text.h"

#include <gtest/gtest.h>

#include <string>

namespace bm {
namespace {

struct VisibleCase {
    const char* name;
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
                      VisibleCase{"noUtf8", "\xff\xc3", "\\xff\\xc3"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bm
