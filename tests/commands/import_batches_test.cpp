// import of more days than one batch writes: days whose events lie far apart in the file
// are joined whole, what was lost is told in the order of the events, and room is checked
// over the whole file before the first batch.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "calendar/calendar_date.h"
#include "commands/command_harness.h"
#include "exchange/ical/bounded_parse.h"
#include "commands/ical/import_events.h"
#include "store/file_system.h"
#include "store/message_files.h"
#include "store/message_record.h"
#include "store/open_store.h"

namespace bm::test {
namespace {

std::string allDayEvent(int n, const CalendarDate& day, const std::string& summary) {
    char date[9];
    std::snprintf(date, sizeof date, "%04d%02d%02d", day.year, day.month, day.day);
    return "BEGIN:VEVENT\r\nUID:" + std::to_string(n) + "@test\r\nDTSTART;VALUE=DATE:" + date + "\r\nSUMMARY:" +
           summary + "\r\nEND:VEVENT\r\n";
}

const CalendarDate kFirst{2020, 1, 1};

// Event n of `days` one-day events, one a day from kFirst on, is "e<n>" unless `summaries` says.
std::string dailyEvents(int days, const std::map<int, std::string>& summaries, const std::string& extra = "") {
    std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Test//EN\r\n";
    CalendarDate day = kFirst;
    for (int n = 1; n <= days; ++n, day = nextDay(day)) {
        const auto given = summaries.find(n);
        text += allDayEvent(n, day, given != summaries.end() ? given->second : "e" + std::to_string(n));
    }
    return text + extra + "END:VCALENDAR\r\n";
}

TEST(ImportBatches, ADayOfTheFirstAndTheLastEventIsJoinedWholeAndLossesAreToldInOrder) {
    CommandHarness harness;
    harness.writeFile(recordBytes(dateKeyOf(nextDay(kFirst)), "kept"));
    const std::string longFirst(450, 'x');
    const std::string longLast(500, 'y');
    harness.dir.write("in.ics", dailyEvents(2500, {{3, longFirst}}, allDayEvent(2501, kFirst, longLast)));
    const Outcome outcome = harness.run({"import", harness.dir.file("in.ics")});
    EXPECT_EQ(outcome.status, 1) << outcome.err;

    std::map<std::string, std::string> expected;
    CalendarDate day = kFirst;
    for (int n = 1; n <= 2500; ++n, day = nextDay(day)) expected[dateKeyOf(day)] = "e" + std::to_string(n);
    expected[dateKeyOf(kFirst)] = ("e1\r\n" + longLast).substr(0, kTextLength);
    expected[dateKeyOf(nextDay(kFirst))] = "kept\r\ne2";
    expected[dateKeyOf(nextDay(nextDay(kFirst)))] = longFirst.substr(0, kTextLength);
    std::map<std::string, std::string> found;
    for (const auto& [key, text] : liveMessagesIn(harness.fileBytes())) {
        EXPECT_TRUE(found.emplace(key, text).second) << "written twice: " << key;
    }
    EXPECT_EQ(found, expected);

    const std::size_t third = outcome.err.find("brindlemark: event 3 on 2020-01-03 ");
    const std::size_t last = outcome.err.find("brindlemark: event 2501 on 2020-01-01 ");
    ASSERT_NE(third, std::string::npos) << outcome.err;
    ASSERT_NE(last, std::string::npos) << outcome.err;
    EXPECT_LT(third, last);
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 2) << outcome.err;
}

// Room for 1,500 new days: the first batches of an import of 2,000 would fit, but nothing
// is written.
TEST(ImportBatches, WithoutRoomForTheWholeFileNoBatchIsWritten) {
    CommandHarness harness;
    std::string full = recordBytes("March 1, 2027", "one");
    for (int r = 2; r <= kMaxRecords - 1500; ++r) full += deletedRecordBytes();
    harness.writeFile(full);
    harness.dir.write("in.ics", dailyEvents(2000, {}));
    const Outcome outcome = harness.run({"import", harness.dir.file("in.ics")});
    EXPECT_EQ(outcome.status, 3);
    EXPECT_EQ(outcome.err, "Error: Overflow: " + harness.messageFile + "\n");
    EXPECT_EQ(harness.fileBytes(), full);
}

// A component the parser's bounds refuse, after 1,500 good events: the whole file is
// refused before any batch is written.
TEST(ImportBatches, AComponentRefusedAfterManyGoodOnesRefusesTheWholeFile) {
    CommandHarness harness;
    const std::string messages = recordBytes("March 1, 2027", "kept");
    harness.writeFile(messages);
    const std::string refused =
        "BEGIN:VEVENT\r\nUID:never@test\r\nDTSTART:20270101T000000Z\r\nSUMMARY:never\r\n"
        "BEGIN:VTIMEZONE\r\nTZID:Hostile\r\nBEGIN:STANDARD\r\nDTSTART:19000101T000000\r\nRRULE:FREQ=SECONDLY\r\n"
        "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0000\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\nEND:VEVENT\r\n";
    harness.dir.write("in.ics", dailyEvents(1500, {}, refused));
    const Outcome outcome = harness.run({"import", harness.dir.file("in.ics")});
    EXPECT_EQ(outcome.status, 3);
    EXPECT_EQ(outcome.err, "brindlemark: " + harness.dir.file("in.ics") +
                               ": " + kZoneRefusal + "; nothing imported\n");
    EXPECT_EQ(harness.fileBytes(), messages);
}

// A pipe cannot be read again from its start: its text is read once and imported whole.
TEST(ImportBatches, AFileReadFromAPipeIsImported) {
    CommandHarness harness;
    const std::string fifo = harness.dir.file("in.ics");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&] { std::ofstream(fifo) << dailyEvents(3, {{2, "two"}}); });
    const Outcome outcome = harness.run({"import", fifo});
    writer.join();
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(liveMessagesIn(harness.fileBytes()),
              (std::vector<Message>{{dateKeyOf(kFirst), "e1"},
                                    {dateKeyOf(nextDay(kFirst)), "two"},
                                    {dateKeyOf(nextDay(nextDay(kFirst))), "e3"}}));
}

// Passes over events that change between the plan and the writing, as a file changed
// while it is read would give them: with a day a batch, several batches are down before
// the pass ends, and all of them are put back.
class ChangedEvents : public OpenStoreTest {
protected:
    static IcsEvent event(const CalendarDate& day, const std::string& text) {
        IcsEvent made;
        made.summary = made.text = text;
        made.start = day;
        made.days.push_back({day, text});
        return made;
    }

    // Two events on kFirst and the next day in the plan's pass; the writing pass hands
    // those, `more` others, and tells whether it found its events the same.
    Imported importChanging(const std::vector<IcsEvent>& more, bool same) {
        const std::vector<IcsEvent> planned{event(kFirst, "one"), event(nextDay(kFirst), "two")};
        int pass = 0;
        const EventPasses passes = [&](const std::function<void(const IcsEvent&)>& take) {
            for (const IcsEvent& e : planned) take(e);
            if (++pass == 1) return true;
            for (const IcsEvent& e : more) take(e);
            return same;
        };
        const ImportPlan plan = planImport(passes);
        return importEvents(store, passes, plan, false, err, 1);
    }

    std::ostringstream err;
};

TEST_F(ChangedEvents, APassThatFindsThemChangedWritesNothing) {
    const std::string before = recordBytes(dateKeyOf(kFirst), "kept") + deletedRecordBytes();
    start(before);
    const std::int16_t records = store.recordCount;
    const std::int16_t messages = store.messageCount;
    // The first day written again (its record rewritten twice), and a day the plan has not.
    const std::vector<IcsEvent> more{event(kFirst, "again"), event(CalendarDate{2021, 5, 5}, "new")};
    EXPECT_EQ(importChanging(more, false), Imported::FileChanged);
    EXPECT_EQ(fileBytes(), before);
    EXPECT_EQ(store.recordCount, records);
    EXPECT_EQ(store.messageCount, messages);
    EXPECT_EQ(err.str(), "");
}

// The same passes with the events found the same: each batch stands (the check above
// fails for the right reason).
TEST_F(ChangedEvents, APassThatFindsThemTheSameWritesEveryBatch) {
    start(recordBytes(dateKeyOf(kFirst), "kept"));
    EXPECT_EQ(importChanging({event(CalendarDate{2021, 5, 5}, "new")}, true), Imported::Whole);
    EXPECT_EQ(liveMessagesIn(fileBytes()), (std::vector<Message>{{dateKeyOf(kFirst), "kept\r\none"},
                                                                 {dateKeyOf(nextDay(kFirst)), "two"},
                                                                 {dateKeyOf(CalendarDate{2021, 5, 5}), "new"}}));
}

}  // namespace
}  // namespace bm::test
