// What another program (or an attacker with write access to the vdir) may leave in it: texts
// that once hung or crashed the reader, files too large, FIFOs, devices and links. Each is
// skipped and named, left exactly as it is, and the sync goes on with the other files and
// ends with status 1; the sync's own files as such end it with status 3, naming the file.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>

#include "commands/command_line.h"
#include "commands/commands.h"
#include "exchange/sync/vdir_files.h"
#include "support/hostile_ics.h"
#include "sync_rig.h"

namespace bm::test {
namespace {

struct HostileFile {
    const char* name;
    void (*layOut)(const std::string& path, const std::string& outside);  // puts it at `path`
    const char* said;                                                       // a part of the note
};

void writeBytes(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

const HostileFile kHostileFiles[] = {
    {"secondlyZone", [](const std::string& path, const std::string&) { writeBytes(path, secondlyZoneIcs()); },
     "time zones (VTIMEZONE) whose rules change more often than real zones' do; skipped"},
    {"twentyZonesOfEveryDay",
     [](const std::string& path, const std::string&) { writeBytes(path, everyDayZonesIcs(20)); },
     "time zones (VTIMEZONE) whose rules change more often than real zones' do; skipped"},
    {"secondlyZoneInsideAPlainZone",
     [](const std::string& path, const std::string&) { writeBytes(path, secondlyZoneInsideAZoneIcs()); },
     "time zones (VTIMEZONE) whose rules change more often than real zones' do; skipped"},
    {"zoneNamedByAPathToAFifo",
     [](const std::string& path, const std::string& outside) {
         ASSERT_EQ(::mkfifo((outside + ".fifo").c_str(), 0600), 0);
         writeBytes(path, zoneNamedByAPathIcs(outside + ".fifo"));
     },
     "a time zone name (TZID) that leads out of the system's zone folder; skipped"},
    {"nested50000Deep", [](const std::string& path, const std::string&) { writeBytes(path, nestedIcs(50000)); },
     "components nested more than 16 deep; skipped"},
    {"largerThanTheLimit",
     [](const std::string& path, const std::string&) { writeBytes(path, longLineIcs(sync::kMaxVdirFileBytes)); },
     "larger than 4 MiB, not read; skipped"},
    {"aFifo", [](const std::string& path, const std::string&) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
     "a link or other special file, never followed or read; skipped"},
    {"aLinkToADevice",
     [](const std::string& path, const std::string&) { std::filesystem::create_symlink("/dev/zero", path); },
     "a link or other special file, never followed or read; skipped"},
    {"aLinkToAFileOutside",
     [](const std::string& path, const std::string& outside) { std::filesystem::create_symlink(outside, path); },
     "a link or other special file, never followed or read; skipped"},
};

class HostileEventFile : public SyncRig, public testing::WithParamInterface<HostileFile> {
protected:
    int runSync() {
        std::istringstream in;
        std::ostringstream out, err;
        CommandRun run{in, out, err, dir.file(kMessageFileName), {2026, 12, 31}, kStamp};
        const int status = runCommand(run, Command{"sync", {vdirPath()}});
        told = err.str();
        return status;
    }
    std::string told;
};

TEST_P(HostileEventFile, IsSkippedNamedAndLeftAsItIs) {
    const std::string outside = dir.file("secret.ics");
    dir.write("secret.ics", otherEvent("secret", "2027-02-01", "Private: the door code is 1234"));
    writeMessages({{"2026-12-24", "Pick up the cake"}});
    writeEventFile("friend.ics", otherEvent("friend", "2027-01-05", "Dentist"));
    const std::string hostile = vdirPath() + "/hostile.ics";
    GetParam().layOut(hostile, outside);
    struct stat before {};
    ASSERT_EQ(::lstat(hostile.c_str(), &before), 0);

    EXPECT_EQ(runSync(), 1);
    EXPECT_NE(told.find("brindlemark: hostile.ics: " + std::string(GetParam().said)), std::string::npos) << told;
    EXPECT_EQ(messages(), (Days{{"2026-12-24", "Pick up the cake"}, {"2027-01-05", "Dentist"}}));
    struct stat after {};
    ASSERT_EQ(::lstat(hostile.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_size, before.st_size);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(dir.read("secret.ics"), otherEvent("secret", "2027-02-01", "Private: the door code is 1234"));
    // Nothing of the file behind a link went into an event of the vdir (and on to a server).
    EXPECT_FALSE(std::filesystem::exists(vdirPath() + "/20270201@brindlemark.ics"));

    // The next sync says it again and changes nothing.
    EXPECT_EQ(runSync(), 1);
    EXPECT_EQ(messages(), (Days{{"2026-12-24", "Pick up the cake"}, {"2027-01-05", "Dentist"}}));
}

INSTANTIATE_TEST_SUITE_P(Sync, HostileEventFile, testing::ValuesIn(kHostileFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// This program's own event file, once synced, turned into something that cannot be read
// safely: it keeps its day, and the day's message is not taken for deleted in the vdir.
TEST_F(HostileEventFile, AnOwnEventFileThatTurnsHostileKeepsItsDay) {
    writeMessages({{"2026-12-24", "Pick up the cake"}});
    EXPECT_EQ(runSync(), 0);
    const std::string own = vdirPath() + "/20261224@brindlemark.ics";
    ASSERT_TRUE(std::filesystem::exists(own));
    for (const auto& turn : {std::function<void()>([&] { writeBytes(own, nestedIcs(50000)); }),
                             std::function<void()>([&] {
                                 std::filesystem::remove(own);
                                 ASSERT_EQ(::mkfifo(own.c_str(), 0600), 0);
                             })}) {
        turn();
        EXPECT_EQ(runSync(), 1) << told;
        EXPECT_NE(told.find("20261224@brindlemark.ics: "), std::string::npos) << told;
        EXPECT_EQ(messages(), (Days{{"2026-12-24", "Pick up the cake"}}));
    }
    EXPECT_TRUE(std::filesystem::is_fifo(own));
}

// The sync's own files in the vdir: a FIFO as the state, the conflicts folder a link to a
// folder elsewhere holding a file under a leftover's name. The sync ends at once with a file
// error naming it, and nothing outside the vdir is read, written or removed.
TEST_F(HostileEventFile, TheSyncsOwnFilesAsSpecialFilesOrLinksEndItNamed) {
    writeMessages({{"2026-12-24", "Pick up the cake"}});
    std::filesystem::create_directories(vdirPath() + "/.brindlemark");
    ASSERT_EQ(::mkfifo((vdirPath() + "/.brindlemark/state").c_str(), 0600), 0);
    EXPECT_EQ(runSync(), 3);
    EXPECT_EQ(told, "Error: Path/File access error: " + vdirPath() + "/.brindlemark/state\n");

    std::filesystem::remove(vdirPath() + "/.brindlemark/state");
    std::filesystem::create_directories(dir.file("elsewhere"));
    dir.write("elsewhere/.keep.brindlemark-new", "the user's");
    std::filesystem::create_directory_symlink(dir.file("elsewhere"), vdirPath() + "/.brindlemark/conflicts");
    EXPECT_EQ(runSync(), 3);
    EXPECT_EQ(told, "Error: Path/File access error: " + vdirPath() + "/.brindlemark/conflicts\n");
    EXPECT_EQ(dir.read("elsewhere/.keep.brindlemark-new"), "the user's");
}

// A file name from another program goes out with its control characters written out.
TEST_F(HostileEventFile, NamesAreShownWithTheirControlCharactersWrittenOut) {
    writeEventFile("\x1b]0;owned\x07.ics", "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n");
    runSync();
    EXPECT_EQ(told.find('\x1b'), std::string::npos) << told;
    EXPECT_NE(told.find("brindlemark: \\x1b]0;owned\\x07.ics: no event"), std::string::npos) << told;
}

}  // namespace
}  // namespace bm::test
