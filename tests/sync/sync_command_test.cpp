// The sync command as a script runs it: its exit status and what it tells on stderr.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "commands/command_line.h"
#include "commands/commands.h"
#include "commands/message_file_access.h"
#include "exchange/sync/vdir_writes.h"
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
    std::filesystem::create_directories(vdirPath());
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

// An event of another program over a year, as a server's client names its files.
std::string yearLongEvent(int number, std::chrono::sys_days start) {
    const auto compact = [](std::chrono::sys_days day) {
        const std::chrono::year_month_day date{day};
        char text[9];
        std::snprintf(text, sizeof text, "%04d%02u%02u", static_cast<int>(date.year()),
                      static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
        return std::string(text);
    };
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Server//EN\r\nBEGIN:VEVENT\r\nUID:year-" +
           std::to_string(number) + "\r\nDTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:" + compact(start) +
           "\r\nDTEND;VALUE=DATE:" + compact(start + std::chrono::days{366}) + "\r\nSUMMARY:e" +
           std::to_string(number) + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

// 112 events of 366 days, about sixteen on each day: a state of over 5 MiB, as such a vdir
// makes it; every later sync takes it whole, and an edit still reaches the vdir.
TEST_F(SyncCommandTest, AStateOfManyMegabytesKeepsTheSyncGoing) {
    writeMessages({});
    using namespace std::chrono;
    for (int number = 0; number < 112; ++number) {
        char name[64];
        std::snprintf(name, sizeof name, "5f0c9a4e-2b7d-4c1e-9a8f-3d6b2e1c%04d.ics", number);
        writeEventFile(name, yearLongEvent(number, sys_days{2000y / 1 / 1} + days{23 * number}));
    }
    ASSERT_EQ(runSyncCommand(), 0) << told;
    ASSERT_GT(std::filesystem::file_size(vdirPath() + "/" + sync::kStatePath), sync::kMaxVdirFileBytes);
    EXPECT_EQ(runSyncCommand(), 0);
    EXPECT_EQ(told, "");
    changeMessageOf("2026-12-24", "Pick up the cake");
    EXPECT_EQ(runSyncCommand(), 0);
    EXPECT_EQ(told, "");
    EXPECT_EQ(events().at("2026-12-24"), "Pick up the cake");
}

// A state beyond any size a sync writes is not read: a first sync, as with a damaged one,
// which deletes nothing on either side.
TEST_F(SyncCommandTest, AStateTooLargeToReadIsAFirstSync) {
    writeMessages({{"2026-12-24", "Pick up the cake"}, {"2026-12-31", "Party"}});
    ASSERT_EQ(runSyncCommand(), 0) << told;
    changeMessageOf("2026-12-31", "");
    std::filesystem::resize_file(vdirPath() + "/" + sync::kStatePath, sync::kMaxStateBytes + 1);
    EXPECT_EQ(runSyncCommand(), 1);
    EXPECT_EQ(told, "brindlemark: " + vdirPath() + "/.brindlemark/state is larger than 1024 MiB, not read; a first "
                    "sync: nothing is deleted on either side\n");
    EXPECT_EQ(messages(), (Days{{"2026-12-24", "Pick up the cake"}, {"2026-12-31", "Party"}}));
    EXPECT_LT(std::filesystem::file_size(vdirPath() + "/" + sync::kStatePath), 4096u);
    EXPECT_EQ(runSyncCommand(), 0);
    EXPECT_EQ(told, "");
}

TEST_F(SyncCommandTest, SaysWhenItMadeTheVdirsFolder) {
    writeMessages({{"2026-12-24", "Pick up the cake"}});
    EXPECT_EQ(runSyncCommand(), 0);
    EXPECT_EQ(told, "brindlemark: " + vdirPath() + " did not exist; made it as an empty vdir\n");
    EXPECT_EQ(events(), (Days{{"2026-12-24", "Pick up the cake"}}));
    EXPECT_EQ(runSyncCommand(), 0);
    EXPECT_EQ(told, "");
}

}  // namespace
}  // namespace bm::test
