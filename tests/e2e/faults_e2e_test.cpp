// The real brindlemark hit from outside while the message window is open: a terminating
// signal (the terminal comes back as it was, the file keeps what was saved) and a terminal
// resized under an open box or menu (everything is drawn again, nothing is lost).

#include <gtest/gtest.h>

#include <ostream>
#include <sys/wait.h>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "e2e/calendar_screen.h"
#include "e2e/calendar_session.h"
#include "platform/console/page.h"
#include "store/message_store.h"
#include "support/pty_session.h"
#include "support/temp_directory.h"

namespace bm::test {
namespace {

// Messages far from today's month, so the day opened below is always empty.
std::string earlierFile() {
    return messageRecordBytes("March 2, 1995", "dentist at ten") + messageRecordBytes("April 1, 1995", "fool's day");
}

bool showsText(const TerminalScreen& screen, std::string_view text) {
    for (int row = 1; row <= screen.rows(); ++row) {
        if (screen.rowText(row).find(text) != std::string::npos) return true;
    }
    return false;
}

// Every cell of the screen, glyph and colours, row by row.
std::vector<ScreenCell> cellsOf(const TerminalScreen& screen) {
    std::vector<ScreenCell> cells;
    for (int row = 1; row <= screen.rows(); ++row) {
        for (int column = 1; column <= screen.columns(); ++column) cells.push_back(screen.cell(row, column));
    }
    return cells;
}

// The 80 x 25 cells of `page` (as cellsOf gives them) stand on the screen, moved down and right.
bool showsPageAt(const TerminalScreen& screen, const std::vector<ScreenCell>& page, int down, int right) {
    for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            const ScreenCell wanted = page[static_cast<std::size_t>((row - 1) * kColumns + column - 1)];
            if (screen.cell(row + down, column + right) != wanted) return false;
        }
    }
    return true;
}

// The real program in a pseudo-terminal, past the title screen, with day 1 of today's month
// open in the message window.
class OpenWindow : public ::testing::Test {
protected:
    void SetUp() override {
        directory.write(kMessageFileName, earlierFile());
        PtySession::Options options;
        options.workingDirectory = directory.path();
        session = std::make_unique<PtySession>(std::vector<std::string>{brindlemarkBinary()}, options);
        ASSERT_TRUE(reachMonthView(*session));
        // The clock panel's mm-dd-yyyy names the month on show; day 1 is selected.
        dayKey = monthOnScreen(session->screen()).dateKey(1);
        session->send("\r");
        ASSERT_TRUE(waitForText("Message Editor")) << session->screen().text();
    }

    bool waitForText(std::string_view text) {
        return session->waitFor([&](const TerminalScreen& screen) { return showsText(screen, text); });
    }

    TempDirectory directory;
    std::unique_ptr<PtySession> session;
    std::string dayKey;
};

class Signalled : public OpenWindow, public ::testing::WithParamInterface<int> {};

TEST_P(Signalled, RestoresTheTerminalAndKeepsWhatWasSaved) {
    session->send("saved text\x13");  // Ctrl+S
    session->send(" and more");
    ASSERT_TRUE(waitForText("saved text and more")) << session->screen().text();
    session->kill(GetParam());
    const std::optional<int> status = session->waitExit();
    ASSERT_TRUE(status.has_value()) << "still running after the signal";
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == GetParam()) << "status " << *status;
    EXPECT_TRUE(sameModes(session->modes(), session->initialModes()));
    EXPECT_FALSE(session->screen().altScreen());
    EXPECT_EQ(session->screen().decMode(25), 1) << "the cursor is left hidden";
    EXPECT_EQ(directory.read(kMessageFileName), earlierFile() + messageRecordBytes(dayKey, "saved text"));
}

INSTANTIATE_TEST_SUITE_P(Brindlemark, Signalled, ::testing::Values(SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGTERM ? "SIGTERM" : "SIGHUP");
                         });

// The disk fills under a save (a file size limit makes the append fail as a full disk does):
// the error exit ends the run, and once the terminal is back the typed text is printed with
// its day, where the user can copy it.
TEST(FullDiskUnderTheWindow, PrintsTheUnsavedTextOnceTheTerminalIsBack) {
    TempDirectory directory;
    directory.write(kMessageFileName, earlierFile());
    PtySession::Options options;
    options.workingDirectory = directory.path();
    // 1,024 bytes: the file's two records fit, a third does not.
    PtySession session({"/bin/sh", "-c", "ulimit -f 2; trap '' XFSZ; exec \"$0\"", brindlemarkBinary()}, options);
    ASSERT_TRUE(reachMonthView(session));
    const std::string dayKey = monthOnScreen(session.screen()).dateKey(1);
    session.send("\r");
    ASSERT_TRUE(session.waitFor([](const TerminalScreen& screen) { return showsText(screen, "Message Editor"); }));
    session.send("Call the plumber\x13");
    ASSERT_TRUE(session.waitFor([](const TerminalScreen& screen) { return showsText(screen, "Error: Disk full"); }))
        << session.screen().text();
    session.send("\r");
    EXPECT_TRUE(exitedWith(session.waitExit(), 3));
    EXPECT_FALSE(session.screen().altScreen());
    const std::string shown = session.screen().text();
    EXPECT_NE(shown.find("The message of " + dayKey + " was open when the error ended Brindlemark"), std::string::npos)
        << shown;
    EXPECT_NE(shown.find("Call the plumber"), std::string::npos) << shown;
    EXPECT_EQ(directory.read(kMessageFileName), earlierFile());
}

struct OpenThing {
    const char* name;
    const char* opening;  // the keys that open it
    const char* shows;    // a text of it on the screen
    const char* closing;  // the keys that close it without changing anything
};

void PrintTo(const OpenThing& c, std::ostream* os) { *os << c.name; }

class ResizedUnder : public OpenWindow, public ::testing::WithParamInterface<OpenThing> {};

TEST_P(ResizedUnder, IsDrawnAgainWithTheCalendarAndTheTypedText) {
    const OpenThing& thing = GetParam();
    session->send("kept text");
    ASSERT_TRUE(waitForText("kept text")) << session->screen().text();
    session->send(thing.opening);
    ASSERT_TRUE(waitForText(thing.shows)) << session->screen().text();
    const std::string before = session->screen().text();
    const std::vector<ScreenCell> beforeCells = cellsOf(session->screen());

    // Too small first (the program asks for a larger window), then larger, then as it was;
    // each size shows its screen before the next resize.
    session->resize(20, 60);
    ASSERT_TRUE(waitForText("Please make this window")) << session->screen().text();
    session->resize(30, 100);
    ASSERT_TRUE(session->waitFor([&](const TerminalScreen& screen) { return showsPageAt(screen, beforeCells, 2, 10); }))
        << "not the same screen centred in 30 x 100\n" << session->screen().text();
    session->resize(25, 80);
    ASSERT_TRUE(session->waitFor([&](const TerminalScreen& screen) { return cellsOf(screen) == beforeCells; }))
        << "not the same screen after the resizes\nbefore:\n" << before << "\nafter:\n" << session->screen().text();

    session->send(thing.closing);
    ASSERT_TRUE(session->waitFor([&](const TerminalScreen& screen) { return !showsText(screen, thing.shows); }))
        << session->screen().text();
    session->send("\x13");  // the typed text is still in the box: Ctrl+S stores it
    session->send("\x1b");
    ASSERT_TRUE(session->waitForText(25, 2, "[ARROW ")) << session->screen().text();
    session->send("\x1b");
    EXPECT_TRUE(exitedWith(session->waitExit(), 0));
    EXPECT_EQ(directory.read(kMessageFileName), earlierFile() + messageRecordBytes(dayKey, "kept text"));
}

INSTANTIATE_TEST_SUITE_P(Brindlemark, ResizedUnder,
                         ::testing::Values(OpenThing{"TheDeleteQuestion", "\x04", "Remove Current Message?", "\x1b"},
                                           OpenThing{"TheEditMenu", "\x1b" "e", "Select All", "\x1b"},
                                           OpenThing{"TheFileMenu", "\x1b" "f", "Exit", "\x1b"}),
                         [](const ::testing::TestParamInfo<OpenThing>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bm::test
