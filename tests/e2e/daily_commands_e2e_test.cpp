// add --append, upcoming and remind as a user runs them from a shell, a login script or a
// timer: the real binary, the real clock's today, notify-send looked for on PATH.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "e2e/calendar_session.h"
#include "support/temp_directory.h"

namespace bm::test {
namespace {

// A folder with today's and tomorrow's messages, written through the program itself.
struct DailyFolder {
    DailyFolder() {
        EXPECT_EQ(runIn(dir, quotedBinary() + " add today 'Water the plants'").status, 0);
        EXPECT_EQ(runIn(dir, quotedBinary() + " add -a today 'and the fern'").status, 0);
        EXPECT_EQ(runIn(dir, "printf 'Dentist at nine\\n' | " + quotedBinary() + " add --append tomorrow -").status, 0);
    }
    // A notify-send on PATH that writes its arguments one a line, then ends with `status`.
    std::string stubNotifySend(int status) const {
        std::filesystem::create_directories(dir.file("bin"));
        dir.write("bin/notify-send",
                  "#!/bin/sh\nfor word in \"$@\"; do printf '%s\\n' \"$word\"; done >> '" + dir.file("notified") +
                      "'\nprintf -- '--\\n' >> '" + dir.file("notified") + "'\nexit " + std::to_string(status) + "\n");
        chmod(dir.file("bin/notify-send").c_str(), 0700);
        return "PATH='" + dir.file("bin") + "' ";
    }
    std::string today() const { return runIn(dir, "date +%F").out.substr(0, 10); }
    std::string tomorrow() const { return runIn(dir, "date -d tomorrow +%F").out.substr(0, 10); }
    TempDirectory dir;
};

TEST(DailyCommands, AppendAddsLinesAndUpcomingListsTheWeekForAPrompt) {
    const DailyFolder folder;
    EXPECT_EQ(runIn(folder.dir, quotedBinary() + " today").out, "Water the plants\nand the fern\n");
    const Ran upcoming = runIn(folder.dir, quotedBinary() + " upcoming 2>/dev/null");
    EXPECT_EQ(upcoming.status, 0);
    EXPECT_EQ(upcoming.out, folder.today() + "  Water the plants\n            and the fern\n" + folder.tomorrow() +
                                "  Dentist at nine\n");
    const Ran none = runIn(folder.dir, quotedBinary() + " delete today && " + quotedBinary() + " upcoming 1");
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, "");
}

TEST(DailyCommands, RemindSendsTodayAndTomorrowToNotifySend) {
    const DailyFolder folder;
    const std::string path = folder.stubNotifySend(0);
    const Ran reminded = runIn(folder.dir, path + quotedBinary() + " remind --tomorrow");
    EXPECT_EQ(reminded.status, 0) << reminded.err;
    EXPECT_EQ(reminded.out, "");
    EXPECT_EQ(folder.dir.read("notified"), "--app-name=Brindlemark\n--\nToday, " + folder.today() +
                                               "\nWater the plants\nand the fern\n--\n"
                                               "--app-name=Brindlemark\n--\nTomorrow, " + folder.tomorrow() +
                                               "\nDentist at nine\n--\n");
}

// Without notify-send, or when it cannot reach a notification service, the reminder is
// written on standard output, so cron mails it.
TEST(DailyCommands, RemindWritesToStandardOutputWithoutANotifier) {
    const DailyFolder folder;
    const std::string expected = "Today, " + folder.today() + "\nWater the plants\nand the fern\n";
    const Ran without = runIn(folder.dir, "PATH=/nonexistent " + quotedBinary() + " remind");
    EXPECT_EQ(without.status, 0) << without.err;
    EXPECT_EQ(without.out, expected);
    const Ran failing = runIn(folder.dir, folder.stubNotifySend(1) + quotedBinary() + " remind");
    EXPECT_EQ(failing.status, 0) << failing.err;
    EXPECT_EQ(failing.out, expected);
    const Ran nothing = runIn(folder.dir, quotedBinary() + " delete today && PATH=/nonexistent " + quotedBinary() +
                                              " remind");
    EXPECT_EQ(nothing.status, 1);
    EXPECT_EQ(nothing.out, "");
}

}  // namespace
}  // namespace bm::test
