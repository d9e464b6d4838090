// The days of a message file in date order, read a bounded number at a time: whatever the
// order of the records and however few days one read takes, every day comes once, in date
// order, with the text of its first live record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/dated_messages.h"
#include "commands/message_file_access.h"
#include "store/message_files.h"
#include "support/temp_directory.h"

namespace bm::test {
namespace {

struct Visited {
    std::vector<std::string> days;  // "YYYY-MM-DD text"
    std::size_t count = 0;
    int undated = 0;
};

Visited visitFile(const std::string& bytes, std::size_t daysPerRead, CalendarDate from = {1899, 1, 1},
                  CalendarDate to = {2099, 12, 31}) {
    TempDirectory directory;
    directory.write("CAL.MSG", bytes);
    MessageStore store;
    EXPECT_TRUE(openForReading(store, directory.file("CAL.MSG")));
    DatedMessages messages(store, daysPerRead);
    Visited visited;
    visited.undated = messages.undatedRecords();
    visited.count = messages.visit(from, to, [&](const DatedMessage& day) {
        visited.days.push_back(isoDateText(day.date) + " " + std::string(day.text));
    });
    return visited;
}

// Out of date order, a day stored twice, deleted records, a key that names no day.
std::string mixedFile() {
    return recordBytes("March 5, 2027", "Third") + deletedRecordBytes() + recordBytes("January 5, 1995", "Second  ") +
           recordBytes("Someday", "no day") + recordBytes("March 5, 2027", "A second record of the day") +
           recordBytes("December 31, 2099", "Last") + deletedRecordBytes() + recordBytes("January 1, 1899", "First");
}

class DaysPerRead : public ::testing::TestWithParam<std::size_t> {};

TEST_P(DaysPerRead, EveryDayOnceInDateOrderWithItsFirstRecord) {
    const Visited visited = visitFile(mixedFile(), GetParam());
    EXPECT_EQ(visited.days, (std::vector<std::string>{"1899-01-01 First", "1995-01-05 Second", "2027-03-05 Third",
                                                      "2099-12-31 Last"}));
    EXPECT_EQ(visited.count, 4u);
    EXPECT_EQ(visited.undated, 1);
}

TEST_P(DaysPerRead, OnlyTheDaysOfTheRange) {
    struct Range {
        CalendarDate from, to;
        std::vector<std::string> days;
    };
    const std::vector<Range> ranges{
        {{1995, 1, 5}, {2027, 3, 5}, {"1995-01-05 Second", "2027-03-05 Third"}},
        {{1995, 1, 6}, {2027, 3, 4}, {}},
        {{2027, 3, 5}, {2027, 3, 5}, {"2027-03-05 Third"}},
        {{2027, 3, 6}, {1995, 1, 5}, {}},
    };
    for (const Range& range : ranges) {
        const Visited visited = visitFile(mixedFile(), GetParam(), range.from, range.to);
        EXPECT_EQ(visited.days, range.days) << isoDateText(range.from) << " to " << isoDateText(range.to);
        EXPECT_EQ(visited.count, range.days.size());
    }
}

// More records than one block of the file holds, stored latest day first: each read goes
// back to records before the block the last one left.
TEST_P(DaysPerRead, AFileInReverseDateOrderLongerThanABlock) {
    constexpr int kDays = 500;
    std::string bytes;
    std::vector<std::string> expected;
    CalendarDate day{2000, 1, 1};
    for (int n = 0; n < kDays; ++n, day = nextDay(day)) {
        bytes.insert(0, recordBytes(dateKeyOf(day), "Day " + std::to_string(n)));
        expected.push_back(isoDateText(day) + " Day " + std::to_string(n));
    }
    EXPECT_EQ(visitFile(bytes, GetParam()).days, expected);
}

INSTANTIATE_TEST_SUITE_P(Reads, DaysPerRead, ::testing::Values(1, 2, 3, 7, kDaysPerRead));

}  // namespace
}  // namespace bm::test
