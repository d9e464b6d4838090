// Another program's repeating event shows on each of its occurrences within the window, from
// the first day of last year to the last day of next year: its EXDATEs left out, a moved
// occurrence on its new day. Each day's lines are that day's own, as an event over several
// days has them; the window moves with the date, and only then are unchanged files read again.
#include <filesystem>
#include <set>
#include <string>

#include "exchange/ical/ics_events.h"
#include "exchange/sync/vdir_writes.h"
#include "sync_rig.h"

namespace bm::test {
namespace {

// A phone's birthday, every year since 1990; in 2010, long before the window, moved.
const std::string kBirthday =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Phone//EN\r\nBEGIN:VEVENT\r\nUID:birthday-ann\r\n"
    "DTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:19900316\r\nDTEND;VALUE=DATE:19900317\r\n"
    "RRULE:FREQ=YEARLY\r\nSUMMARY:Ann's birthday\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\nUID:birthday-ann\r\n"
    "DTSTAMP:20260101T000000Z\r\nRECURRENCE-ID;VALUE=DATE:20100316\r\nDTSTART;VALUE=DATE:20100320\r\n"
    "SUMMARY:Ann's birthday party\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
const std::string kAnniversary =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Phone//EN\r\nBEGIN:VEVENT\r\nUID:anniversary-1\r\n"
    "DTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:20000601\r\nRRULE:FREQ=YEARLY\r\n"
    "SUMMARY:Anniversary\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
// A weekly meeting of six Mondays: the third left out, the fifth moved to the Tuesday.
const std::string kMeeting =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Office//EN\r\nBEGIN:VEVENT\r\nUID:meeting-1\r\n"
    "DTSTAMP:20260101T000000Z\r\nDTSTART:20261207T100000\r\nDTEND:20261207T110000\r\n"
    "RRULE:FREQ=WEEKLY;COUNT=6\r\nEXDATE:20261221T100000\r\nSUMMARY:Team meeting\r\nLOCATION:Room 4\r\n"
    "END:VEVENT\r\nBEGIN:VEVENT\r\nUID:meeting-1\r\nDTSTAMP:20260101T000000Z\r\n"
    "RECURRENCE-ID:20270104T100000\r\nDTSTART:20270105T140000\r\nDTEND:20270105T150000\r\n"
    "SUMMARY:Team meeting (moved)\r\nLOCATION:Room 4\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
const std::string kMeetingLine = "10:00-11:00 Team meeting @ Room 4";

class RepeatingEventsTest : public SyncRig {
protected:
    std::string ownEventOf(const std::string& day) const {
        const std::string own = sync::eventFileName(parseIsoDate(day).value());
        if (!dir.exists("vdir/" + own)) return {};
        return readIcsEvents(vdirFile(own), {}).events.at(0).text;
    }
    // A sync; the event files it read, once a read.
    std::multiset<std::string> syncReadingEvents() {
        std::multiset<std::string> read = syncSeeingReads();
        read.erase(sync::kStatePath);
        return read;
    }
    // A sync that changes nothing: no event file read, nothing written, nothing said.
    void expectSettled() {
        const std::string message = messageFileBytes();
        const std::string state = vdirFile(sync::kStatePath);
        EXPECT_EQ(syncReadingEvents(), std::multiset<std::string>{});
        EXPECT_EQ(notes, "");
        EXPECT_EQ(messageFileBytes(), message);
        EXPECT_EQ(vdirFile(sync::kStatePath), state);
    }
};

TEST_F(RepeatingEventsTest, AYearlyBirthdayShowsOnEveryYearOfTheWindow) {
    writeMessages({});
    writeEventFile("birthday.ics", kBirthday);
    EXPECT_FALSE(syncOnce().somethingToLookAt) << notes;
    EXPECT_EQ(notes, "");
    EXPECT_EQ(messages(), (Days{{"2025-03-16", "Ann's birthday"},
                                {"2026-03-16", "Ann's birthday"},
                                {"2027-03-16", "Ann's birthday"}}));
    EXPECT_EQ(vdirFiles(), std::vector<std::string>{"birthday.ics"});
    EXPECT_EQ(vdirFile("birthday.ics"), kBirthday);
    expectSettled();
}

TEST_F(RepeatingEventsTest, AWeeklyMeetingLeavesOutItsExdateAndShowsTheMovedOneOnItsNewDay) {
    writeMessages({});
    writeEventFile("meeting.ics", kMeeting);
    EXPECT_FALSE(syncOnce().somethingToLookAt) << notes;
    EXPECT_EQ(notes, "");
    Days expected = {{"2026-12-07", kMeetingLine},
                     {"2026-12-14", kMeetingLine},
                     {"2026-12-28", kMeetingLine},
                     {"2027-01-05", "14:00-15:00 Team meeting (moved) @ Room 4"},
                     {"2027-01-11", kMeetingLine}};
    EXPECT_EQ(messages(), expected);

    // Written beside three occurrences: each day's own event, the meeting's file as it was
    // and read once for all three.
    for (const char* day : {"2026-12-07", "2026-12-14", "2027-01-11"}) {
        changeMessageOf(day, kMeetingLine + "\r\nBring the slides");
        expected[day] = kMeetingLine + "\r\nBring the slides";
    }
    EXPECT_EQ(syncReadingEvents(), std::multiset<std::string>{"meeting.ics"});
    EXPECT_EQ(notes, "");
    EXPECT_EQ(ownEventOf("2026-12-07"), "Bring the slides");
    EXPECT_EQ(ownEventOf("2026-12-14"), "Bring the slides");
    EXPECT_EQ(ownEventOf("2027-01-11"), "Bring the slides");
    EXPECT_EQ(ownEventOf("2026-12-28"), "");
    EXPECT_EQ(vdirFile("meeting.ics"), kMeeting);
    EXPECT_EQ(messages(), expected);
    expectSettled();
    EXPECT_EQ(messages(), expected);
}

// A sync in the new year: next year's days come, last year's but one go, and a day the user
// wrote on keeps the user's text. The files are read again that once.
TEST_F(RepeatingEventsTest, TheWindowMovesWithTheYear) {
    writeMessages({});
    writeEventFile("birthday.ics", kBirthday);
    writeEventFile("anniversary.ics", kAnniversary);
    ASSERT_FALSE(syncOnce().somethingToLookAt) << notes;
    changeMessageOf("2025-03-16", "Ann's birthday\r\nCake for Ann");
    ASSERT_FALSE(syncOnce().somethingToLookAt) << notes;
    ASSERT_EQ(ownEventOf("2025-03-16"), "Cake for Ann");

    today = {2027, 1, 1};
    EXPECT_EQ(syncReadingEvents(), (std::multiset<std::string>{"anniversary.ics", "birthday.ics"}));
    EXPECT_EQ(notes, "");
    EXPECT_EQ(messages(), (Days{{"2025-03-16", "Cake for Ann"},
                                {"2026-03-16", "Ann's birthday"},
                                {"2026-06-01", "Anniversary"},
                                {"2027-03-16", "Ann's birthday"},
                                {"2027-06-01", "Anniversary"},
                                {"2028-03-16", "Ann's birthday"},
                                {"2028-06-01", "Anniversary"}}));
    EXPECT_EQ(ownEventOf("2025-03-16"), "Cake for Ann");
    EXPECT_EQ(vdirFile("birthday.ics"), kBirthday);
    EXPECT_EQ(vdirFile("anniversary.ics"), kAnniversary);
    expectSettled();

    // A state from before it remembered its window has the files read again.
    std::string state = vdirFile(sync::kStatePath);
    const std::size_t window = state.find("window ");
    ASSERT_NE(window, std::string::npos);
    state.erase(window, state.find('\n', window) + 1 - window);
    dir.write("vdir/" + std::string(sync::kStatePath), state);
    EXPECT_EQ(syncReadingEvents(), (std::multiset<std::string>{"anniversary.ics", "birthday.ics"}));
    EXPECT_EQ(notes, "");
    expectSettled();
}

// A series that ended before the window shows on no day and says so; unchanged, it is not
// read again until the window moves or the file changes.
TEST_F(RepeatingEventsTest, ASeriesThatEndedIsReadOnlyWhenItOrTheWindowChanges) {
    const std::string ended =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Office//EN\r\nBEGIN:VEVENT\r\nUID:old-1\r\n"
        "DTSTAMP:20150101T000000Z\r\nDTSTART:20150105T100000\r\nRRULE:FREQ=WEEKLY;COUNT=10\r\n"
        "SUMMARY:Old standup\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    const auto told = [](const char* from, const char* to) {
        return "brindlemark: old.ics: no event with a day of 1899-2099, nor a repeating one within " + std::string(from) +
               " to " + to + "; left as it is\n";
    };
    writeMessages({});
    writeEventFile("old.ics", ended);
    EXPECT_EQ(syncReadingEvents(), std::multiset<std::string>{"old.ics"});
    EXPECT_EQ(notes, told("2025-01-01", "2027-12-31"));
    EXPECT_EQ(messages(), Days{});
    expectSettled();

    today = {2027, 1, 1};
    EXPECT_EQ(syncReadingEvents(), std::multiset<std::string>{"old.ics"});
    EXPECT_EQ(notes, told("2026-01-01", "2028-12-31"));
    expectSettled();

    writeEventFile("old.ics", ended + "\r\n");
    EXPECT_EQ(syncReadingEvents(), std::multiset<std::string>{"old.ics"});
    EXPECT_EQ(notes, told("2026-01-01", "2028-12-31"));
    expectSettled();
    EXPECT_EQ(messages(), Days{});
    EXPECT_EQ(vdirFile("old.ics"), ended + "\r\n");
}

}  // namespace
}  // namespace bm::test
