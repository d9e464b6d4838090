// The real program in GNU screen (its defaults: no background colour erase, no alternate
// screen, ESC held for the maptimeout; and with `maptimeout 5`), keys typed through screen
// as a user types them: ESC closes the window and ESC quits, and nothing the program leaves
// behind eats what is typed at the shell afterwards; ESC then a quick key quits only with
// the short maptimeout; the screens show no cell screen erased in its default background,
// and no erasure in colour reaches screen, whatever TERM screen gives; the same in a tmux
// run inside screen.

#include <gtest/gtest.h>

#include <cctype>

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

bool shellPrompt(const PaneCapture& shown) { return shown.text().find("typed: ") != std::string::npos; }

// A test's name from the lines it adds to .screenrc: "maptimeout 5" as MaptimeoutFive.
std::string setUpName(const ::testing::TestParamInfo<ScreenSetUp>& info) {
    std::string name = info.param.screenrc.empty() ? "Stock" : "";
    bool wordStart = true;
    for (const char c : info.param.screenrc) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            name += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            wordStart = false;
        } else {
            wordStart = true;
        }
    }
    return info.param.tmuxInside ? name + "TmuxInside" : name;
}

// Stock screen holds ESC for its maptimeout (300 ms); `maptimeout 5` sends it on at once.
const ScreenSetUp kStock{};
const ScreenSetUp kShortMaptimeout{"maptimeout 5\n"};

class InGnuScreen : public ::testing::Test {
protected:
    void SetUp() override {
        if (!GnuScreen::available()) GTEST_SKIP() << "GNU screen or tmux is not installed";
        const CalendarMonth now = CalendarMonth::today();
        directory.write(kMessageFileName, messageRecordBytes(now.dateKey(1), "Screen"));
    }

    TempDirectory directory;
};

class GnuScreenTest : public InGnuScreen, public ::testing::WithParamInterface<ScreenSetUp> {};

// Past the instructions question to the month view.
::testing::AssertionResult reachMonthView(TmuxPane& terminal) {
    if (!terminal.waitFor([](const PaneCapture& s) { return showsText(s, 25, 2, " Instructions (y/N?) "); })) {
        return ::testing::AssertionFailure() << "no instructions question\n" << terminal.capture().text();
    }
    terminal.keys({"n"});
    if (!terminal.waitFor(monthView)) return ::testing::AssertionFailure() << "no month view\n" << terminal.capture().text();
    return ::testing::AssertionSuccess();
}

// ENTER opens the window, ESC closes it, ESC quits, and the shell then reads exactly the
// line typed next: no ESC was held back or left over.
void escClosesTheWindowAndQuits(GnuScreen& screen) {
    TmuxPane& terminal = screen.terminal();
    ASSERT_TRUE(reachMonthView(terminal));
    terminal.keys({"Enter"});
    ASSERT_TRUE(terminal.waitFor(windowOpen)) << terminal.capture().text();
    terminal.keys({"Escape"});
    ASSERT_TRUE(terminal.waitFor([](const PaneCapture& s) { return monthView(s) && !windowOpen(s); }))
        << "ESC did not close the window\n" << terminal.capture().text();
    terminal.keys({"Escape"});
    EXPECT_EQ(screen.exitStatus(), 0) << "ESC did not end the program\n" << terminal.capture().text();
    ASSERT_TRUE(terminal.waitFor(shellPrompt)) << terminal.capture().text();
    terminal.type("echo hi");
    terminal.keys({"Enter"});
    EXPECT_EQ(screen.lineTypedAfter(), "echo hi");
}

TEST_P(GnuScreenTest, EscClosesTheWindowAndQuitsAndTheShellReadsWhatIsTypedNext) {
    GnuScreen screen(directory, GetParam());
    escClosesTheWindowAndQuits(screen);
}

// ESC, then a key 100 ms later. Stock screen joins the two into one Alt key, so the user
// still sees the month view and the program goes on; with `maptimeout 5` ESC quits.
TEST_P(GnuScreenTest, EscThenAQuickKeyQuitsOnlyWithAShortMaptimeout) {
    GnuScreen screen(directory, GetParam());
    TmuxPane& terminal = screen.terminal();
    ASSERT_TRUE(reachMonthView(terminal));
    terminal.keysApart("Escape", std::chrono::milliseconds(100), "x");
    if (GetParam().screenrc.empty()) {
        EXPECT_FALSE(terminal.waitFor(shellPrompt, std::chrono::seconds(1))) << "ESC and x were not joined";
        EXPECT_TRUE(monthView(terminal.capture())) << terminal.capture().text();
        terminal.keys({"Escape"});
    }
    EXPECT_EQ(screen.exitStatus(), 0) << terminal.capture().text();
    EXPECT_TRUE(terminal.waitFor(shellPrompt)) << terminal.capture().text();
}

// The month view, the window, the month view after it, in a screen whose TERM may say bce:
// screen never erases in colour unless told to (`defbce on`), so no screen has a hole and no
// erasure in colour reaches screen, whatever TERM says; the same through a tmux in screen.
class GnuScreenColourTest : public GnuScreenTest {};

TEST_P(GnuScreenColourTest, ScreensHaveNoHolesAndNoErasureInColourReachesScreen) {
    GnuScreen screen(directory, GetParam());
    TmuxPane& terminal = screen.terminal();
    ASSERT_TRUE(reachMonthView(terminal));
    EXPECT_TRUE(noHoles(terminal.capture(), "the month view"));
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

INSTANTIATE_TEST_SUITE_P(Terms, GnuScreenColourTest,
                         ::testing::Values(kStock, kShortMaptimeout, ScreenSetUp{"term xterm-256color\n"},
                                           ScreenSetUp{"term linux\n"}, ScreenSetUp{"term screen-256color-bce\n"},
                                           ScreenSetUp{"term xterm-256color\n", true}),
                         setUpName);

// tmux started in a screen window: the program sees tmux, but tmux would pass mouse modes
// on to screen, which would then hold every lone ESC. The mouse stays off, so ESC works as
// in screen itself, and no mouse mode reaches screen.
TEST_P(GnuScreenTest, InTmuxInsideScreenEscWorksAndNoMouseModeReachesScreen) {
    ScreenSetUp setUp = GetParam();
    setUp.tmuxInside = true;
    GnuScreen screen(directory, setUp);
    escClosesTheWindowAndQuits(screen);
    for (const std::string_view mode : {"\x1b[?1000h", "\x1b[?1002h", "\x1b[?1003h", "\x1b[?1006h"}) {
        EXPECT_EQ(screen.programBytes().find(mode), std::string::npos) << "mouse mode " << mode.substr(1) << " reached screen";
    }
}

INSTANTIATE_TEST_SUITE_P(Maptimeouts, GnuScreenTest, ::testing::Values(kStock, kShortMaptimeout), setUpName);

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
