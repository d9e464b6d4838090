// The console's number forms, the reading of typed numbers, and upper-casing.

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>

#include "platform/console/console.h"

namespace bm {
namespace {

// Shared by both number suites. `value` is a `long` so that `LONG_MIN` fits.
struct NumberTextCase {
    long value;
    const char* text;
};

class NumberText : public ::testing::TestWithParam<NumberTextCase> {};

TEST_P(NumberText, HasASignPositionAndNoTrailingBlank) {
    EXPECT_EQ(numberText(GetParam().value), GetParam().text);
}

// A number that is not negative has a blank where the minus would stand. `LONG_MIN` has no
// positive counterpart in a `long`, so code that negates the value before taking its digits would
// overflow on it; the expected text is that of a 64-bit `long`.
INSTANTIATE_TEST_SUITE_P(Console, NumberText,
                         ::testing::Values(NumberTextCase{0, " 0"}, NumberTextCase{5, " 5"}, NumberTextCase{-5, "-5"},
                                           NumberTextCase{1995, " 1995"}, NumberTextCase{-32768, "-32768"},
                                           NumberTextCase{LONG_MIN, "-9223372036854775808"}));

class TwoColumnNumber : public ::testing::TestWithParam<NumberTextCase> {};

TEST_P(TwoColumnNumber, IsRightAlignedInTwoColumnsThenThreeBlanks) {
    // The cast loses nothing, as the values listed for this suite are small enough for an `int`.
    EXPECT_EQ(twoColumnNumber(static_cast<int>(GetParam().value)), GetParam().text);
}

// The sign counts towards the two columns: -5 just fills them, while -12 needs three and so gets
// the "%". The three blanks follow in either case.
INSTANTIATE_TEST_SUITE_P(Console, TwoColumnNumber,
                         ::testing::Values(NumberTextCase{1, " 1   "}, NumberTextCase{9, " 9   "},
                                           NumberTextCase{12, "12   "}, NumberTextCase{31, "31   "},
                                           NumberTextCase{0, " 0   "}, NumberTextCase{-5, "-5   "},
                                           // too wide for the field: written whole behind a "%"
                                           NumberTextCase{123, "%123   "}, NumberTextCase{-12, "%-12   "}));

struct TextToNumberCase {
    const char* text;
    double value;
};

class TextToNumber : public ::testing::TestWithParam<TextToNumberCase> {};

TEST_P(TextToNumber, ReadsSignDigitsAndFraction) {
    EXPECT_DOUBLE_EQ(textToNumber(GetParam().text), GetParam().value) << '"' << GetParam().text << '"';
}

// Blanks, tabs and line breaks are skipped even between digits, so "19 95" is 1995. Reading stops
// at the first character that cannot continue the number, keeping what came before: "12.5.3" gives
// 12.5 and "1e5" gives 1, as exponents are not read. Without a digit the result is 0, as in "++3",
// where the second sign ends the reading.
INSTANTIATE_TEST_SUITE_P(
    Console, TextToNumber,
    ::testing::Values(TextToNumberCase{"1995", 1995}, TextToNumberCase{"1995x", 1995},
                      TextToNumberCase{"19 95", 1995}, TextToNumberCase{" \t1995", 1995},
                      TextToNumberCase{"1\r\n9\t9 5", 1995}, TextToNumberCase{"abc", 0}, TextToNumberCase{"", 0},
                      TextToNumberCase{"   ", 0}, TextToNumberCase{"-12.5", -12.5}, TextToNumberCase{"+7", 7},
                      TextToNumberCase{"- 3", -3}, TextToNumberCase{"12.5.3", 12.5}, TextToNumberCase{".5", 0.5},
                      TextToNumberCase{"-.25", -0.25}, TextToNumberCase{"7.", 7}, TextToNumberCase{".", 0},
                      TextToNumberCase{"-", 0}, TextToNumberCase{"++3", 0}, TextToNumberCase{"3-4", 3},
                      TextToNumberCase{"1e5", 1}, TextToNumberCase{"1898.6", 1898.6},
                      TextToNumberCase{"0012", 12}, TextToNumberCase{"1995,5", 1995},
                      TextToNumberCase{"99999999", 99999999}));

// The texts stand for 10^400, its negative and 10^-401. A double ends near 1.8 x 10^308 and its
// smallest positive value is about 4.9 x 10^-324, so they must become the infinities and zero
// without an error.
TEST(TextToNumberLimits, AHugeNumberIsInfiniteAndATinyOneIsZero) {
    EXPECT_EQ(textToNumber("1" + std::string(400, '0')), std::numeric_limits<double>::infinity());
    EXPECT_EQ(textToNumber("-1" + std::string(400, '0')), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(textToNumber("0." + std::string(400, '0') + "1"), 0.0);
}

TEST(UpperCase, ChangesOnlyTheLettersAToZ) {
    EXPECT_EQ(upperCase("n"), "N");
    // The backquote and "{" are the neighbours of a and z, and "@" comes just before A, so a range
    // check that is off by one shows here.
    EXPECT_EQ(upperCase("abc XYZ 09 {}`@"), "ABC XYZ 09 {}`@");
    // Built from a character list because a plain string literal would end at the zero byte. That
    // byte and 0x82 must pass through unchanged.
    EXPECT_EQ(upperCase(std::string{'\0', '\x82', 'y'}), (std::string{'\0', '\x82', 'Y'}));
}

}  // namespace
}  // namespace bm
