// Which files of the vdir a sync may replace or remove: only this program's own event of a
// day, proven by its form (one day, the UID this program gives that day) and by what the
// state remembers of it. A file under the own name holding another event, an own event
// another program made into one over several days, and a second file with the own UID are
// other programs' events: shown, never written, and the own text gets a free name.
#include <filesystem>

#include "exchange/ical/ics_events.h"
#include "exchange/sync/own_uid.h"
#include "exchange/sync/vdir_writes.h"
#include "sync_rig.h"

namespace bm::test {
namespace {

class OwnFilesTest : public SyncRig {
protected:
    // The text of the one file holding one of this program's UIDs for `day` as a one-day
    // event that does not repeat, and how many such files there are.
    std::pair<std::string, int> ownEvents(const std::string& day) const {
        std::string compact = day;
        std::erase(compact, '-');
        std::pair<std::string, int> found{"", 0};
        for (const std::string& name : vdirFiles()) {
            if (!name.ends_with(".ics")) continue;
            const IcsEvents read = readIcsEvents(vdirFile(name), {});
            if (read.events.empty() || !sync::isOwnUid(parseIsoDate(day).value(), read.events[0].uid)) continue;
            if (read.events[0].days.size() != 1 || read.events[0].repeats) continue;
            found = {read.events[0].text, found.second + 1};
        }
        return found;
    }
};

// A file under the name this program gives a day holds another program's event: it stays
// as it is through every sync, its lines come and go with it, and the day's own text goes
// under a free name.
TEST_F(OwnFilesTest, AFileUnderTheOwnNameHoldingAnotherEventIsNeverWritten) {
    const struct {
        const char* what;
        std::string eventDay;
        std::string shownOnTheDay;  // what the day's message shows of it
    } cases[] = {
        {"its event on that day", "2027-01-05", "\r\nParty at Ann's"},
        {"its event on another day", "2027-02-01", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(vdirPath());
        const std::string theirs = otherEvent("party-7", c.eventDay, "Party at Ann's");
        writeEventFile("20270105@brindlemark.ics", theirs);
        writeMessages({{"2027-01-05", "Dentist"}});
        EXPECT_FALSE(syncOnce().somethingToLookAt) << notes;
        EXPECT_EQ(vdirFile("20270105@brindlemark.ics"), theirs);
        EXPECT_EQ(messages().at("2027-01-05"), "Dentist" + c.shownOnTheDay);
        EXPECT_EQ(ownEvents("2027-01-05"), (std::pair<std::string, int>{"Dentist", 1}));

        changeMessageOf("2027-01-05", "Dentist 9:30" + c.shownOnTheDay);
        EXPECT_FALSE(syncOnce().somethingToLookAt) << notes;
        EXPECT_EQ(vdirFile("20270105@brindlemark.ics"), theirs);
        EXPECT_EQ(ownEvents("2027-01-05"), (std::pair<std::string, int>{"Dentist 9:30", 1}));

        // Their event deleted in their program: its lines leave the message, the own text stays.
        removeEventFile("20270105@brindlemark.ics");
        EXPECT_FALSE(syncOnce().somethingToLookAt) << notes;
        EXPECT_EQ(messages().at("2027-01-05"), "Dentist 9:30");
        EXPECT_EQ(ownEvents("2027-01-05"), (std::pair<std::string, int>{"Dentist 9:30", 1}));
        changeMessageOf("2027-01-05", "");
        EXPECT_FALSE(syncOnce().somethingToLookAt) << notes;
        EXPECT_EQ(ownEvents("2027-01-05").second, 0);
        EXPECT_EQ(messages(), Days{});
    }
}

// khal makes this program's event of 4 January one of 4-6 January, or one that repeats every
// fifth year, whose only occurrence within the window is that day (same file, same UID), and
// the day is edited in the calendar meanwhile: khal's event is khal's from then on, on each
// of its days, and the edit goes into an own event of its own.
TEST_F(OwnFilesTest, AnOwnEventMadeLongerOrRepeatingByAnotherProgramIsTheirsFromThen) {
    const struct {
        const char* what;
        std::string change;  // the lines khal puts in place of the event's end
        Days shown;
    } cases[] = {
        {"made longer", "DTEND;VALUE=DATE:20270107\r\n",
         {{"2027-01-04", "Ski with Ann\r\nMoved by khal"}, {"2027-01-05", "Moved by khal"}, {"2027-01-06", "Moved by khal"}}},
        {"made repeating", "RRULE:FREQ=YEARLY;INTERVAL=5\r\n", {{"2027-01-04", "Ski with Ann\r\nMoved by khal"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(vdirPath());
        writeMessages({{"2027-01-04", "Ski"}});
        ASSERT_FALSE(syncOnce().somethingToLookAt) << notes;
        const std::string moved =
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//khal//EN\r\nBEGIN:VEVENT\r\nUID:20270104@brindlemark\r\n"
            "DTSTAMP:20270101T000000Z\r\nDTSTART;VALUE=DATE:20270104\r\n" + c.change +
            "SUMMARY:Moved by khal\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
        writeEventFile("20270104@brindlemark.ics", moved);
        changeMessageOf("2027-01-04", "Ski with Ann");

        EXPECT_FALSE(syncOnce().somethingToLookAt) << notes;
        EXPECT_EQ(notes, "brindlemark: 20270104@brindlemark.ics: was this program's event of 2027-01-04; another "
                         "program made it one of its own, left as it is from now on\n");
        EXPECT_EQ(vdirFile("20270104@brindlemark.ics"), moved);
        EXPECT_EQ(messages(), c.shown);
        EXPECT_EQ(ownEvents("2027-01-04"), (std::pair<std::string, int>{"Ski with Ann", 1}));
        for (int sync = 0; sync < 2; ++sync) {
            EXPECT_FALSE(syncOnce().somethingToLookAt) << notes;
            EXPECT_EQ(notes, "");
            EXPECT_EQ(vdirFile("20270104@brindlemark.ics"), moved);
            EXPECT_EQ(messages(), c.shown);
        }
    }
}

// A second file carrying the own UID of a day (a copy another program made), before or after
// the own file in name order: the one the state knows stays the day's own event, the copy
// is another program's, shown and never touched, also when the day is deleted.
TEST_F(OwnFilesTest, ASecondFileWithTheOwnUidIsAnotherProgramsEvent) {
    for (const std::string copy : {"0-copy.ics", "zz-copy.ics"}) {
        SCOPED_TRACE(copy);
        std::filesystem::remove_all(vdirPath());
        writeMessages({{"2027-01-05", "Dentist"}});
        ASSERT_FALSE(syncOnce().somethingToLookAt) << notes;
        const std::string copied = otherEvent("20270105@brindlemark", "2027-01-05", "Copy of the dentist");
        writeEventFile(copy, copied);
        EXPECT_FALSE(syncOnce().somethingToLookAt) << notes;
        EXPECT_EQ(messages().at("2027-01-05"), "Dentist\r\nCopy of the dentist");

        changeMessageOf("2027-01-05", "Dentist 9:30\r\nCopy of the dentist");
        EXPECT_FALSE(syncOnce().somethingToLookAt) << notes;
        EXPECT_EQ(vdirFile(copy), copied);
        EXPECT_EQ(readIcsEvents(vdirFile("20270105@brindlemark.ics"), {}).events.at(0).text, "Dentist 9:30");

        changeMessageOf("2027-01-05", "");
        syncOnce();
        EXPECT_EQ(vdirFile(copy), copied);
        EXPECT_FALSE(dir.exists("vdir/20270105@brindlemark.ics"));
        EXPECT_EQ(messages(), (Days{{"2027-01-05", "Copy of the dentist"}}));
    }
}

// A state edited by hand to call another program's unchanged file this program's own event
// of its day: the file is read before it would be replaced or removed, and stays as it is.
TEST_F(OwnFilesTest, AStateLineCallingAnotherProgramsFileOwnIsNotBelieved) {
    const std::string theirs = otherEvent("party-7", "2027-01-05", "Party at Ann's");
    writeEventFile("party.ics", theirs);
    writeMessages({});
    ASSERT_FALSE(syncOnce().somethingToLookAt) << notes;
    std::string state = vdirFile(sync::kStatePath);
    const std::size_t line = state.find("file 2027-01-05 ");
    ASSERT_NE(line, std::string::npos) << state;
    state.replace(line, 5, "own ");
    writeEventFile(sync::kStatePath, state);
    for (const std::string text : {"Party at Ann's, bring wine", ""}) {
        SCOPED_TRACE(text);
        changeMessageOf("2027-01-05", text);
        syncOnce();
        EXPECT_EQ(vdirFile("party.ics"), theirs);
    }
}

// The day's own UIDs: the plain one and the numbered ones that free names take; an export's
// UID (date and hash), another day's, or a number no name takes is no own UID.
TEST(OwnUidTest, TellsTheDaysOwnUidsFromOthers) {
    const sync::Day day{2027, 1, 5};
    EXPECT_EQ(sync::ownUid(day), "20270105@brindlemark");
    EXPECT_EQ(sync::ownUid(day, 2), "20270105-2@brindlemark");
    const struct {
        const char* uid;
        bool own;
    } cases[] = {
        {"20270105@brindlemark", true},       {"20270105-2@brindlemark", true},
        {"20270105-999@brindlemark", true},   {"20270105-1@brindlemark", false},
        {"20270105-02@brindlemark", false},   {"20270105-1000@brindlemark", false},
        {"20270106@brindlemark", false},      {"20270105-0123456789abcdef@brindlemark", false},
        {"20270105-@brindlemark", false},     {"20270105-2@brindlemark.org", false},
        {"x20270105@brindlemark", false},     {"20270105-2x@brindlemark", false},
    };
    for (const auto& c : cases) EXPECT_EQ(sync::isOwnUid(day, c.uid), c.own) << c.uid;
}

}  // namespace
}  // namespace bm::test
