// The sync command as a script runs it: its exit status and what it tells on stderr.
#include <sstream>

#include "commands/command_line.h"
#include "commands/commands.h"
#include "commands/message_file_access.h"
#include "sync_rig.h"

namespace bm::test {
namespace {

class SyncCommandTest : public SyncRig {
protected:
    int runSyncCommand() {
        std::istringstream in;
        std::ostringstream out, err;
        CommandRun run{in, out, err, dir.file(kMessageFileName), {2026, 12, 31}, kStamp};
        const int status = runCommand(run, Command{"sync", {vdirPath()}});
        printed = out.str();
        told = err.str();
        return status;
    }
    std::string printed, told;
};

TEST_F(SyncCommandTest, RunsBesideAnOpenCalendar) {
    writeMessages({{"2026-12-24", "Pick up the cake"}});
    PosixFileSystem calendarDirectory(dir.path());
    MessageStore calendar;
    openMessageFile(calendar, calendarDirectory, Holder::Calendar);
    EXPECT_EQ(runSyncCommand(), 0) << told;
    EXPECT_EQ(vdirFiles(), std::vector<std::string>{"20261224@brindlemark.ics"});
}

// Another program keeps the directory's lock: the sync gives up after its wait, names the
// file and touches nothing.
TEST_F(SyncCommandTest, GivesUpWhenAnotherProgramKeepsTheWriteHold) {
    writeMessages({{"2026-12-24", "Pick up the cake"}});
    PosixFileSystem stuck(dir.path());
    stuck.lockDirectory();
    EXPECT_EQ(runSyncCommand(), 3);
    EXPECT_EQ(told, "Error: Another program holds the file: " + dir.file(kMessageFileName) + "\n");
    EXPECT_FALSE(dir.exists("vdir"));
    stuck.unlockDirectory();
}

TEST_F(SyncCommandTest, StatusTellsAScriptWhetherThereIsSomethingToLookAt) {
    writeMessages({{"2026-12-24", std::string(300, 'm')}});
    EXPECT_EQ(runSyncCommand(), 0);
    EXPECT_EQ(printed + told, "");
    writeMessages({{"2026-12-24", std::string(300, 'n')}});
    writeEventFile("20261224@brindlemark.ics", otherEvent("20261224@brindlemark", "2026-12-24", std::string(200, 't')));
    EXPECT_EQ(runSyncCommand(), 1);
    EXPECT_NE(told.find("2026-12-24: changed on both sides"), std::string::npos) << told;
    EXPECT_EQ(runSyncCommand(), 0);
}

TEST_F(SyncCommandTest, AFullFileRefusesNewDaysBeforeTouchingEitherSide) {
    // 32,767 records, every one a deleted one but the first: no room for one more.
    const MessageRecord deleted = MessageRecord::deleted();
    std::string bytes(deleted.bytes.data(), deleted.bytes.size());
    std::string full;
    for (int r = 1; r < 32767; ++r) full += bytes;
    writeMessages({{"2026-12-24", "Pick up the cake"}});
    dir.write(kMessageFileName, messageFileBytes() + full);
    writeEventFile("other.ics", otherEvent("other", "2027-01-05", "Dentist"));
    const std::string before = messageFileBytes();

    EXPECT_EQ(runSyncCommand(), 3);
    EXPECT_EQ(told, "Error: Overflow: " + dir.file(kMessageFileName) + "\n");
    EXPECT_EQ(messageFileBytes(), before);
    EXPECT_EQ(vdirFiles(), std::vector<std::string>{"other.ics"});
    EXPECT_FALSE(dir.exists("vdir/.brindlemark/state"));
}

}  // namespace
}  // namespace bm::test
