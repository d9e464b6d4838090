// The vdir's state belongs to the message file it was made with: a sync with another file,
// a missing one or an older copy deletes nothing, and a sync that would delete most of the
// days needs to be asked for.
#include <filesystem>
#include <sstream>

#include "commands/command_line.h"
#include "commands/commands.h"
#include "exchange/sync/vdir_writes.h"
#include "sync_rig.h"

namespace bm::test {
namespace {

// Runs the whole sync command rather than the sync alone, so the tests see its exit status and its
// notes. The message file can differ from run to run while the vdir stays the same, which is how a
// state comes to meet a file it was not made with.
class MessageBindingTest : public SyncRig {
protected:
    // Returns the exit status and replaces `told` with this run's error output, so a test must
    // check the notes before it syncs again.
    int syncFile(const std::string& file = kMessageFileName, bool allowDeletions = false) {
        std::istringstream in;
        std::ostringstream out, err;
        CommandRun run{in, out, err, dir.file(file), {2026, 12, 31}, kStamp};
        Command command{"sync", {vdirPath()}};
        command.allowDeletions = allowDeletions;
        const int status = runCommand(run, command);
        told = err.str();
        return status;
    }
    // The notes name files by their resolved path, so the expected text must follow links in the
    // test folder too. The weak form also takes a file that does not exist.
    std::string resolved(const std::string& file) const {
        return std::filesystem::weakly_canonical(dir.file(file)).string();
    }
    // Days 2027-01-01 onwards, one message each.
    static std::vector<std::pair<std::string, std::string>> someDays(int count, int first = 1) {
        std::vector<std::pair<std::string, std::string>> days;
        for (int d = first; d < first + count; ++d) {
            // The day is padded to two digits so that it reads as an ISO date; first + count - 1
            // must stay within January's 31 days. someDays(3, 10) gives the 10th to the 12th.
            const std::string day = "2027-01-" + std::string(d < 10 ? "0" : "") + std::to_string(d);
            days.emplace_back(day, "Message of " + day);
        }
        return days;
    }
    // Keyed by day, so the records compare equal whatever order they were made in.
    static Days asDays(const std::vector<std::pair<std::string, std::string>>& records) {
        return Days(records.begin(), records.end());
    }
    std::string told;
};

TEST_F(MessageBindingTest, AMistypedFileIsAFirstSyncThatDeletesNothing) {
    writeMessages(someDays(5));
    ASSERT_EQ(syncFile(), 0) << told;
    ASSERT_EQ(events(), asDays(someDays(5)));

    // The empty new file must not be read as five deleted days. This sync also ties the state to
    // CAL.MGS, which is why going back to the right file below is a first sync once more.
    EXPECT_EQ(syncFile("CAL.MGS"), 1);
    EXPECT_EQ(told, "brindlemark: created the message file " + resolved("CAL.MGS") + "; " + vdirPath() +
                        " was last synced with " + resolved(kMessageFileName) + ", not " + resolved("CAL.MGS") +
                        "; a first sync: nothing is deleted on either side\n");
    EXPECT_EQ(events(), asDays(someDays(5)));
    EXPECT_EQ(messages("CAL.MGS"), asDays(someDays(5)));

    // Back to the right file: again another file than the state's, again nothing deleted.
    EXPECT_EQ(syncFile(), 1);
    EXPECT_EQ(told, "brindlemark: " + vdirPath() + " was last synced with " + resolved("CAL.MGS") + ", not " +
                        resolved(kMessageFileName) + "; a first sync: nothing is deleted on either side\n");
    EXPECT_EQ(events(), asDays(someDays(5)));
    EXPECT_EQ(messages(), asDays(someDays(5)));
    // The state now names this file again, so the sync has nothing to say and ends with 0.
    EXPECT_EQ(syncFile(), 0);
    EXPECT_EQ(told, "");
}

TEST_F(MessageBindingTest, AMissingFileIsMadeAgainFromTheVdir) {
    writeMessages(someDays(5));
    ASSERT_EQ(syncFile(), 0) << told;
    std::filesystem::remove(dir.file(kMessageFileName));
    // The state names this very path, so the note speaks of no other file. The status is still 1,
    // because the vdir had been synced before and its file is gone.
    EXPECT_EQ(syncFile(), 1);
    EXPECT_EQ(told, "brindlemark: created the message file " + resolved(kMessageFileName) +
                        "; a first sync: nothing is deleted on either side\n");
    EXPECT_EQ(messages(), asDays(someDays(5)));
    EXPECT_EQ(events(), asDays(someDays(5)));
}

TEST_F(MessageBindingTest, TheFirstSyncOfANewMachineMakesItsFileQuietly) {
    // An event under this program's own file name but with no state beside it, as a vdir looks on
    // a machine that has not synced yet. The note is the same as for a lost file, but the status
    // is 0.
    writeEventFile("20270101@brindlemark.ics", otherEvent("20270101@brindlemark", "2027-01-01", "From the other"));
    EXPECT_EQ(syncFile(), 0);
    EXPECT_EQ(told, "brindlemark: created the message file " + resolved(kMessageFileName) +
                        "; a first sync: nothing is deleted on either side\n");
    EXPECT_EQ(messages(), (Days{{"2027-01-01", "From the other"}}));
}

TEST_F(MessageBindingTest, ARestoredOlderCopyDeletesNothing) {
    writeMessages(someDays(6));
    ASSERT_EQ(syncFile(), 0) << told;
    const std::string copy = messageFileBytes();
    // Taken before the later changes, to be put back with the bytes: writing the copy alone would
    // give the file a new time, and the sync could not tell that it is older.
    const auto copyTime = std::filesystem::last_write_time(dir.file(kMessageFileName));
    changeMessageOf("2027-01-03", "");
    changeMessageOf("2027-01-20", "Added later");
    changeMessageOf("2027-01-21", "Added later too");
    ASSERT_EQ(syncFile(), 0) << told;
    // Six days, less the 3rd, plus the 20th and the 21st.
    ASSERT_EQ(events().size(), 7u);

    dir.write(kMessageFileName, copy);
    std::filesystem::last_write_time(dir.file(kMessageFileName), copyTime);
    EXPECT_EQ(syncFile(), 1);
    EXPECT_EQ(told, "brindlemark: " + resolved(kMessageFileName) + " is older than when " + vdirPath() +
                        " was last synced with it (an older copy put back?); a first sync: nothing is deleted on "
                        "either side\n");
    // Both sides joined, eight days: the 3rd returns from the old copy, and the two later days
    // return from the vdir.
    Days all = asDays(someDays(6));
    all["2027-01-20"] = "Added later";
    all["2027-01-21"] = "Added later too";
    EXPECT_EQ(events(), all);
    EXPECT_EQ(messages(), all);
}

TEST_F(MessageBindingTest, TwoFilesOnOneVdirKeepEachOthersDays) {
    // writeMessages is used here to make the bytes of two separate files, one with the 1st to the
    // 3rd and one with the 10th to the 12th. The file it wrote is removed afterwards, so only the
    // two copies take part.
    writeMessages(someDays(3));
    dir.write("OTHER.MSG", messageFileBytes());
    writeMessages(someDays(3, 10));
    dir.write("MINE.MSG", messageFileBytes());
    std::filesystem::remove(dir.file(kMessageFileName));
    Days all = asDays(someDays(3));
    all.merge(asDays(someDays(3, 10)));
    ASSERT_EQ(syncFile("MINE.MSG"), 0) << told;
    // MINE.MSG was synced last, so starting with OTHER.MSG and taking turns makes each run meet a
    // state that names the other file. From the first turn on, the vdir holds all six days.
    for (const std::string file : {"OTHER.MSG", "MINE.MSG", "OTHER.MSG", "MINE.MSG"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(syncFile(file), 1);
        EXPECT_NE(told.find("was last synced with"), std::string::npos) << told;
        EXPECT_EQ(messages(file), all);
        EXPECT_EQ(events(), all);
    }
}

TEST_F(MessageBindingTest, DeletingMostDaysAtOnceNeedsToBeAskedFor) {
    struct Case {
        const char* what;
        int days;           // synced
        int kept;           // of those
        bool onTheVdir;     // deleted there rather than in the message file
        bool allowed;       // --allow-deletions
        bool refused;
    };
    // A refusal takes both more than five deletions and more than half of the synced days. Five of
    // seven is over half but not over five, six of twelve is over five but only half, and six of
    // ten is over both.
    const Case cases[] = {
        {"eight of ten deleted in the file", 10, 2, false, false, true},
        {"eight of ten deleted in the file, allowed", 10, 2, false, true, false},
        {"eight of ten deleted in the vdir", 10, 2, true, false, true},
        {"eight of ten deleted in the vdir, allowed", 10, 2, true, true, false},
        {"six of ten deleted, more than half", 10, 4, false, false, true},
        {"five of ten deleted: a handful", 10, 5, false, false, false},
        {"six of twelve deleted: exactly half", 12, 6, false, false, false},
        {"seven of twelve deleted", 12, 5, true, false, true},
        {"five of seven deleted: still a handful", 7, 2, true, false, false},
        {"six of seven deleted", 7, 1, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the state as well, so the sync that sets up a case is a first one and cannot
        // count the days of the case before as deleted.
        std::filesystem::remove_all(vdirPath());
        writeMessages(someDays(c.days));
        ASSERT_EQ(syncFile(), 0) << told;
        if (c.onTheVdir) {
            // The same days the other branch leaves out of the file: with ten synced and two kept,
            // the 3rd to the 10th. Both branches can then expect the same result.
            for (const auto& [day, text] : someDays(c.days - c.kept, c.kept + 1)) {
                removeEventFile(sync::eventFileName(parseIsoDate(day).value()));
            }
        } else {
            writeMessages(someDays(c.kept));
        }
        // Taken after the test's own deletions and before the sync. The state is compared too,
        // since a refused sync must leave the list of synced days as it was for the next one.
        const std::string fileBefore = messageFileBytes();
        const std::vector<std::string> vdirBefore = vdirFiles();
        const std::string stateBefore = vdirFile(sync::kStatePath);

        EXPECT_EQ(syncFile(kMessageFileName, c.allowed), c.refused ? 1 : 0);
        if (c.refused) {
            EXPECT_EQ(told, "brindlemark: this sync would delete " + std::to_string(c.days - c.kept) + " of the " +
                                std::to_string(c.days) + " days last synced between " + resolved(kMessageFileName) +
                                " and " + vdirPath() +
                                "; nothing was changed. If they were deleted on purpose, sync again "
                                "with --allow-deletions\n");
            EXPECT_EQ(messageFileBytes(), fileBefore);
            EXPECT_EQ(vdirFiles(), vdirBefore);
            EXPECT_EQ(vdirFile(sync::kStatePath), stateBefore);
        } else {
            EXPECT_EQ(told, "");
            EXPECT_EQ(messages(), asDays(someDays(c.kept)));
            EXPECT_EQ(events(), asDays(someDays(c.kept)));
        }
    }
}

// The state before it named its file: changes still go across, a deletion waits a sync.
TEST_F(MessageBindingTest, AStateOfTheEarlierFormDeletesNothingOnce) {
    writeMessages(someDays(3));
    ASSERT_EQ(syncFile(), 0) << told;
    std::string state = vdirFile(sync::kStatePath);
    // Cuts off the head of the state up to its first synced line and keeps the line break, so the
    // older heading written below stands on a line of its own before the unchanged records.
    state.erase(0, state.find("\nsynced"));
    writeEventFile(sync::kStatePath, "brindlemark sync state 1" + state);
    changeMessageOf("2027-01-01", "");
    changeMessageOf("2027-01-02", "Changed");

    EXPECT_EQ(syncFile(), 1);
    EXPECT_EQ(told, "brindlemark: " + vdirPath() + "/.brindlemark/state names no message file (an earlier version "
                        "wrote it); it is taken as " + resolved(kMessageFileName) + "'s, and this sync deletes nothing\n");
    // The deleted day comes back from its event, while the edit to the 2nd still reaches the vdir.
    Days expected = asDays(someDays(3));
    expected["2027-01-02"] = "Changed";
    EXPECT_EQ(events(), expected);
    EXPECT_EQ(messages(), expected);

    // The same deletion again. The sync before wrote a state that names its file, so this time it
    // goes across.
    changeMessageOf("2027-01-01", "");
    EXPECT_EQ(syncFile(), 0) << told;
    expected.erase("2027-01-01");
    EXPECT_EQ(events(), expected);
}

TEST_F(MessageBindingTest, ADamagedStateIsAFirstSync) {
    writeMessages(someDays(3));
    ASSERT_EQ(syncFile(), 0) << told;
    std::string state = vdirFile(sync::kStatePath);
    const std::size_t line = state.find("synced 2027-01-01");
    // Takes out one whole line with its line break, so the lines that remain are still well formed
    // and only the loss of a record shows the damage.
    state.erase(line, state.find('\n', line) + 1 - line);
    writeEventFile(sync::kStatePath, state);
    changeMessageOf("2027-01-01", "");
    EXPECT_EQ(syncFile(), 1);
    EXPECT_EQ(told, "brindlemark: " + vdirPath() +
                        "/.brindlemark/state is damaged; a first sync: nothing is deleted on either side\n");
    // The deletion made after the damage is not carried out: the 1st returns from its event.
    EXPECT_EQ(messages(), asDays(someDays(3)));
}

}  // namespace
}  // namespace bm::test
