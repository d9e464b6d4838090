// The day-level writes every writer but the message window uses: what each leaves in the
// file and in the two counters.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "message_files.h"
#include "open_store.h"
#include "store/message_days.h"

namespace bm {
namespace {

using test::deletedRecordBytes;
using test::recordBytes;

constexpr CalendarDate kEve{2026, 12, 24};
// The key of kEve is spelled out by hand, so a fault in the store's key building shows up as
// differing file bytes.
const std::string kEveKey = "December 24, 2026";

struct DayWriteCase {
    const char* name;
    std::string before;
    std::optional<std::string> text;  // put this text; none removes the day
    std::string after;
    // Deleted records stay in the first number and leave the second: a deleted record, kOther and
    // one new message give 3 and 2.
    std::int16_t records, messages;  // the counters afterwards
};

std::ostream& operator<<(std::ostream& os, const DayWriteCase& c) { return os << c.name; }

const std::string kOther = recordBytes("January 5, 1995", "other");
// The day stands in records 1 and 3 with another day between them, which tells a write to the
// first match from a write to every match: a put changes record 1 alone, while a removal marks 1
// and 3 and takes the messages from 3 to 1.
const std::string kTwice = recordBytes(kEveKey, "first") + kOther + recordBytes(kEveKey, "twin");

class DayWrites : public test::OpenStoreTest, public testing::WithParamInterface<DayWriteCase> {};

TEST_P(DayWrites, ChangeTheFileAndTheCountersByOneRule) {
    const DayWriteCase& c = GetParam();
    start(c.before);
    if (c.text) {
        putDay(store, kEve, *c.text);
    } else {
        // The result must say whether the file changed: true for kTwice, false for kOther, which
        // has no record of the day and keeps its bytes.
        EXPECT_EQ(removeDay(store, kEve), c.before != c.after);
    }
    EXPECT_EQ(fileBytes(), c.after);
    EXPECT_EQ(store.recordCount, c.records);
    EXPECT_EQ(store.messageCount, c.messages);
}

INSTANTIATE_TEST_SUITE_P(
    Days, DayWrites,
    testing::Values(
        DayWriteCase{"putAppendsANewDay", kOther, "new", kOther + recordBytes(kEveKey, "new"), 2, 2},
        DayWriteCase{"putRewritesTheFirstRecordOnly", kTwice, "new",
                     recordBytes(kEveKey, "new") + kOther + recordBytes(kEveKey, "twin"), 3, 3},
        DayWriteCase{"putAfterADeletedRecordAppends", deletedRecordBytes() + kOther, "new",
                     deletedRecordBytes() + kOther + recordBytes(kEveKey, "new"), 3, 2},
        DayWriteCase{"removeMarksEveryRecordOfTheDay", kTwice, std::nullopt,
                     deletedRecordBytes() + kOther + deletedRecordBytes(), 3, 1},
        DayWriteCase{"removeOfADayWithoutMessageWritesNothing", kOther, std::nullopt, kOther, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bm
