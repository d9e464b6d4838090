// How list shows a stored text: every kind of line break as one line break with the further
// lines at the text's column (or plain, with --null), CP437 glyphs as UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "commands/command_harness.h"
#include "store/message_files.h"

namespace bm::test {
namespace {

// One record and what both forms of the command print for its text. The expected strings leave out
// the date and the closing byte, which the test body adds.
struct ShownCase {
    std::string name;
    std::string stored;  // the record's text, CP437
    std::string listed;  // `list` prints
    std::string null;    // `list --null` prints
};

std::ostream& operator<<(std::ostream& os, const ShownCase& c) { return os << c.name; }

class ListedText : public ::testing::TestWithParam<ShownCase> {};

// Each case writes a file of one record and lists it twice, so the same stored bytes are checked
// in both forms.
TEST_P(ListedText, ShowsAsTheUserReadsIt) {
    const ShownCase& c = GetParam();
    CommandHarness harness;
    harness.writeFile(recordBytes("March 5, 2027", c.stored));
    const Outcome listed = harness.run({"list"});
    EXPECT_EQ(listed.status, 0);
    EXPECT_EQ(listed.out, "2027-03-05  " + c.listed + "\n");
    const Outcome null = harness.run({"list", "--null"});
    // The closing NUL is built with a count because "\0" as a literal would be read as an empty
    // string and append nothing.
    EXPECT_EQ(null.out, "2027-03-05  " + c.null + std::string(1, '\0'));
}

// Twelve blanks: ten characters of date and two blanks stand before the text on the first line.
const std::string kColumn = "\n            ";

// A CR LF pair is one break, but LF CR is two, so "\r\n\r\n\n\r" gives four. Some literals are
// split after \x7F or \x01 because a hex escape takes in every hex digit that follows: "\x7Fabc"
// would be a single escape.
INSTANTIATE_TEST_SUITE_P(
    Texts, ListedText,
    ::testing::Values(ShownCase{"oneLine", "Dentist", "Dentist", "Dentist"},
                      ShownCase{"eachKindOfLineBreak", "a\r\nb\rc\nd", "a" + kColumn + "b" + kColumn + "c" + kColumn + "d",
                                "a\nb\nc\nd"},
                      ShownCase{"lineBreaksInARow", "a\r\n\r\n\n\rb", "a" + kColumn + kColumn + kColumn + kColumn + "b",
                                "a\n\n\n\nb"},
                      ShownCase{"aLineBreakFirstAndLast", "\r\na\r", kColumn + "a" + kColumn, "\na\n"},
                      ShownCase{"glyphsBetweenAsciiRuns", "caf\x82 \xAB cup\x7F\x01\tend",
                                "caf\u00e9 \u00bd cup\u2302\u263a\tend", "caf\u00e9 \u00bd cup\u2302\u263a\tend"},
                      ShownCase{"controlsAndGlyphsAfterLongAsciiRuns", "abcdefg\x7F" "abcdefgh\x01" "abcdefghi\t" "abcdefghijklmno\x80",
                                "abcdefg\u2302abcdefgh\u263aabcdefghi\tabcdefghijklmno\u00c7",
                                "abcdefg\u2302abcdefgh\u263aabcdefghi\tabcdefghijklmno\u00c7"},
                      ShownCase{"lineBreaksAfterLongAsciiRuns", "abcdefghijklmnop\r\nabcdefghijklmnopq\nabcdefgh\rend",
                                "abcdefghijklmnop" + kColumn + "abcdefghijklmnopq" + kColumn + "abcdefgh" + kColumn + "end",
                                "abcdefghijklmnop\nabcdefghijklmnopq\nabcdefgh\nend"},
                      ShownCase{"glyphsOnly", "\xC9\xCD\xBB", "\u2554\u2550\u2557", "\u2554\u2550\u2557"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace bm::test
