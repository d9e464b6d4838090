// Other programs' events in the vdir stay theirs: a day's message shows them after the
// user's own text, and whatever the user does with the day in this program (writes beside
// them, edits their lines, deletes the day) changes only this program's own event file.
#include <filesystem>

#include "exchange/message_text/message_text.h"
#include "exchange/ical/ics_events.h"
#include "exchange/sync/sync_state.h"
#include "exchange/sync/vdir_writes.h"
#include "support/other_calendars.h"
#include "sync_rig.h"

namespace bm::test {
namespace {

const std::string kStandup =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Phone//EN\r\nBEGIN:VEVENT\r\nUID:standup-1\r\n"
    "DTSTAMP:20260101T000000Z\r\nDTSTART:20270111T090000\r\nDTEND:20270111T093000\r\n"
    "RRULE:FREQ=WEEKLY;COUNT=52\r\nSUMMARY:Standup\r\nLOCATION:Room 4\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\n"
    "DESCRIPTION:Standup\r\nTRIGGER:-PT10M\r\nEND:VALARM\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
const std::string kDentist =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//khal//EN\r\nBEGIN:VEVENT\r\nUID:zahnarzt-1\r\n"
    "DTSTAMP:20260101T000000Z\r\nDTSTART:20270111T160000\r\nDTEND:20270111T170000\r\nSUMMARY:Zahnarzt\r\n"
    "LOCATION:Hamburg Hbf\r\nDESCRIPTION:Karte mitbringen\\nUeberweisung\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\n"
    "DESCRIPTION:Zahnarzt\r\nTRIGGER:-PT1H\r\nEND:VALARM\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
const std::string kLunch = otherEvent("lunch-1", "2027-01-11", "Lunch with Ann");

const char* const kDay = "2027-01-11";

// The lines the message shows for an event, as the reader of event files gives its text.
std::string linesOf(const std::string& ics) { return storedText(readIcsEvents(ics, {}).events.at(0).text).bytes; }

struct Fixture {
    const char* what;
    std::map<std::string, std::string> files;  // other programs' event files of the day
};

const Fixture kFixtures[] = {
    {"a weekly series with place and alarm", {{"standup.ics", kStandup}}},
    {"a timed event with place, description and alarm", {{"zahnarzt.ics", kDentist}}},
    {"two events on one day", {{"a-lunch.ics", kLunch}, {"b-zahnarzt.ics", kDentist}}},
};

class OtherEventsTest : public SyncRig {
protected:
    void start(const Fixture& fixture) {
        std::filesystem::remove_all(vdirPath());
        writeMessages({});
        for (const auto& [name, bytes] : fixture.files) writeEventFile(name, bytes);
        ASSERT_FALSE(syncOnce().somethingToLookAt) << notes;
        shown.clear();
        laterDays.clear();
        const sync::DayWindow window = sync::windowAround(today);
        for (const auto& [name, bytes] : fixture.files) {
            shown += (shown.empty() ? "" : "\r\n") + linesOf(bytes);
            const IcsEvents read = readIcsEvents(bytes, {true, window.from, window.to});
            for (const EventDay& on : read.events.at(0).days) {
                if (isoDateText(on.date) != kDay) laterDays[isoDateText(on.date)] = storedText(on.text).bytes;
            }
        }
        ASSERT_EQ(messages(), withDay(shown));
    }
    // The messages: the day's `text`, and the later occurrences of a series as they came.
    Days withDay(const std::string& text) const {
        Days days = laterDays;
        days[kDay] = text;
        return days;
    }
    void expectOtherFilesAsWritten(const Fixture& fixture) {
        for (const auto& [name, bytes] : fixture.files) EXPECT_EQ(vdirFile(name), bytes) << name;
    }
    // The text of this program's own event of the day; empty without one.
    std::string ownEvent() const {
        const std::string own = sync::eventFileName(parseIsoDate(kDay).value());
        if (!dir.exists("vdir/" + own)) return {};
        return readIcsEvents(vdirFile(own), {}).events.at(0).text;
    }
    std::string shown;  // what the message shows of the other programs' events
    Days laterDays;     // the series' other days in the window, which the user leaves alone
};

TEST_F(OtherEventsTest, TextBesideThemGoesIntoTheOwnEventAlone) {
    for (const Fixture& fixture : kFixtures) {
        SCOPED_TRACE(fixture.what);
        start(fixture);
        changeMessageOf(kDay, shown + "\r\nBring the forms");
        EXPECT_FALSE(syncOnce().somethingToLookAt);
        EXPECT_EQ(notes, "");
        expectOtherFilesAsWritten(fixture);
        EXPECT_EQ(ownEvent(), "Bring the forms");
        // The message stays as the user wrote it.
        EXPECT_EQ(messages(), withDay(shown + "\r\nBring the forms"));
        // Settled: the next sync writes nothing and says nothing.
        const std::string before = messageFileBytes();
        EXPECT_FALSE(syncOnce().somethingToLookAt);
        EXPECT_EQ(notes, "");
        EXPECT_EQ(messageFileBytes(), before);
        expectOtherFilesAsWritten(fixture);
    }
}

TEST_F(OtherEventsTest, AnEditedLineOfTheirsGoesIntoTheOwnEventAndTheirsStays) {
    for (const Fixture& fixture : kFixtures) {
        SCOPED_TRACE(fixture.what);
        start(fixture);
        const std::string firstLine = shown.substr(0, shown.find("\r\n"));
        changeMessageOf(kDay, firstLine + " moved to 10:00" + shown.substr(firstLine.size()));
        EXPECT_FALSE(syncOnce().somethingToLookAt);
        EXPECT_EQ(notes, "brindlemark: " + std::string(kDay) + ": vdir/" + fixture.files.begin()->first +
                             " is another program's event and stays as it is; the edited text goes into this "
                             "program's own event of the day\n");
        expectOtherFilesAsWritten(fixture);
        EXPECT_EQ(ownEvent(), shownText(firstLine) + " moved to 10:00");
        EXPECT_EQ(messages(), withDay(firstLine + " moved to 10:00\r\n" + shown));
        EXPECT_FALSE(syncOnce().somethingToLookAt);
        EXPECT_EQ(notes, "");
    }
}

TEST_F(OtherEventsTest, DeletingTheDayDeletesOnlyTheOwnEvent) {
    for (const Fixture& fixture : kFixtures) {
        SCOPED_TRACE(fixture.what);
        start(fixture);
        changeMessageOf(kDay, "Bring the forms\r\n" + shown);
        ASSERT_FALSE(syncOnce().somethingToLookAt);
        ASSERT_EQ(ownEvent(), "Bring the forms");
        changeMessageOf(kDay, "");
        EXPECT_FALSE(syncOnce().somethingToLookAt);
        std::string told;
        for (const auto& [name, bytes] : fixture.files) {
            told += "brindlemark: " + std::string(kDay) + ": vdir/" + name +
                    " is another program's event; its lines come back into the message with every sync until it "
                    "is deleted there\n";
        }
        EXPECT_EQ(notes, told);
        expectOtherFilesAsWritten(fixture);
        EXPECT_EQ(ownEvent(), "");
        EXPECT_EQ(messages(), withDay(shown));
    }
}

TEST_F(OtherEventsTest, TheirChangesAndDeletionsReachTheMessageAndLeaveTheOwnTextAlone) {
    start(kFixtures[2]);
    changeMessageOf(kDay, shown + "\r\nBring the forms");
    ASSERT_FALSE(syncOnce().somethingToLookAt);
    const std::string lunchMoved = otherEvent("lunch-1", "2027-01-11", "Lunch with Ann and Bo");
    writeEventFile("a-lunch.ics", lunchMoved);
    EXPECT_FALSE(syncOnce().somethingToLookAt);
    // Rewritten, the message shows the own text first, then the other programs' events.
    EXPECT_EQ(messages(), (Days{{kDay, "Bring the forms\r\n" + linesOf(lunchMoved) + "\r\n" + linesOf(kDentist)}}));
    EXPECT_EQ(ownEvent(), "Bring the forms");

    removeEventFile("b-zahnarzt.ics");
    EXPECT_FALSE(syncOnce().somethingToLookAt);
    EXPECT_EQ(messages(), (Days{{kDay, "Bring the forms\r\n" + linesOf(lunchMoved)}}));
    EXPECT_EQ(ownEvent(), "Bring the forms");
    EXPECT_EQ(vdirFile("a-lunch.ics"), lunchMoved);
}

// Invitations as Exchange sends them, each in a zone under a Windows name that only the
// file itself defines: both ends of the meeting are read in that zone, here Berlin's. The
// series leaves out its EXDATE (20 January in Sydney, the 19th in Berlin) and shows its
// moved occurrence in the place of the one it replaces.
TEST_F(OtherEventsTest, AnInvitationShowsTheTimesOfTheZoneItsFileDefines) {
    const LocalZone zone("Europe/Berlin");
    writeMessages({});
    writeEventFile("invitation.ics", otherCalendar("exchange_invitation.ics"));
    writeEventFile("series.ics", otherCalendar("exchange_series.ics"));
    EXPECT_FALSE(syncOnce().somethingToLookAt) << notes;
    EXPECT_EQ(messages(), (Days{{"2027-01-12",
                                 "10:00-11:00 Quartalszahlen @ Besprechungsraum 2\r\nHallo zusammen,\r\n\r\n"
                                 "bitte die Zahlen mitbringen.\r\n\r\n\r\n"
                                 "23:00-00:00 Sydney sync @ Microsoft Teams Meeting"},
                                {"2027-01-27", "01:00-02:00 Sydney sync (moved) @ Microsoft Teams Meeting"},
                                {"2027-02-02", "23:00-00:00 Sydney sync @ Microsoft Teams Meeting"}}));
}

// One file holding a whole calendar of other events, as some programs export it: every event
// shows on its day, two on one day one after the other, and the file stays as it is.
TEST_F(OtherEventsTest, EveryEventOfAFileOfManyShowsOnItsDay) {
    std::string file = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Exporter//EN\r\n";
    Days expected;
    for (int n = 1; n <= 25; ++n) {
        const std::string day = "2027-02-" + std::string(n < 10 ? "0" : "") + std::to_string(n == 25 ? 12 : n);
        std::string event = otherEvent("export-" + std::to_string(n), day, "Event " + std::to_string(n));
        file += event.substr(event.find("BEGIN:VEVENT"), event.find("END:VCALENDAR") - event.find("BEGIN:VEVENT"));
        std::string& shown = expected[day];
        shown += (shown.empty() ? "" : "\r\n") + std::string("Event ") + std::to_string(n);
    }
    file += "END:VCALENDAR\r\n";
    writeMessages({});
    writeEventFile("calendar.ics", file);
    EXPECT_FALSE(syncOnce().somethingToLookAt) << notes;
    EXPECT_EQ(notes, "");
    EXPECT_EQ(messages(), expected);
    EXPECT_FALSE(syncOnce().somethingToLookAt);
    EXPECT_EQ(notes, "");
    EXPECT_EQ(messages(), expected);
    EXPECT_EQ(vdirFiles(), std::vector<std::string>{"calendar.ics"});
    EXPECT_EQ(vdirFile("calendar.ics"), file);
}

}  // namespace
}  // namespace bm::test
