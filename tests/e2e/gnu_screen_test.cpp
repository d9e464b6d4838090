// The real program in GNU screen (its defaults: no background colour erase, no alternate
// screen), keys typed through screen as a user types them: ESC reaches the program at once,
// so ESC closes the window and ESC quits, and nothing the program leaves behind eats what
// is typed at the shell afterwards; the screens show no cell screen erased in its default
// background, and no erasure in colour reaches screen.

#include <gtest/gtest.h>

#include "e2e/calendar_screen.h"
#include "e2e/erase_scan.h"
#include "e2e/gnu_screen.h"
#include "e2e/calendar_session.h"
#include "store/message_store.h"

namespace bm::test {
namespace {

bool showsText(const PaneCapture& shown, int row, int column, std::string_view text) {
    return textAt(shown, row, column, static_cast<int>(text.size())) == text;
}

bool monthView(const PaneCapture& shown) { return showsText(shown, 25, 1, " [ARROW "); }
bool windowOpen(const PaneCapture& shown) { return shown.rowText(13).find("Message Editor") != std::string::npos; }

// The cells of a screen that show the terminal's default background: a page cell has one
// of the sixteen colours, so each such cell is a hole erased in the wrong colour.
::testing::AssertionResult noHoles(const PaneCapture& shown, const char* what) {
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            if (shown.cell(row, column).bg == ScreenCell::kDefaultColour) {
                return ::testing::AssertionFailure() << what << ": row " << row << " column " << column
                                                     << " shows the default background\n" << shown.text();
            }
        }
    }
    return ::testing::AssertionSuccess();
}

class GnuScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!GnuScreen::available()) GTEST_SKIP() << "GNU screen or tmux is not installed";
        const CalendarMonth now = CalendarMonth::today();
        directory.write(kMessageFileName, messageRecordBytes(now.dateKey(1), "Screen"));
    }

    TempDirectory directory;
};

TEST_F(GnuScreenTest, EscClosesTheWindowAndQuitsAndTheShellReadsWhatIsTypedNext) {
    GnuScreen screen(directory);
    TmuxPane& terminal = screen.terminal();
    ASSERT_TRUE(terminal.waitFor([](const PaneCapture& s) { return showsText(s, 25, 2, " Instructions (y/N?) "); }))
        << terminal.capture().text();
    terminal.keys({"n"});
    ASSERT_TRUE(terminal.waitFor(monthView)) << terminal.capture().text();
    terminal.keys({"Enter"});
    ASSERT_TRUE(terminal.waitFor(windowOpen)) << terminal.capture().text();
    terminal.keys({"Escape"});
    ASSERT_TRUE(terminal.waitFor([](const PaneCapture& s) { return monthView(s) && !windowOpen(s); }))
        << "ESC did not close the window\n" << terminal.capture().text();
    terminal.keys({"Escape"});
    EXPECT_EQ(screen.exitStatus(), 0) << "ESC did not end the program\n" << terminal.capture().text();
    ASSERT_TRUE(terminal.waitFor([](const PaneCapture& s) { return s.text().find("typed: ") != std::string::npos; }));
    terminal.type("echo hi");
    terminal.keys({"Enter"});
    EXPECT_EQ(screen.lineTypedAfter(), "echo hi");
}

TEST_F(GnuScreenTest, ScreensHaveNoHolesAndNoErasureInColourReachesScreen) {
    GnuScreen screen(directory);
    TmuxPane& terminal = screen.terminal();
    ASSERT_TRUE(terminal.waitFor([](const PaneCapture& s) { return showsText(s, 25, 2, " Instructions (y/N?) "); }))
        << terminal.capture().text();
    terminal.keys({"n"});
    const auto month = terminal.waitFor(monthView);
    ASSERT_TRUE(month) << terminal.capture().text();
    EXPECT_TRUE(noHoles(*month, "the month view"));
    terminal.keys({"Enter"});
    const auto window = terminal.waitFor(windowOpen);
    ASSERT_TRUE(window) << terminal.capture().text();
    EXPECT_TRUE(noHoles(*window, "the message window"));
    terminal.keys({"Escape"});
    const auto closed = terminal.waitFor([](const PaneCapture& s) { return monthView(s) && !windowOpen(s); });
    ASSERT_TRUE(closed) << terminal.capture().text();
    EXPECT_TRUE(noHoles(*closed, "the month view after the window"));
    terminal.keys({"Escape"});
    ASSERT_EQ(screen.exitStatus(), 0);
    EXPECT_EQ(erasuresInColour(screen.programBytes()), std::vector<std::string>{});
}

// The same walk under TERM=screen, whose terminfo entry has no bce, written for by the
// terminfo entry alone (libvterm gives no program name).
TEST(NoColourEraseTest, TermScreenGetsNoErasureInColour) {
    TempDirectory directory;
    directory.write(kMessageFileName, messageRecordBytes(CalendarMonth::today().dateKey(1), "Screen"));
    PtySession::Options options;
    options.workingDirectory = directory.path();
    options.environment = {"TERM=screen"};
    PtySession session({brindlemarkBinary()}, options);
    ASSERT_TRUE(reachMonthView(session));
    ASSERT_TRUE(openMessageWindow(session));
    session.send("x");
    ASSERT_TRUE(session.waitForText(16, 5, "x"));
    ASSERT_TRUE(saveAndQuit(session));
    EXPECT_EQ(erasuresInColour(session.output()), std::vector<std::string>{});
}

}  // namespace
}  // namespace bm::test
