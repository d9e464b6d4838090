// The real brindlemark on a CAL.MSG that is a link: a symbolic link stays a link and its
// target is compressed; a file with a second name is compressed in place.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "e2e/calendar_screen.h"
#include "e2e/calendar_session.h"
#include "store/message_store.h"
#include "support/pty_session.h"
#include "support/temp_directory.h"

namespace bm::test {
namespace {

struct LinkCase {
    const char* name;
    bool symbolic;  // CAL.MSG a symbolic link to real/cal.dat; else a second name of it
};

class LinkedMessageFile : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkedMessageFile, IsCompressedWhereItLivesAndKeepsItsNames) {
    TempDirectory directory;
    ASSERT_EQ(::mkdir(directory.file("real").c_str(), 0700), 0);
    const CalendarMonth now = CalendarMonth::today();
    const std::string kept = messageRecordBytes(now.dateKey(3), "kept");
    directory.write("real/cal.dat", kept + deletedRecordBytes());
    const std::string target = directory.file("real/cal.dat");
    const std::string name = directory.file(kMessageFileName);
    ASSERT_EQ(GetParam().symbolic ? ::symlink("real/cal.dat", name.c_str()) : ::link(target.c_str(), name.c_str()), 0);
    struct stat before {};
    ASSERT_EQ(::stat(target.c_str(), &before), 0);

    PtySession session = startCalendarIn(directory);
    ASSERT_TRUE(reachMonthView(session));
    // The deleted record counts for no message.
    ASSERT_TRUE(session.waitForText(9, 44, "Total: 1 messages in file")) << session.screen().text();
    session.send("\x1b");
    EXPECT_TRUE(exitedWith(session.waitExit(), 0));

    struct stat link {}, after {};
    ASSERT_EQ(::lstat(name.c_str(), &link), 0);
    ASSERT_EQ(::stat(target.c_str(), &after), 0);
    EXPECT_EQ(S_ISLNK(link.st_mode), GetParam().symbolic);
    if (!GetParam().symbolic) {
        EXPECT_EQ(link.st_ino, after.st_ino) << "the names lead to two files";
        EXPECT_EQ(after.st_ino, before.st_ino);
    }
    EXPECT_EQ(directory.read("real/cal.dat"), kept);
    const std::vector<std::string> names = directory.names();
    EXPECT_EQ(names, (std::vector<std::string>{kMessageFileName, "real"}));
}

INSTANTIATE_TEST_SUITE_P(Brindlemark, LinkedMessageFile,
                         ::testing::Values(LinkCase{"symbolicLink", true}, LinkCase{"secondName", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bm::test
