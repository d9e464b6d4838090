/*
 * Checks the two ways of reading a whole month in one pass: scanMonth, which marks the days that
 * have a message, and monthTexts, which collects their texts. Each test writes a file of chosen
 * keys, starts the store on it and compares the complete array, so a stray entry fails as surely
 * as a missing one. The scan reads the day as a number out of the key and tolerates odd spellings,
 * whereas the texts are held against what findMessage returns for the exact key.
 */
#include <gtest/gtest.h>

#include "message_files.h"
#include "open_store.h"

namespace bm {
namespace {

using test::recordBytes;

struct ScanCase {
    const char* name;
    std::vector<std::string> keys;  // "\xFE" stands for a deleted record
    std::int16_t year;
    std::int16_t month;
    std::vector<int> marked;
};

class MonthScanTest : public test::OpenStoreTest, public testing::WithParamInterface<ScanCase> {};

TEST_P(MonthScanTest, MarksTheDaysOfTheShownMonth) {
    const ScanCase& c = GetParam();
    std::string bytes;
    // A deleted record needs its own builder, as recordBytes would leave "text" in the text field
    // where the mark belongs.
    for (const auto& key : c.keys) bytes += key == "\xFE" ? test::deletedRecordBytes() : recordBytes(key, "text");
    start(bytes);
    // Stale values in every entry show that the scan clears the whole array, even when the file is
    // empty.
    store.dayMarks.fill(7);
    scanMonth(store, c.year, c.month);
    std::array<std::int16_t, 33> expected{};
    // A marked entry holds its own day number and the others 0. Indexes run from 0 to 32, so a
    // foreign day 32 still has a place and 33 has none.
    for (int day : c.marked) expected[static_cast<std::size_t>(day)] = static_cast<std::int16_t>(day);
    EXPECT_EQ(store.dayMarks, expected);
}

// Keys written by other programs must neither stop the scan nor mark outside the array: -3, 33 and
// 45 are passed over. Of the days with a point, .6 rounds to 1, .5 rounds to 0 and marks no day,
// and 7. is 7.
INSTANTIATE_TEST_SUITE_P(
    Keys, MonthScanTest,
    testing::Values(
        ScanCase{"emptyFile", {}, 1995, 1, {}},
        ScanCase{"oneAndTwoDigitDays", {"January 5, 1995", "January 12, 1995"}, 1995, 1, {5, 12}},
        ScanCase{"severalForOneDay", {"March 3, 1995", "March 3, 1995", "March 3, 1995"}, 1995, 3, {3}},
        ScanCase{"day31", {"December 31, 1999"}, 1999, 12, {31}},
        ScanCase{"february29", {"February 29, 1996"}, 1996, 2, {29}},
        ScanCase{"anotherYear", {"January 1, 1995"}, 1996, 1, {}},
        ScanCase{"anotherMonth", {"June 1, 1995"}, 1995, 7, {}},
        ScanCase{"deletedMarksNothing", {"\xFE", "May 2, 1995"}, 1995, 5, {2}},
        ScanCase{"caseMatters", {"january 4, 1995"}, 1995, 1, {}},
        ScanCase{"foreignDayAboveRange", {"January 45, 1995", "January 33, 1995", "January 7, 1995"},
                 1995, 1, {7}},
        ScanCase{"foreignNegativeDay", {"January -3, 1995"}, 1995, 1, {}},
        ScanCase{"day32IsTheLastEntry", {"January 32, 1995"}, 1995, 1, {32}},
        ScanCase{"noBlank", {"January,1995"}, 1995, 1, {}},
        ScanCase{"emptyKey", {""}, 1995, 1, {}},
        ScanCase{"shortKeys", {"May", "May 5", "y 5"}, 1995, 5, {}},
        ScanCase{"dayTextStopsAtNonDigit", {"May 4x 1995"}, 1995, 5, {4}},
        // Foreign day texts read as numbers: a decimal point rounds half to even, tabs are skipped.
        ScanCase{"dayTextWithAPoint", {"May .6, 1995", "May .5, 1995", "May 7., 1995"}, 1995, 5, {1, 7}},
        ScanCase{"dayTextAfterATab", {"May \t8, 1995"}, 1995, 5, {8}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MonthScanTest, ReadsEveryRecordAcrossBlocks) {
    // The 500 sample keys stay within 1899 and 1900, as 499 / 336 is 1, so the only record that
    // can mark August 2042 is the last one, number 501.
    std::string bytes = test::sampleFile(500, 0);
    bytes += recordBytes("August 9, 2042", "late");
    start(bytes);
    scanMonth(store, 2042, 8);
    std::array<std::int16_t, 33> expected{};
    expected[9] = 9;
    EXPECT_EQ(store.dayMarks, expected);
}

// The keys the store builds for the first and last day of every month of two years: the
// scan of a month marks its own two days and nothing of its neighbours or the other year.
TEST_F(MonthScanTest, MarksTheKeysTheStoreBuildsInTheirMonthOnly) {
    // 1899 is no leap year and 2000 is one, so February's last day is 28 in one and 29 in the
    // other.
    const std::int16_t years[] = {1899, 2000};
    std::string bytes;
    for (const std::int16_t year : years) {
        for (std::int16_t month = 1; month <= 12; ++month) {
            for (const int day : {1, daysInMonth(year, month)}) {
                // The store serves only to spell the key here; its file is opened by start once
                // all 48 records are built.
                buildDateKey(store, {year, month, day});
                bytes += recordBytes(store.currentDateKey, "text");
            }
        }
    }
    start(bytes);
    for (const std::int16_t year : years) {
        for (std::int16_t month = 1; month <= 12; ++month) {
            // The same store scans month after month, so marks must not carry over: after
            // January's 31, entry 31 has to be 0 again for February.
            scanMonth(store, year, month);
            std::array<std::int16_t, 33> expected{};
            const auto last = static_cast<std::size_t>(daysInMonth(year, month));
            expected[1] = 1;
            expected[last] = static_cast<std::int16_t>(last);
            EXPECT_EQ(store.dayMarks, expected) << year << "-" << month;
        }
    }
}

}  // namespace
}  // namespace bm

namespace bm {
namespace {

// The texts of a month's days in one pass are what looking each day up finds.
class MonthTextsTest : public test::OpenStoreTest {};

TEST_F(MonthTextsTest, HoldWhatFindMessageFindsForEveryDay) {
    // Two records share March 3 with a deleted one between them, and the lower must win. The other
    // year, the other month and the key with "03" must add nothing, and March 1 has a record whose
    // text is empty.
    start(recordBytes("March 3, 1995", "first of the 3rd") + test::deletedRecordBytes() +
          recordBytes("March 3, 1995", "second of the 3rd") + recordBytes("March 31, 1995", "last day  ") +
          recordBytes("March 1, 1996", "another year") + recordBytes("April 1, 1995", "another month") +
          recordBytes("March 03, 1995", "a key the day's key is not") + recordBytes("March 1, 1995", ""));
    // The array is indexed by day number, so entry 0 belongs to no day and stays empty.
    const std::array<std::string, 32> texts = monthTexts(store, 1995, 3);
    EXPECT_EQ(texts[3], "first of the 3rd");
    EXPECT_EQ(texts[31], "last day");
    for (std::int16_t day = 1; day <= 31; ++day) {
        buildDateKey(store, {1995, 3, day});
        const std::optional<FoundMessage> found = findMessage(store);
        // A day without a record and a day with an empty text both read as "", so the array alone
        // cannot tell them apart; findMessage can.
        EXPECT_EQ(texts[static_cast<std::size_t>(day)], found ? found->text : "") << "day " << day;
    }
    EXPECT_EQ(texts[0], "");
}

}  // namespace
}  // namespace bm
