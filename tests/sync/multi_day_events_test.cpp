// Another program's event that covers several days shows on each of them, with that day's
// text as the import gives it; each day's lines are its own, so the user's changes to one day
// go into this program's own event of that day alone, and the event file stays theirs.
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

#include "exchange/ical/ics_events.h"
#include "exchange/message_text/message_text.h"
#include "exchange/sync/vdir_writes.h"
#include "faulty_vdir.h"
#include "support/faulty_file_system.h"
#include "sync_rig.h"

namespace bm::test {
namespace {

std::string skiWeekend(const std::string& lastDayAfter) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//khal//EN\r\nBEGIN:VEVENT\r\nUID:ski-1\r\n"
           "DTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:20270312\r\nDTEND;VALUE=DATE:" + lastDayAfter +
           "\r\nSUMMARY:Ski weekend\r\nLOCATION:Hintertux\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}
const std::string kNightTrain =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Phone//EN\r\nBEGIN:VEVENT\r\nUID:night-1\r\n"
    "DTSTAMP:20260101T000000Z\r\nDTSTART:20270105T220000\r\nDTEND:20270106T010000\r\nSUMMARY:Night train\r\n"
    "LOCATION:Hamburg Hbf\r\nDESCRIPTION:Car 7\\, seat 21\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";

// Each day the file's event covers -> the lines the import gives it there.
Days linesByDay(const std::string& ics) {
    Days days;
    const IcsEvents read = readIcsEvents(ics, {});
    for (const EventDay& on : read.events.at(0).days) {
        days[isoDateText(on.date)] = storedText(on.text).bytes;
    }
    return days;
}

struct Fixture {
    const char* what;
    std::string name;
    std::string bytes;
    std::size_t days;  // how many days it covers
};

const Fixture kFixtures[] = {
    {"an all-day event over three days", "ski.ics", skiWeekend("20270315"), 3},
    {"a timed event across midnight", "night.ics", kNightTrain, 2},
};

class MultiDayEventsTest : public SyncRig {
protected:
    void start(const Fixture& fixture) {
        writeMessages({});
        writeEventFile(fixture.name, fixture.bytes);
        ASSERT_FALSE(syncOnce().somethingToLookAt) << notes;
        shown = linesByDay(fixture.bytes);
        ASSERT_EQ(shown.size(), fixture.days);
    }
    std::string ownEventOf(const std::string& day) const {
        const std::string own = sync::eventFileName(parseIsoDate(day).value());
        if (!dir.exists("vdir/" + own)) return {};
        return readIcsEvents(vdirFile(own), {}).events.at(0).text;
    }
    Days shown;  // what each day shows of the event
};

TEST_F(MultiDayEventsTest, ShowsOnEveryDayItCoversAndSettles) {
    for (const Fixture& fixture : kFixtures) {
        SCOPED_TRACE(fixture.what);
        start(fixture);
        EXPECT_EQ(notes, "");
        EXPECT_EQ(messages(), shown);
        // Nothing changed: nothing written, the event file not read again.
        const std::string message = messageFileBytes();
        const std::string state = vdirFile(sync::kStatePath);
        EXPECT_FALSE(syncSeeingReads().contains(fixture.name));
        EXPECT_EQ(notes, "");
        EXPECT_EQ(messageFileBytes(), message);
        EXPECT_EQ(vdirFile(sync::kStatePath), state);
        EXPECT_EQ(vdirFile(fixture.name), fixture.bytes);
        removeEventFile(fixture.name);
        ASSERT_FALSE(syncOnce().somethingToLookAt) << notes;
        EXPECT_EQ(messages(), Days{});
    }
}

// A file of more days than a year from the server shows on a year of them only, and says so,
// so that one file cannot fill the message file: an event over two years on its first year,
// a daily series (within the window, from the first day of last year to the last of next
// year) on the year from the first day of this year.
TEST_F(MultiDayEventsTest, AFileOfMoreThanAYearOfDaysShowsOnAYearOfThem) {
    const struct {
        const char* what;
        std::string bytes;
        const char* note;
        const char* first;
        const char* last;
    } cases[] = {
        {"an event over two years", skiWeekend("20290312"),
         "brindlemark: long.ics: its event covers 731 days; shown on its first 366\n", "2027-03-12", "2028-03-11"},
        {"a daily series since 2020",
         "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Phone//EN\r\nBEGIN:VEVENT\r\nUID:pills-1\r\n"
         "DTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:20200101\r\nRRULE:FREQ=DAILY\r\nSUMMARY:Pills\r\n"
         "END:VEVENT\r\nEND:VCALENDAR\r\n",
         "brindlemark: long.ics: its event covers 1095 days; shown on 366 of them from 2026-01-01\n", "2026-01-01",
         "2027-01-01"},
    };
    for (const auto& file : cases) {
        SCOPED_TRACE(file.what);
        std::filesystem::remove_all(vdirPath());
        writeMessages({});
        writeEventFile("long.ics", file.bytes);
        syncOnce();
        EXPECT_EQ(notes, file.note);
        const Days shownNow = messages();
        ASSERT_EQ(shownNow.size(), 366u);
        EXPECT_EQ(shownNow.begin()->first, file.first);
        EXPECT_EQ(shownNow.rbegin()->first, file.last);
        EXPECT_EQ(vdirFile("long.ics"), file.bytes);
    }
}

// The event's program moves or shortens it: every day it left loses its lines, every day
// it reaches gets them, and a day with the user's own text keeps that text.
TEST_F(MultiDayEventsTest, ItsNewDaysReplaceTheOldOnes) {
    const struct {
        const char* what;
        std::string bytes;
    } changes[] = {
        {"shortened by a day", skiWeekend("20270314")},
        {"lengthened by a day", skiWeekend("20270316")},
        {"made one day", skiWeekend("20270313")},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        start(kFixtures[0]);
        changeMessageOf("2027-03-14", shown.at("2027-03-14") + "\r\nWax the skis");
        ASSERT_FALSE(syncOnce().somethingToLookAt) << notes;
        writeEventFile("ski.ics", change.bytes);
        EXPECT_FALSE(syncOnce().somethingToLookAt) << notes;
        Days expected = linesByDay(change.bytes);
        std::string& waxDay = expected["2027-03-14"];
        waxDay = "Wax the skis" + (waxDay.empty() ? "" : "\r\n" + waxDay);
        EXPECT_EQ(messages(), expected);
        EXPECT_EQ(ownEventOf("2027-03-14"), "Wax the skis");
        EXPECT_EQ(vdirFile("ski.ics"), change.bytes);
        EXPECT_FALSE(syncSeeingReads().contains("ski.ics"));
        EXPECT_EQ(messages(), expected);
        removeEventFile("ski.ics");
        removeEventFile("20270314@brindlemark.ics");
        writeMessages({});
        ASSERT_FALSE(syncOnce().somethingToLookAt) << notes;
    }
}

TEST_F(MultiDayEventsTest, AnEditOnOneDayGoesIntoThatDaysOwnEvent) {
    start(kFixtures[0]);
    const std::string middle = shown.at("2027-03-13");
    const std::string firstLine = middle.substr(0, middle.find("\r\n"));
    changeMessageOf("2027-03-13", firstLine + " with Ann" + middle.substr(firstLine.size()));
    EXPECT_FALSE(syncOnce().somethingToLookAt);
    EXPECT_EQ(notes, "brindlemark: 2027-03-13: vdir/ski.ics is another program's event and stays as it is; the "
                     "edited text goes into this program's own event of the day\n");
    EXPECT_EQ(vdirFile("ski.ics"), kFixtures[0].bytes);
    EXPECT_EQ(ownEventOf("2027-03-13"), shownText(firstLine) + " with Ann");
    EXPECT_EQ(ownEventOf("2027-03-12"), "");
    EXPECT_EQ(ownEventOf("2027-03-14"), "");
    Days expected = shown;
    expected["2027-03-13"] = firstLine + " with Ann\r\n" + middle;
    EXPECT_EQ(messages(), expected);
    EXPECT_FALSE(syncOnce().somethingToLookAt);
    EXPECT_EQ(notes, "");
    EXPECT_EQ(messages(), expected);
}

// Its lines deleted on one day: that day's own event goes, the event file stays, and its
// lines come back on that day alone.
TEST_F(MultiDayEventsTest, DeletingOneDayTouchesThatDayAlone) {
    start(kFixtures[1]);
    changeMessageOf("2027-01-06", "Taxi home\r\n" + shown.at("2027-01-06"));
    ASSERT_FALSE(syncOnce().somethingToLookAt) << notes;
    ASSERT_EQ(ownEventOf("2027-01-06"), "Taxi home");
    changeMessageOf("2027-01-06", "");
    EXPECT_FALSE(syncOnce().somethingToLookAt);
    EXPECT_EQ(notes, "brindlemark: 2027-01-06: vdir/night.ics is another program's event; its lines come back into "
                     "the message with every sync until it is deleted there\n");
    EXPECT_EQ(vdirFile("night.ics"), kNightTrain);
    EXPECT_EQ(ownEventOf("2027-01-06"), "");
    EXPECT_EQ(messages(), shown);
}

// A state written when each file had one day, as that sync left the event: on its first
// day. The file stays there while unchanged (it is not read); once its program writes it
// again, it shows on every day it covers.
TEST_F(MultiDayEventsTest, AStateOfOneDayPerFileKeepsItsDayUntilTheFileChanges) {
    start(kFixtures[0]);
    std::string state = vdirFile(sync::kStatePath);
    for (const std::string further : {"also 2027-03-13 ski.ics\n", "also 2027-03-14 ski.ics\n", "shown 2027-03-13 ",
                                      "shown 2027-03-14 "}) {
        const std::size_t at = state.find(further);
        ASSERT_NE(at, std::string::npos) << further;
        state.erase(at, state.find('\n', at) + 1 - at);
    }
    writeEventFile(sync::kStatePath, state);
    writeMessages({{"2027-03-12", shown.at("2027-03-12")}});
    EXPECT_FALSE(syncSeeingReads().contains("ski.ics"));
    EXPECT_EQ(notes, "");
    EXPECT_EQ(messages(), (Days{{"2027-03-12", shown.at("2027-03-12")}}));
    std::string again = kFixtures[0].bytes;
    again.replace(again.find("UID:ski-1"), 9, "UID:ski-10");
    writeEventFile("ski.ics", again);
    EXPECT_FALSE(syncOnce().somethingToLookAt) << notes;
    EXPECT_EQ(messages(), shown);
    EXPECT_NE(vdirFile(sync::kStatePath).find("also 2027-03-14 ski.ics\n"), std::string::npos);
}

// Days fuller than a record: twelve events of three days each share them, and their lines
// are cut at 400 characters, some events not shown at all. A sync with nothing to do reads
// none of their files.
TEST_F(MultiDayEventsTest, FullDaysReadNoUnchangedFileAgain) {
    writeMessages({});
    for (int number = 10; number < 22; ++number) {
        std::string bytes = skiWeekend("20270315");
        bytes.replace(bytes.find("UID:ski-1"), 9, "UID:full-" + std::to_string(number));
        bytes.replace(bytes.find("SUMMARY:Ski weekend"), 19, "SUMMARY:" + std::string(50, static_cast<char>('a' + number - 10)));
        writeEventFile("full-" + std::to_string(number) + ".ics", bytes);
    }
    syncOnce();
    const Days full = messages();
    ASSERT_EQ(full.size(), 3u);
    ASSERT_EQ(full.at("2027-03-13").size(), 400u);
    const std::string message = messageFileBytes();
    const std::string state = vdirFile(sync::kStatePath);
    for (int sync = 0; sync < 2; ++sync) {
        EXPECT_EQ(syncSeeingReads(), std::multiset<std::string>{sync::kStatePath});
        EXPECT_EQ(messageFileBytes(), message);
        EXPECT_EQ(vdirFile(sync::kStatePath), state);
    }
    // One of them gone: the room it leaves goes to those not shown before, on all three days.
    removeEventFile("full-10.ics");
    syncOnce();
    ASSERT_EQ(messages().size(), 3u);
    for (const auto& [day, text] : messages()) {
        EXPECT_TRUE(text.starts_with(std::string(50, 'b'))) << text;
        EXPECT_EQ(text.size(), 400u) << text;
    }
}

// Lines added to the state by hand that place the event's file on a day it does not cover,
// and claim this program's own text of that day as the event's lines, are ignored: the day
// is compared as if they were not there, and the own event stays with its message.
TEST_F(MultiDayEventsTest, StateLinesThatDisagreeWithTheirFileAreIgnored) {
    for (const std::string day : {"2027-03-01", "2027-03-20"}) {
        SCOPED_TRACE(day);
        start(kFixtures[0]);
        changeMessageOf(day, "Dentist");
        ASSERT_FALSE(syncOnce().somethingToLookAt) << notes;
        ASSERT_EQ(ownEventOf(day), "Dentist");
        char hash[17];
        std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(sync::textHash("Dentist")));
        writeEventFile(sync::kStatePath, vdirFile(sync::kStatePath) + "also " + day + " ski.ics\nshown " + day + " " +
                                             hash + " 1 ski.ics\n");
        Days expected = shown;
        expected[day] = "Dentist";
        for (int sync = 0; sync < 2; ++sync) {
            EXPECT_FALSE(syncOnce().somethingToLookAt) << notes;
            EXPECT_EQ(notes, "");
            EXPECT_EQ(messages(), expected);
            EXPECT_EQ(ownEventOf(day), "Dentist");
        }
        // Once settled, the file is not read for the day the added line named.
        EXPECT_FALSE(syncSeeingReads().contains("ski.ics"));
        removeEventFile("ski.ics");
        removeEventFile(sync::eventFileName(parseIsoDate(day).value()));
        std::filesystem::remove_all(vdirPath() + "/.brindlemark");
    }
}

}  // namespace
}  // namespace bm::test
