// The real program in tmux, whose REP repeats only ASCII glyphs (so lines go out in DEC line
// drawing), beside the same program in libvterm, which repeats every glyph: the two ways of
// writing must put the same cells on the screen at every step, the clock's seconds aside.
// So must the terminal probe's page, which holds every CP437 glyph in colour. tmux's side
// is read as a user sees it: a client attached in a terminal of its own.

#include <gtest/gtest.h>

#include <string>

#include "e2e/calendar_screen.h"
#include "e2e/tmux_pane.h"
#include "store/message_store.h"
#include "support/pty_session.h"
#include "support/temp_directory.h"
#include "terminal/probe/probe_page.h"

namespace bm::test {
namespace {

constexpr int kClockRow = 7, kClockFrom = 41;  // the date and time panel, which ticks

bool isClock(int row, int column) { return row == kClockRow && column >= kClockFrom; }

// The first cell where the two screens differ, or nothing.
std::string firstDifference(const TerminalScreen& pane, const TerminalScreen& screen) {
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            if (isClock(row, column)) continue;
            const ScreenCell a = pane.cell(row, column), b = screen.cell(row, column);
            if (a != b) {
                return "row " + std::to_string(row) + " column " + std::to_string(column) + ": tmux '" + utf8Of(a.glyph) +
                       "' " + std::to_string(a.fg) + " on " + std::to_string(a.bg) + ", libvterm '" + utf8Of(b.glyph) +
                       "' " + std::to_string(b.fg) + " on " + std::to_string(b.bg);
            }
        }
    }
    return "";
}

class TmuxWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TmuxPane::available()) GTEST_SKIP() << "tmux is not installed (scripts/test.sh installs it as root)";
    }

    // Starts the program in tmux and in libvterm, each in a directory of its own holding
    // `file` as CAL.MSG (none when empty).
    void start(const std::string& program, const std::string& file) {
        if (!file.empty()) {
            tmuxDirectory.write(kMessageFileName, file);
            vtermDirectory.write(kMessageFileName, file);
        }
        PtySession::Options options;
        options.workingDirectory = vtermDirectory.path();
        session.emplace(std::vector<std::string>{program}, options);
        pane.emplace("tmux-256color", tmuxDirectory.path(), program);
        client.emplace(pane->attachCommand());
    }

    // Types the keys on both, waits until the emulator shows `text` at (row, column), then
    // until tmux shows the same cells. A frame may reach either terminal in several reads, so
    // both go on reading until they agree.
    ::testing::AssertionResult sameAfter(const std::vector<std::string>& tmuxKeys, std::string_view bytes, int row,
                                         int column, std::string_view text) {
        pane->keys(tmuxKeys);
        session->send(bytes);
        if (!session->waitForText(row, column, text)) return ::testing::AssertionFailure() << session->screen().text();
        const bool same = client->waitFor([&](const TerminalScreen& shown) {
            session->settle(std::chrono::milliseconds(0));  // what has reached libvterm by now, no waiting
            return firstDifference(shown, session->screen()).empty();
        });
        if (same) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << firstDifference(client->screen(), session->screen()) << "\ntmux:\n"
                                             << client->screen().text() << "libvterm:\n" << session->screen().text();
    }

    TempDirectory tmuxDirectory, vtermDirectory;
    std::optional<PtySession> session;
    std::optional<TmuxPane> pane;
    std::optional<PtySession> client;  // a tmux client showing the pane
};

TEST_F(TmuxWriterTest, ShowsEveryScreenAsLibvtermDoes) {
    const CalendarMonth now = CalendarMonth::today();
    start(brindlemarkBinary(), messageRecordBytes(now.dateKey(2), "Pick up the cake.\r\nCall grandmother.") +
                                   messageRecordBytes(now.next().dateKey(2), "Pick up the cake."));
    EXPECT_TRUE(sameAfter({}, "", 25, 2, " Instructions (y/N?) "));
    EXPECT_TRUE(sameAfter({"n"}, "n", 25, 1, " [ARROW "));
    EXPECT_TRUE(sameAfter({"Right"}, "\x1b[C", 25, 1, " [ARROW "));
    EXPECT_TRUE(sameAfter({"Enter"}, "\r", 16, 5, "Pick up the cake."));
    EXPECT_TRUE(sameAfter({"F10"}, "\x1b[21~", 16, 5, " Save "));
    EXPECT_TRUE(sameAfter({"Escape"}, "\x1b", 16, 5, "Pick up the cake."));
    EXPECT_TRUE(sameAfter({"Escape"}, "\x1b", 25, 1, " [ARROW "));
}

TEST_F(TmuxWriterTest, ShowsEveryGlyphAsLibvtermDoes) {
    start(BRINDLEMARK_TERMINAL_PROBE, "");
    EXPECT_TRUE(sameAfter({}, "", probe::kEventRow, 1, "ready"));
    EXPECT_TRUE(sameAfter({"c"}, "c", probe::kChangeRow, probe::kChangeColumn, probe::kChangeText));
}

}  // namespace
}  // namespace bm::test
