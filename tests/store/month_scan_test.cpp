#include <gtest/gtest.h>

#include "message_files.h"
#include "open_store.h"

namespace bm {
namespace {

using test::recordBytes;

struct ScanCase {
    const char* name;
    std::vector<std::string> keys;  // "\xFE" stands for a deleted record
    std::string title;
    std::vector<int> marked;
};

class MonthScanTest : public test::OpenStoreTest, public testing::WithParamInterface<ScanCase> {};

TEST_P(MonthScanTest, MarksTheDaysOfTheShownMonth) {
    const ScanCase& c = GetParam();
    std::string bytes;
    for (const auto& key : c.keys) bytes += key == "\xFE" ? test::deletedRecordBytes() : recordBytes(key, "text");
    start(bytes);
    store.dayMarks.fill(7);
    scanMonth(store, c.title);
    std::array<std::int16_t, 33> expected{};
    for (int day : c.marked) expected[static_cast<std::size_t>(day)] = static_cast<std::int16_t>(day);
    EXPECT_EQ(store.dayMarks, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MonthScanTest,
    testing::Values(
        ScanCase{"emptyFile", {}, "January, 1995", {}},
        ScanCase{"oneAndTwoDigitDays", {"January 5, 1995", "January 12, 1995"}, "January, 1995", {5, 12}},
        ScanCase{"severalForOneDay", {"March 3, 1995", "March 3, 1995", "March 3, 1995"}, "March, 1995", {3}},
        ScanCase{"day31", {"December 31, 1999"}, "December, 1999", {31}},
        ScanCase{"february29", {"February 29, 1996"}, "February, 1996", {29}},
        ScanCase{"anotherYear", {"January 1, 1995"}, "January, 1996", {}},
        ScanCase{"anotherMonth", {"June 1, 1995"}, "July, 1995", {}},
        ScanCase{"deletedMarksNothing", {"\xFE", "May 2, 1995"}, "May, 1995", {2}},
        ScanCase{"caseMatters", {"january 4, 1995"}, "January, 1995", {}},
        ScanCase{"foreignDayAboveRange", {"January 45, 1995", "January 33, 1995", "January 7, 1995"},
                 "January, 1995", {7}},
        ScanCase{"foreignNegativeDay", {"January -3, 1995"}, "January, 1995", {}},
        ScanCase{"day32IsTheLastEntry", {"January 32, 1995"}, "January, 1995", {32}},
        ScanCase{"noBlank", {"January,1995"}, "January, 1995", {}},
        ScanCase{"emptyKey", {""}, "January, 1995", {}},
        ScanCase{"shortKey", {"Jan 5"}, "Jan, an 5", {5}},
        ScanCase{"dayTextStopsAtNonDigit", {"May 4x 1995"}, "May, 1995", {4}},
        // Foreign day texts read as numbers: a decimal point rounds half to even, tabs are skipped.
        ScanCase{"dayTextWithAPoint", {"May .6, 1995", "May .5, 1995", "May 7., 1995"}, "May, 1995", {1, 7}},
        ScanCase{"dayTextAfterATab", {"May \t8, 1995"}, "May, 1995", {8}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MonthScanTest, ReadsEveryRecordAcrossBlocks) {
    std::string bytes = test::sampleFile(500, 0);
    bytes += recordBytes("August 9, 2042", "late");
    start(bytes);
    scanMonth(store, "August, 2042");
    std::array<std::int16_t, 33> expected{};
    expected[9] = 9;
    EXPECT_EQ(store.dayMarks, expected);
}

}  // namespace
}  // namespace bm
