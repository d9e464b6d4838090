// The real program on a terminal of 80 x 23 (tmux's status line in an 80 x 24 terminal):
// it is used as at 25 rows, two rows that carry nothing left out; below that the size
// notice shows, where every key is dropped but Ctrl+C, which ends the program as Ctrl+C at a
// line input does: the terminal given back, "*Break*" on the shell's screen, the message
// file as it was.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "e2e/calendar_screen.h"
#include "e2e/calendar_session.h"
#include "store/message_store.h"

namespace bm::test {
namespace {

PtySession startAt(const TempDirectory& directory, int rows) {
    PtySession::Options options;
    options.workingDirectory = directory.path();
    options.rows = rows;
    return PtySession({brindlemarkBinary()}, options);
}

TEST(ShortTerminal, TwentyThreeRowsShowTheMonthViewAndTheWindow) {
    TempDirectory directory;
    directory.write(kMessageFileName, messageRecordBytes(CalendarMonth::today().dateKey(1), "Short"));
    PtySession session = startAt(directory, 23);
    ASSERT_TRUE(session.waitForText(23, 2, " Instructions (y/N?) ")) << session.screen().text();
    session.send("n");
    ASSERT_TRUE(session.waitForText(23, 1, " [ARROW ")) << session.screen().text();
    session.send("\r");
    ASSERT_TRUE(session.waitFor([](const TerminalScreen& s) {
        for (int row = 1; row <= 23; ++row) {
            if (s.rowText(row).find("Message Editor") != std::string::npos) return true;
        }
        return false;
    })) << session.screen().text();
    session.send("\x1b");
    ASSERT_TRUE(session.waitForText(23, 1, " [ARROW ")) << session.screen().text();
    session.send("\x1b");
    EXPECT_TRUE(exitedWith(session.waitExit(), 0)) << session.screen().text();
}

TEST(ShortTerminal, CtrlCBehindTheNoticeEndsTheProgramAndOtherKeysAreDropped) {
    TempDirectory directory;
    const std::string file = messageRecordBytes(CalendarMonth::today().dateKey(1), "Kept");
    directory.write(kMessageFileName, file);
    PtySession session = startCalendarIn(directory);
    ASSERT_TRUE(reachMonthView(session));
    ASSERT_TRUE(openMessageWindow(session));
    session.send("typed");
    session.resize(22, 80);
    ASSERT_TRUE(session.waitForText(1, 1, "Please make this window")) << session.screen().text();
    // ESC would close the window and ESC quit; ENTER and q do nothing here either.
    session.send("\x1b\x1b\rq");
    session.send("\x03");
    const auto status = session.waitExit();
    ASSERT_TRUE(status.has_value()) << "Ctrl+C did not end the program\n" << session.screen().text();
    EXPECT_TRUE(WIFEXITED(*status)) << *status;
    EXPECT_TRUE(sameModes(session.modes(), session.initialModes()));
    EXPECT_FALSE(session.screen().altScreen());
    EXPECT_NE(session.screen().text().find("*Break*"), std::string::npos) << session.screen().text();
    EXPECT_EQ(directory.read(kMessageFileName), file);
}

}  // namespace
}  // namespace bm::test
