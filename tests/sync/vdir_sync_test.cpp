// Syncs between a message file and a vdir, seen from both sides as their users see them.
#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/errors/run_error.h"
#include "exchange/ical/ics_events.h"
#include "exchange/sync/sync_state.h"
#include "exchange/sync/vdir_writes.h"
#include "faulty_vdir.h"
#include "support/faulty_file_system.h"
#include "support/hostile_ics.h"
#include "sync_rig.h"

namespace bm::test {
namespace {

class VdirSyncTest : public SyncRig {
public:
    using SyncRig::changeMessageOf;
    // Both sides hold these days after a first sync.
    void startSynced() {
        writeMessages({{"2026-12-24", "Pick up the cake"}, {"2026-12-31", "Party\r\nbring wine"}});
        ASSERT_FALSE(syncOnce().somethingToLookAt) << notes;
        ASSERT_EQ(events(), (Days{{"2026-12-24", "Pick up the cake"}, {"2026-12-31", "Party\nbring wine"}}));
    }
    // The event file of a day as another program rewrites it.
    void changeEventOf(const std::string& day, const std::string& summary) {
        std::string compact = day;
        std::erase(compact, '-');
        writeEventFile(compact + "@brindlemark.ics", otherEvent(compact + "@brindlemark", day, summary));
    }
};

TEST_F(VdirSyncTest, AFirstSyncPutsEachSideOnTheOther) {
    writeMessages({{"2026-12-24", "Pick up the cake"}, {"2026-12-31", "Party\r\nbring wine"}});
    const std::string dentist = otherEvent("dentist-1", "2027-01-05", "Dentist\\, 9:30");
    writeEventFile("dentist-1.ics", dentist);

    EXPECT_FALSE(syncOnce().somethingToLookAt);
    EXPECT_EQ(notes, "");
    EXPECT_EQ(messages(), (Days{{"2026-12-24", "Pick up the cake"},
                                {"2026-12-31", "Party\r\nbring wine"},
                                {"2027-01-05", "Dentist, 9:30"}}));
    EXPECT_EQ(events(), (Days{{"2026-12-24", "Pick up the cake"},
                              {"2026-12-31", "Party\nbring wine"},
                              {"2027-01-05", "Dentist, 9:30"}}));
    // One file per day, named by its UID; the other program's file is as it wrote it.
    EXPECT_EQ(vdirFiles(),
              (std::vector<std::string>{"20261224@brindlemark.ics", "20261231@brindlemark.ics", "dentist-1.ics"}));
    EXPECT_EQ(vdirFile("dentist-1.ics"), dentist);
}

TEST_F(VdirSyncTest, ASecondSyncWithoutChangesWritesNothing) {
    startSynced();
    writeEventFile("dentist-1.ics", otherEvent("dentist-1", "2027-01-05", "Dentist"));
    ASSERT_FALSE(syncOnce().somethingToLookAt);
    const std::string fileBefore = messageFileBytes();
    std::map<std::string, std::filesystem::file_time_type> times;
    for (const std::string& name : vdirFiles()) times[name] = std::filesystem::last_write_time(vdirPath() + "/" + name);
    const std::string stateBefore = vdirFile(sync::kStatePath);

    EXPECT_FALSE(syncOnce().somethingToLookAt);
    EXPECT_EQ(messageFileBytes(), fileBefore);
    for (const std::string& name : vdirFiles()) {
        EXPECT_EQ(std::filesystem::last_write_time(vdirPath() + "/" + name), times[name]) << name;
    }
    EXPECT_EQ(vdirFile(sync::kStatePath), stateBefore);
}

// Nothing changed on either side: the vdir is listed once, no event file is read, and
// nothing is written, created, renamed or synced on either side. Other programs' names
// share long beginnings, are shorter than eight bytes, or hold bytes beyond ASCII.
TEST_F(VdirSyncTest, ASecondSyncWithoutChangesOnlyLooks) {
    startSynced();
    for (const char* name : {"dentist-1", "dentist-10", "dentist-2", "d", "a\xc3\xa9", "\xc3\xa9t\xc3\xa9", "dentist-1-"}) {
        writeEventFile(std::string(name) + ".ics", otherEvent(name, "2027-01-05", "Dentist"));
    }
    ASSERT_FALSE(syncOnce().somethingToLookAt);
    FaultyFileSystem fs{dir.path()};
    FaultyVdir vdir{vdirPath(), fs};
    EXPECT_FALSE(syncWith(fs, vdir).somethingToLookAt) << notes;
    std::map<std::string, int> vdirOperations;
    for (const std::string& line : fs.log()) {
        if (line.starts_with("vdir ")) ++vdirOperations[line.substr(5, line.find(' ', 5) - 5)];
        for (const char* write : {"write ", "truncate ", "rename ", "create ", "remove ", "sync "}) {
            EXPECT_FALSE(line.starts_with(write)) << line;
        }
    }
    const auto count = [&](const std::string& operation) { return vdirOperations[operation]; };
    EXPECT_EQ(count("list"), 2) << "the vdir and its own folder, each once";
    EXPECT_EQ(count("read"), 1) << "the state alone";
    for (const char* operation : {"create", "rename", "remove", "syncFile", "syncAllFiles", "syncFolder", "makeFolder"}) {
        EXPECT_EQ(count(operation), 0) << operation;
    }
}

// Nothing changed but the message file's time (an editor that saved the same bytes): the
// state is bound to the file at its new time, and the sync after that has nothing to do.
TEST_F(VdirSyncTest, AMessageFileTouchedSinceTheLastSyncIsBoundAtItsNewTime) {
    startSynced();
    const std::string file = dir.file(kMessageFileName);
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(90));
    const std::string touched = std::to_string(settings().modifiedNow());
    const auto binding = [&] {
        const std::string state = vdirFile(sync::kStatePath);
        const std::size_t start = state.find("\nmessage ") + 1;
        return state.substr(start, state.find('\n', start) - start);
    };
    ASSERT_EQ(binding().find(" " + touched + " "), std::string::npos);

    EXPECT_FALSE(syncOnce().somethingToLookAt) << notes;
    EXPECT_NE(binding().find(" " + touched + " "), std::string::npos) << binding();
    const std::string stateBefore = vdirFile(sync::kStatePath);
    EXPECT_FALSE(syncOnce().somethingToLookAt) << notes;
    EXPECT_EQ(notes, "");
    EXPECT_EQ(vdirFile(sync::kStatePath), stateBefore);
}

// A few days changed in the message file, the vdir as the last sync left it: the sync
// takes those days, and the state still knows every other day. Deletions are counted
// against all the days synced (six of twenty is no bulk deletion), a day deleted in the
// vdir afterwards is deleted in the file, and the state is written in its one form.
TEST_F(VdirSyncTest, AFewDaysChangedInTheFileLeaveEveryOtherDaySynced) {
    std::vector<std::pair<std::string, std::string>> records;
    Days expected;
    for (int day = 1; day <= 20; ++day) {
        const std::string date = "2026-03-" + std::string(day < 10 ? "0" : "") + std::to_string(day);
        records.emplace_back(date, "Day " + std::to_string(day));
        expected[date] = "Day " + std::to_string(day);
    }
    writeMessages(records);
    ASSERT_FALSE(syncOnce().somethingToLookAt) << notes;
    changeMessageOf("2026-03-05", "Day five\r\nchanged");
    expected["2026-03-05"] = "Day five\nchanged";
    for (int day = 10; day <= 15; ++day) {
        changeMessageOf("2026-03-" + std::to_string(day), "");
        expected.erase("2026-03-" + std::to_string(day));
    }
    changeMessageOf("2026-04-01", "New day");
    expected["2026-04-01"] = "New day";

    const sync::SyncOutcome outcome = syncOnce();
    EXPECT_FALSE(outcome.refused) << notes;
    EXPECT_FALSE(outcome.somethingToLookAt) << notes;
    EXPECT_EQ(events(), expected);
    const std::string state = vdirFile(sync::kStatePath);
    EXPECT_EQ(sync::formatState(sync::parseState(state)), state);

    removeEventFile("20260301@brindlemark.ics");
    EXPECT_FALSE(syncOnce().somethingToLookAt) << notes;
    EXPECT_FALSE(messages().contains("2026-03-01"));
    EXPECT_EQ(messages().at("2026-03-20"), "Day 20");
    EXPECT_EQ(messages().at("2026-04-01"), "New day");
}

TEST_F(VdirSyncTest, AChangeOnOneSideGoesAcross) {
    struct Case {
        const char* what;
        void (VdirSyncTest::*change)(const std::string&, const std::string&);
        std::string text;     // the new text; empty: deleted
        Days messages, events;
    };
    const Case cases[] = {
        {"message changed", &VdirSyncTest::changeMessageOf, "Pick up the cake at 5",
         {{"2026-12-24", "Pick up the cake at 5"}, {"2026-12-31", "Party\r\nbring wine"}},
         {{"2026-12-24", "Pick up the cake at 5"}, {"2026-12-31", "Party\nbring wine"}}},
        {"message deleted", &VdirSyncTest::changeMessageOf, "", {{"2026-12-31", "Party\r\nbring wine"}},
         {{"2026-12-31", "Party\nbring wine"}}},
        {"event changed", &VdirSyncTest::changeEventOf, "Cake from the bakery",
         {{"2026-12-24", "Cake from the bakery"}, {"2026-12-31", "Party\r\nbring wine"}},
         {{"2026-12-24", "Cake from the bakery"}, {"2026-12-31", "Party\nbring wine"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startSynced();
        (this->*c.change)("2026-12-24", c.text);
        EXPECT_FALSE(syncOnce().somethingToLookAt);
        EXPECT_EQ(messages(), c.messages);
        EXPECT_EQ(events(), c.events);
        std::filesystem::remove_all(vdirPath());
    }
}

TEST_F(VdirSyncTest, AnEventRemovedDeletesEveryRecordOfItsDay) {
    // The day is stored twice, as the format allows; neither copy may come back.
    writeMessages({{"2026-12-24", "Pick up the cake"}, {"2026-12-24", "an older copy"}});
    ASSERT_FALSE(syncOnce().somethingToLookAt);
    removeEventFile("20261224@brindlemark.ics");
    EXPECT_FALSE(syncOnce().somethingToLookAt);
    EXPECT_EQ(messages(), Days{});
    const std::string bytes = messageFileBytes();
    ASSERT_EQ(bytes.size(), 2 * kRecordLength);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), kDeletedMark);
    EXPECT_EQ(static_cast<unsigned char>(bytes[kRecordLength]), kDeletedMark);
    EXPECT_FALSE(syncOnce().somethingToLookAt);
    EXPECT_EQ(events(), Days{});
}

TEST_F(VdirSyncTest, ChangedOnBothSidesLosesNothingAndIsNamed) {
    startSynced();
    changeMessageOf("2026-12-24", "Cake: chocolate");
    changeEventOf("2026-12-24", "Cake: lemon");
    EXPECT_TRUE(syncOnce().somethingToLookAt);
    EXPECT_EQ(notes, "brindlemark: 2026-12-24: changed on both sides; the vdir's text is appended to the message "
                     "file's on a new line\n");
    EXPECT_EQ(messages().at("2026-12-24"), "Cake: chocolate\r\nCake: lemon");
    EXPECT_EQ(events().at("2026-12-24"), "Cake: chocolate\nCake: lemon");
    EXPECT_EQ(vdirFiles(sync::kConflictsFolder), std::vector<std::string>{});
}

TEST_F(VdirSyncTest, AConflictTooLongToJoinIsKeptAsideAndNamed) {
    startSynced();
    const std::string mine(300, 'm'), theirs(150, 't');
    changeMessageOf("2026-12-24", mine);
    changeEventOf("2026-12-24", theirs);
    EXPECT_TRUE(syncOnce().somethingToLookAt);
    EXPECT_EQ(messages().at("2026-12-24"), mine);
    EXPECT_EQ(events().at("2026-12-24"), mine);
    const std::vector<std::string> kept = vdirFiles(sync::kConflictsFolder);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(kept[0].starts_with("2026-12-24-")) << kept[0];
    EXPECT_EQ(vdirFile(std::string(sync::kConflictsFolder) + "/" + kept[0]), theirs + "\n");
    EXPECT_EQ(notes, "brindlemark: 2026-12-24: changed on both sides; the message file's text is kept, the other is in "
                     "vdir/.brindlemark/conflicts/" + kept[0] + "\n");
    // Settled: the next sync has nothing to say.
    EXPECT_FALSE(syncOnce().somethingToLookAt);
    EXPECT_EQ(notes, "");
}

TEST_F(VdirSyncTest, AChangeBeatsADeletionOnTheOtherSide) {
    startSynced();
    changeMessageOf("2026-12-24", "");
    changeEventOf("2026-12-24", "Cake after all");
    changeMessageOf("2026-12-31", "Party at nine");
    removeEventFile("20261231@brindlemark.ics");
    EXPECT_FALSE(syncOnce().somethingToLookAt);
    EXPECT_EQ(messages(), (Days{{"2026-12-24", "Cake after all"}, {"2026-12-31", "Party at nine"}}));
    EXPECT_EQ(events(), (Days{{"2026-12-24", "Cake after all"}, {"2026-12-31", "Party at nine"}}));
}

TEST_F(VdirSyncTest, SeveralEventsOfADayAreOneMessageAndAnEditGoesIntoTheOwnEventOnly) {
    const std::string lunch = otherEvent("b-lunch", "2027-01-05", "Lunch with Ann");
    const std::string dentist = otherEvent("a-dentist", "2027-01-05", "Dentist");
    writeEventFile("b-lunch.ics", lunch);
    writeEventFile("a-dentist.ics", dentist);
    ASSERT_FALSE(syncOnce().somethingToLookAt);
    EXPECT_EQ(messages(), (Days{{"2027-01-05", "Dentist\r\nLunch with Ann"}}));
    EXPECT_EQ(vdirFiles(), (std::vector<std::string>{"a-dentist.ics", "b-lunch.ics"}));

    changeMessageOf("2027-01-05", "Dentist\r\nLunch with Ann and Bo");
    EXPECT_FALSE(syncOnce().somethingToLookAt);
    EXPECT_EQ(vdirFiles(), (std::vector<std::string>{"20270105@brindlemark.ics", "a-dentist.ics", "b-lunch.ics"}));
    EXPECT_EQ(vdirFile("a-dentist.ics"), dentist);
    EXPECT_EQ(vdirFile("b-lunch.ics"), lunch);
    EXPECT_EQ(readIcsEvents(vdirFile("20270105@brindlemark.ics"), {}).events.at(0).text, "Lunch with Ann and Bo");
    EXPECT_EQ(messages(), (Days{{"2027-01-05", "Lunch with Ann and Bo\r\nDentist\r\nLunch with Ann"}}));
    EXPECT_EQ(notes, "brindlemark: 2027-01-05: vdir/b-lunch.ics is another program's event and stays as it is; "
                     "the edited text goes into this program's own event of the day\n");
}

TEST_F(VdirSyncTest, WhatATextLosesOnItsWayInIsNamed) {
    struct Case {
        const char* what;
        std::string summary;    // as the other program writes it
        std::string message;    // what the day's message becomes
        std::string note;       // what the sync tells, after the day
    };
    const Case cases[] = {
        {"a character CP437 lacks", "Snow \xE2\x98\x83 day", "Snow day",
         "1 character without a form in code page 437 dropped (\xE2\x98\x83)"},
        {"a text beyond 400 characters", std::string(450, 'x'), std::string(400, 'x'), "50 characters beyond 400 cut"},
        {"a script CP437 does not hold", "Γιορτή της Μαρίας", "Giorte tes Marias",
         "written in Latin: \"Γιορτή της Μαρίας\" as \"Giorte tes Marias\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeEventFile("other.ics", otherEvent("other", "2027-01-05", c.summary));
        EXPECT_TRUE(syncOnce().somethingToLookAt);
        EXPECT_EQ(messages().at("2027-01-05"), c.message);
        EXPECT_NE(notes.find("brindlemark: 2027-01-05: "), std::string::npos) << notes;
        EXPECT_NE(notes.find(c.note), std::string::npos) << notes;
        // The other program's event stays as it wrote it until the message changes.
        EXPECT_EQ(events().at("2027-01-05"), c.summary);
        EXPECT_FALSE(syncOnce().somethingToLookAt);
        std::filesystem::remove_all(vdirPath());
        std::filesystem::remove(dir.file(kMessageFileName));
    }
}

// The vdir with another program at work: as the sync makes its first file durable, that
// program writes one event file anew with the bytes it had.
class RewrittenMeanwhile final : public sync::VdirFiles {
public:
    RewrittenMeanwhile(const std::string& vdir, std::string rewritten)
        : inner_(sync::openVdir(vdir)), path_(vdir + "/" + rewritten) {}
    std::vector<Entry> list(std::string_view folder) override { return inner_->list(folder); }
    std::optional<sync::FileStamp> identity(std::string_view path) override { return inner_->identity(path); }
    std::optional<std::string> read(std::string_view path, std::size_t limit) override { return inner_->read(path, limit); }
    void create(std::string_view path, std::string_view bytes) override { inner_->create(path, bytes); }
    void syncFile(std::string_view path) override {
        if (!done_) rewrite();
        inner_->syncFile(path);
    }
    void syncAllFiles() override { inner_->syncAllFiles(); }
    void rename(std::string_view from, std::string_view to) override { inner_->rename(from, to); }
    void remove(std::string_view path) override { inner_->remove(path); }
    void makeFolder(std::string_view path) override { inner_->makeFolder(path); }
    void syncFolder(std::string_view folder) override { inner_->syncFolder(folder); }

private:
    void rewrite() {
        done_ = true;
        std::ifstream in(path_, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        std::filesystem::remove(path_);
        std::ofstream(path_, std::ios::binary) << bytes;
    }
    std::unique_ptr<sync::VdirFiles> inner_;
    std::string path_;
    bool done_ = false;
};

TEST_F(VdirSyncTest, ADayLeftForTheNextSyncIsDecidedFromTheLastOneSynced) {
    startSynced();
    changeMessageOf("2026-12-24", "Pick up the cake at 5");
    {
        PosixFileSystem fs{dir.path()};
        RewrittenMeanwhile vdir{vdirPath(), "20261224@brindlemark.ics"};
        EXPECT_FALSE(syncWith(fs, vdir).somethingToLookAt);
    }
    EXPECT_EQ(events().at("2026-12-24"), "Pick up the cake");
    // The rewritten file holds the text last synced: the message's change goes across alone.
    EXPECT_FALSE(syncOnce().somethingToLookAt) << notes;
    EXPECT_EQ(messages().at("2026-12-24"), "Pick up the cake at 5");
    EXPECT_EQ(events().at("2026-12-24"), "Pick up the cake at 5");
}

// Another program's timed event over two days, with a place and a description: its message
// is the text the import gives it, on each day it covers.
TEST_F(VdirSyncTest, AnotherProgramsEventBecomesTheTextTheImportGivesIt) {
    writeEventFile("night.ics", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//Other//EN\r\nBEGIN:VEVENT\r\n"
                                "UID:night\r\nDTSTART:20270105T220000\r\nDTEND:20270106T010000\r\n"
                                "SUMMARY:Night train\r\nLOCATION:Hamburg Hbf\r\nDESCRIPTION:Car 7\\, seat 21\r\n"
                                "END:VEVENT\r\nEND:VCALENDAR\r\n");
    EXPECT_FALSE(syncOnce().somethingToLookAt) << notes;
    const std::string night = "22:00-01:00 Night train @ Hamburg Hbf\r\nCar 7, seat 21";
    EXPECT_EQ(messages(), (Days{{"2027-01-05", night}, {"2027-01-06", "(continued) " + night}}));
}

TEST_F(VdirSyncTest, FilesThatAreNoDayEventsAreLeftAsTheyAre) {
    const std::string noStart =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VEVENT\r\nUID:n\r\nSUMMARY:no start\r\nEND:VEVENT\r\n"
        "END:VCALENDAR\r\n";
    writeEventFile("no-start.ics", noStart);
    writeEventFile("notes.txt", "not a calendar");
    writeEventFile(".hidden.ics", otherEvent("hidden", "2027-01-05", "hidden"));
    writeEventFile("far.ics", otherEvent("far", "2150-01-01", "too late"));
    // In a zone held to the budget only up to a few years past 2099.
    writeEventFile("far-zone.ics", lateSecondlyZoneIcs());
    EXPECT_FALSE(syncOnce().somethingToLookAt);
    EXPECT_EQ(messages(), Days{});
    EXPECT_NE(notes.find("brindlemark: no-start.ics: no event with a day of 1899-2099, nor a repeating one within "
                         "2025-01-01 to 2027-12-31; left as it is"),
              std::string::npos) << notes;
    EXPECT_NE(notes.find("far.ics"), std::string::npos) << notes;
    EXPECT_NE(notes.find("brindlemark: far-zone.ics: no event with a day of 1899-2099, nor a repeating one within "
                         "2025-01-01 to 2027-12-31; left as it is"),
              std::string::npos) << notes;
    EXPECT_EQ(vdirFile("no-start.ics"), noStart);
    EXPECT_EQ(vdirFile("far-zone.ics"), lateSecondlyZoneIcs());
    EXPECT_EQ(vdirFile("notes.txt"), "not a calendar");
}

TEST_F(VdirSyncTest, NothingIsWrittenThroughALinkPlantedInTheVdir) {
    writeMessages({{"2026-12-24", "Pick up the cake"}});
    const std::string outside = dir.file("outside");
    std::filesystem::create_directories(outside);
    dir.write("outside/victim", "not yours");
    std::filesystem::create_directories(vdirPath());
    // A link in place of the temporary name of the day's event file.
    std::filesystem::create_symlink(outside + "/victim", vdirPath() + "/.20261224@brindlemark.ics.brindlemark-new");
    EXPECT_FALSE(syncOnce().somethingToLookAt);
    EXPECT_EQ(dir.read("outside/victim"), "not yours");
    EXPECT_EQ(events(), (Days{{"2026-12-24", "Pick up the cake"}}));

    // A link in place of the sync's own folder: refused before either side is written.
    std::filesystem::remove_all(vdirPath());
    std::filesystem::create_directories(vdirPath());
    std::filesystem::create_directory_symlink(outside, vdirPath() + "/.brindlemark");
    EXPECT_THROW(syncOnce(), RunError);
    EXPECT_EQ(vdirFiles(), std::vector<std::string>{});
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(outside), {}), 1);
}

}  // namespace
}  // namespace bm::test
