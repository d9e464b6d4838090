// import run again: an event whose text is already on its day is not added again, a changed
// event takes the place of the lines its earlier import wrote where the user left them as
// they were, and an import killed halfway and run again leaves each event once.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "calendar/calendar_date.h"
#include "commands/command_harness.h"
#include "commands/ical/import_record.h"
#include "support/ics_lines.h"

namespace bm::test {
namespace {

struct Event {
    std::string uid;
    std::string start;  // DTSTART's value, a date or a floating time
    std::string end;    // DTEND's value, none when empty
    std::string summary;
};

std::string calendarOf(const std::vector<Event>& events) {
    std::string text = icsLines({"BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//Test//Test//EN"});
    for (const Event& event : events) {
        const bool allDay = event.start.size() == 8;
        text += icsLines({"BEGIN:VEVENT", "UID:" + event.uid,
                          (allDay ? "DTSTART;VALUE=DATE:" : "DTSTART:") + event.start});
        if (!event.end.empty()) text += icsLines({(allDay ? "DTEND;VALUE=DATE:" : "DTEND:") + event.end});
        text += icsLines({"SUMMARY:" + event.summary, "END:VEVENT"});
    }
    return text + icsLines({"END:VCALENDAR"});
}

const Event kDentist{"dentist@test", "20270305T100000", "20270305T110000", "Dentist"};
const Event kChoir{"choir@test", "20270305", "", "Choir"};
const Event kSki{"ski@test", "20270310", "20270313", "Ski"};

// How the record names an event: " " and the hash of its UID in hexadecimal, "\n".
std::string recordUid(const Event& event) {
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(uidKey(event.uid)));
    return " " + std::string(hex) + "\n";
}

class ImportAgain : public ::testing::Test {
protected:
    Outcome import(const std::vector<Event>& events, std::vector<std::string_view> options = {}) {
        harness.dir.write("in.ics", calendarOf(events));
        std::vector<std::string_view> arguments{"import"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        arguments.push_back(path);
        return harness.run(arguments);
    }
    std::string listed() const { return harness.run({"list"}).out; }

    CommandHarness harness;
    std::string path = harness.dir.file("in.ics");
};

TEST_F(ImportAgain, TheSameFileTwiceAddsNothingTheSecondTime) {
    ASSERT_EQ(import({kDentist, kChoir, kSki}).status, 0);
    const std::string first = listed();
    ASSERT_EQ(first, "2027-03-05  10:00-11:00 Dentist\n            Choir\n2027-03-10  Ski\n2027-03-11  Ski\n"
                     "2027-03-12  Ski\n");
    const Outcome again = import({kDentist, kChoir, kSki});
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.err, "brindlemark: 3 events were already there and not added again\n");
    EXPECT_EQ(listed(), first);
    // A file that brings one more: only that one is added.
    const Event kMarket{"market@test", "20270305", "", "Market"};
    const Outcome more = import({kDentist, kChoir, kSki, kMarket});
    EXPECT_EQ(more.err, "brindlemark: 3 events were already there and not added again\n");
    EXPECT_EQ(listed(), "2027-03-05  10:00-11:00 Dentist\n            Choir\n            Market\n2027-03-10  Ski\n"
                        "2027-03-11  Ski\n2027-03-12  Ski\n");
}

// The user's own lines around the event's: the import sees its text is there and adds
// nothing. An event the user took out, or a message file made anew, gets its lines again.
TEST_F(ImportAgain, TheUsersOwnLinesBesideTheEventStay) {
    ASSERT_EQ(import({kDentist, kChoir}).status, 0);
    ASSERT_EQ(harness.run({"add", "2027-03-05", "Bring the card\n10:00-11:00 Dentist\nChoir\nthen lunch"}).status, 0);
    const Outcome again = import({kDentist, kChoir});
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.err, "brindlemark: 2 events were already there and not added again\n");
    EXPECT_EQ(listed(), "2027-03-05  Bring the card\n            10:00-11:00 Dentist\n            Choir\n"
                        "            then lunch\n");
    ASSERT_EQ(harness.run({"add", "2027-03-05", "Bring the card\nChoir"}).status, 0);
    const Outcome back = import({kDentist, kChoir});
    EXPECT_EQ(back.status, 0);
    EXPECT_EQ(back.err, "brindlemark: 1 event was already there and not added again\n");
    EXPECT_EQ(listed(), "2027-03-05  Bring the card\n            Choir\n            10:00-11:00 Dentist\n");
    ASSERT_EQ(::unlink(harness.messageFile.c_str()), 0);
    EXPECT_EQ(import({kDentist, kChoir}).status, 0);
    EXPECT_EQ(listed(), "2027-03-05  10:00-11:00 Dentist\n            Choir\n");
}

TEST_F(ImportAgain, AChangedEventTakesThePlaceOfItsEarlierLines) {
    ASSERT_EQ(import({kDentist, kChoir, kSki}).status, 0);
    ASSERT_EQ(harness.run({"add", "2027-03-11", "Ski\nWax the skis"}).status, 0);
    // Later the same morning, the ski trip a day shorter and moved by one.
    const Event later{kDentist.uid, "20270305T113000", "20270305T123000", "Dentist"};
    const Event moved{kSki.uid, "20270311", "20270313", "Ski trip"};
    const Outcome again = import({later, kChoir, moved});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.err, "brindlemark: 1 event was already there and not added again\n"
                         "brindlemark: 2 changed events took the place of what an earlier import wrote\n");
    EXPECT_EQ(listed(), "2027-03-05  11:30-12:30 Dentist\n            Choir\n2027-03-11  Ski trip\n"
                        "            Wax the skis\n2027-03-12  Ski trip\n");
    // And once more: the record now holds the new texts.
    const Outcome third = import({later, kChoir, moved});
    EXPECT_EQ(third.err, "brindlemark: 3 events were already there and not added again\n");
}

// The user changed the event's own line: the new text is added beside it, and stderr says so.
TEST_F(ImportAgain, AChangedEventWhoseLinesTheUserEditedLeavesBoth) {
    ASSERT_EQ(import({kDentist}).status, 0);
    ASSERT_EQ(harness.run({"add", "2027-03-05", "10:00-11:00 Dentist, bring the card"}).status, 0);
    const Event later{kDentist.uid, "20270305T113000", "20270305T123000", "Dentist"};
    const Outcome again = import({later});
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(again.err, "brindlemark: event 1 on 2027-03-05 \"Dentist\": changed since an earlier import, whose "
                         "lines on 2027-03-05 were edited or taken out since: added beside what is there\n");
    EXPECT_EQ(listed(), "2027-03-05  10:00-11:00 Dentist, bring the card\n            11:30-12:30 Dentist\n");
}

// --replace writes each day's text anew, as before; the next import finds it there.
TEST_F(ImportAgain, ReplaceStaysAsItWas) {
    ASSERT_EQ(harness.run({"add", "2027-03-05", "mine"}).status, 0);
    ASSERT_EQ(import({kDentist}, {"--replace"}).status, 0);
    EXPECT_EQ(listed(), "2027-03-05  10:00-11:00 Dentist\n");
    const Outcome again = import({kDentist});
    EXPECT_EQ(again.err, "brindlemark: 1 event was already there and not added again\n");
    EXPECT_EQ(listed(), "2027-03-05  10:00-11:00 Dentist\n");
}

// A record file damaged by hand costs only its damaged lines: a changed event whose line is
// gone is added beside the old text, and the others are still found.
TEST_F(ImportAgain, ADamagedRecordCostsOnlyItsLines) {
    ASSERT_EQ(import({kDentist, kChoir}).status, 0);
    const std::string record = harness.dir.read("CAL.MSG.imported");
    ASSERT_NE(record.find(recordUid(kChoir)), std::string::npos) << record;
    std::string damaged = record;
    damaged.replace(damaged.find(recordUid(kDentist)) - 16, 1, "z");
    harness.dir.write("CAL.MSG.imported", "garbage\n" + damaged);
    const Event evening{kChoir.uid, "20270305", "", "Choir at eight"};
    const Event later{kDentist.uid, "20270305T113000", "20270305T123000", "Dentist"};
    EXPECT_EQ(import({later, evening}).status, 0);
    EXPECT_EQ(listed(), "2027-03-05  10:00-11:00 Dentist\n            Choir at eight\n            11:30-12:30 Dentist\n");
}

// The record is read only when it is a plain file and never written through a link planted in
// its place; one that cannot be written is named, the days written stand.
TEST_F(ImportAgain, TheRecordIsNoLinkAndAFailureToWriteItIsNamed) {
    const std::string record = harness.dir.file("CAL.MSG.imported");
    const std::string planted = "2027-03-05 1 0000000000000000" + recordUid(kDentist);
    harness.dir.write("victim", planted);
    ASSERT_EQ(::symlink(harness.dir.file("victim").c_str(), record.c_str()), 0);
    ASSERT_EQ(import({kDentist}).status, 0);
    EXPECT_EQ(harness.dir.read("victim"), planted);
    struct stat status {};
    ASSERT_EQ(::lstat(record.c_str(), &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));

    ASSERT_EQ(::unlink(record.c_str()), 0);
    ASSERT_EQ(::mkdir(record.c_str(), 0755), 0);
    const Outcome failed = import({kDentist, kChoir});
    EXPECT_EQ(failed.status, 3);
    EXPECT_EQ(failed.err, "brindlemark: 1 event was already there and not added again\nError: Path/File access error: " +
                              record + "\n");
    EXPECT_EQ(listed(), "2027-03-05  10:00-11:00 Dentist\n            Choir\n");
    for (const auto& entry : std::filesystem::directory_iterator(harness.dir.path())) {
        EXPECT_FALSE(entry.path().filename().string().starts_with("CAL.MSG.imported.new")) << entry.path();
    }
}

// One event a day from 2020 on, as another calendar's export of years might be.
std::string dailyCalendar(int days) {
    std::string text = icsLines({"BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//Test//Test//EN"});
    CalendarDate day{2020, 1, 1};
    for (int n = 0; n < days; ++n, day = nextDay(day)) {
        char date[9];
        std::snprintf(date, sizeof date, "%04d%02d%02d", day.year, day.month, day.day);
        text += icsLines({"BEGIN:VEVENT", "UID:" + std::to_string(n) + "@daily", std::string("DTSTART;VALUE=DATE:") + date,
                          "SUMMARY:Day " + std::to_string(n), "END:VEVENT"});
    }
    return text + icsLines({"END:VCALENDAR"});
}

// The real binary killed by SIGKILL at its third sync of the message file (two batches of
// 1,024 days down), then the same import again: every day holds its event once.
TEST(ImportKilled, RunAgainLeavesEachEventOnce) {
    if (std::system("strace -o /dev/null true >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace cannot trace here";
    const char* binary = std::getenv("BRINDLEMARK_BINARY");
    ASSERT_NE(binary, nullptr);
    CommandHarness harness;
    constexpr int kDays = 5000;
    harness.dir.write("in.ics", dailyCalendar(kDays));
    const std::string command = std::string(binary) + " -f " + harness.messageFile + " import " +
                                harness.dir.file("in.ics");
    const int killed = std::system(("ASAN_OPTIONS=detect_leaks=0 strace -f -o /dev/null -e trace=fsync,fdatasync "
                                    "-e inject=fsync,fdatasync:signal=SIGKILL:when=3 " + command +
                                    " 2>/dev/null").c_str());
    ASSERT_TRUE(WIFEXITED(killed) || WIFSIGNALED(killed));
    const std::string halfway = harness.run({"list"}).out;
    const std::size_t daysWritten = static_cast<std::size_t>(std::count(halfway.begin(), halfway.end(), '\n'));
    ASSERT_GT(daysWritten, 0u) << "the import was killed before it wrote anything";
    ASSERT_LT(daysWritten, static_cast<std::size_t>(kDays)) << "the import ran to its end";
    ASSERT_EQ(std::system((command + " 2>/dev/null").c_str()), 0);
    const std::string listed = harness.run({"list"}).out;
    std::string expected;
    CalendarDate day{2020, 1, 1};
    for (int n = 0; n < kDays; ++n, day = nextDay(day)) expected += isoDateText(day) + "  Day " + std::to_string(n) + "\n";
    EXPECT_EQ(listed, expected);
}

}  // namespace
}  // namespace bm::test
