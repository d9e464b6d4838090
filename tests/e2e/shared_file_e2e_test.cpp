// The calendar left open in tmux while the shell and the sync write its message file: the
// writers get through, the open month view shows what they wrote, and the compression at
// exit keeps it.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "e2e/calendar_screen.h"
#include "e2e/calendar_session.h"
#include "e2e/tmux_pane.h"
#include "store/message_store.h"
#include "support/temp_directory.h"

namespace bm::test {
namespace {

// Runs a calendar in a tmux pane on a temporary directory while commands started by the test
// change the same message file. The fixture seeds one record, declines the instructions and waits
// for a count of 1, so a test starts on the month view with the file loaded. Tests then write from
// outside, poll the screen for the effect, and call quit() before comparing the file byte for
// byte, because that comparison holds only once the exit has compressed the file.
constexpr int kKeptDay = 3, kAddedDay = 5;

std::string isoDate(const CalendarMonth& month, int day) {
    // Ten characters and the terminator: year 2026, month 12, day 5 gives "2026-12-05".
    char text[11];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", month.year, month.month, day);
    return text;
}

class OpenCalendarInTmux : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TmuxPane::available()) GTEST_SKIP() << "tmux is not installed (scripts/test.sh installs it as root)";
        directory.write(kMessageFileName, messageRecordBytes(month.dateKey(kKeptDay), "Kept"));
        pane.emplace("tmux-256color", directory.path(), quotedBinary());
        ASSERT_TRUE(pane->waitFor([](const PaneCapture& s) { return textAt(s, 25, 2, 20) == " Instructions (y/N?)"; }))
            << pane->capture().text();
        pane->keys({"n"});
        ASSERT_TRUE(showsCount(1)) << pane->capture().text();
    }

    bool showsCount(int count) const {
        const std::string wanted = "Total: " + std::to_string(count) + " messages in file";
        // The width read is that of the wanted text, 25 cells for "Total: 1 messages in file", so
        // whatever follows it on the row is not compared.
        return pane->waitFor([&](const PaneCapture& s) { return textAt(s, 9, 44, static_cast<int>(wanted.size())) == wanted; })
            .has_value();
    }

    bool showsMarked(int day) const {
        return pane
            ->waitFor([&](const PaneCapture& s) {
                // The colours carry the result: a day without a message shows the same digits in
                // light grey on blue.
                return textIs(s, month.dayRow(day), month.dayColumn(day), CalendarMonth::dayCell(day).substr(0, 2),
                              ansi::Blue, ansi::LightGrey);
            })
            .has_value();
    }

    // ESC, then the screen is gone: the compression at exit is done.
    void quit() {
        // One Escape ends the calendar only from the month view, so a test with a window open must
        // close it first.
        pane->keys({"Escape"});
        ASSERT_TRUE(pane->waitFor([](const PaneCapture& s) { return s.text().find("Brindlemark v1.0") == std::string::npos; }))
            << pane->capture().text();
    }

    const CalendarMonth month = CalendarMonth::today();
    TempDirectory directory;
    // Empty until SetUp has passed its skip. Declared after the directory, so the pane is
    // destroyed while the directory still exists.
    std::optional<TmuxPane> pane;
};

TEST_F(OpenCalendarInTmux, AnAddFromAnotherShellIsMarkedOnTheOpenMonthAndKept) {
    const Ran added = runIn(directory, quotedBinary() + " add " + isoDate(month, kAddedDay) + " 'From the shell'");
    ASSERT_EQ(added.status, 0) << added.err;
    // No key is sent after the add, so the mark and the count must come from the calendar noticing
    // the change itself.
    EXPECT_TRUE(showsMarked(kAddedDay)) << pane->capture().text();
    EXPECT_TRUE(showsCount(2)) << pane->capture().text();
    const Ran removed = runIn(directory, quotedBinary() + " delete " + isoDate(month, kKeptDay));
    ASSERT_EQ(removed.status, 0) << removed.err;
    EXPECT_TRUE(showsCount(1)) << pane->capture().text();
    quit();
    EXPECT_EQ(directory.read(kMessageFileName), messageRecordBytes(month.dateKey(kAddedDay), "From the shell"));
}

// The README's cron line while the calendar is open: the sync writes both ways.
TEST_F(OpenCalendarInTmux, ASyncGoesThroughWhileItIsOpen) {
    const Ran synced = runIn(directory, quotedBinary() + " sync vdir");
    ASSERT_EQ(synced.status, 0) << synced.err;
    // grep exits with 0 only if some file has a matching line, so the status alone answers the
    // question.
    const Ran listed = runIn(directory, "grep -l 'SUMMARY:Kept' vdir/*.ics");
    EXPECT_EQ(listed.status, 0) << "the calendar's message is not in the vdir";
    quit();
    EXPECT_EQ(directory.read(kMessageFileName), messageRecordBytes(month.dateKey(kKeptDay), "Kept"));
}

// The message window open on day 1 while another program writes that day; then Save.
struct ChangedUnderTheWindow {
    const char* name;
    std::string theirs, mine;
    std::string boxEnd;  // the end of the box's text, which tells what became of theirs
    std::string saved;   // the day's text in the file at the end
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the fixture's.
class WindowOverAnotherWrite : public OpenCalendarInTmux, public ::testing::WithParamInterface<ChangedUnderTheWindow> {};

TEST_P(WindowOverAnotherWrite, SavesBothTextsOrTellsWhereTheirsIs) {
    const ChangedUnderTheWindow& c = GetParam();
    pane->keys({"Enter"});
    ASSERT_TRUE(pane->waitFor([](const PaneCapture& s) { return s.text().find("Message Editor") != std::string::npos; }))
        << pane->capture().text();
    // The window must already be open here, so that the save meets a text its box was not opened
    // with.
    const Ran added = runIn(directory, quotedBinary() + " add " + isoDate(month, 1) + " '" + c.theirs + "'");
    ASSERT_EQ(added.status, 0) << added.err;
    pane->type(c.mine);
    pane->keys({"C-s"});
    ASSERT_TRUE(pane->waitFor([&](const PaneCapture& s) { return s.text().find(c.boxEnd) != std::string::npos; }))
        << pane->capture().text();
    pane->keys({"Enter"});
    pane->keys({"Escape"});
    // Waits for the month view's bottom line, since quit() sends its Escape at once.
    ASSERT_TRUE(pane->waitFor([](const PaneCapture& s) { return textAt(s, 25, 2, 7) == "[ARROW "; }))
        << pane->capture().text();
    quit();
    // Records stand in the order they were written, not by date: day 3 comes before day 1.
    EXPECT_EQ(directory.read(kMessageFileName),
              messageRecordBytes(month.dateKey(kKeptDay), "Kept") + messageRecordBytes(month.dateKey(1), c.saved));
    if (c.boxEnd.find("kept in") != std::string::npos) {
        EXPECT_EQ(directory.read(std::string(kMessageFileName) + "-" + isoDate(month, 1) + ".txt"), c.theirs + "\n");
    }
}

// The short pair is joined with a line break, mine first. The long pair would come to 502
// characters joined, and there the day keeps only mine while theirs goes to the dated text file.
INSTANTIATE_TEST_SUITE_P(
    Brindlemark, WindowOverAnotherWrite,
    ::testing::Values(ChangedUnderTheWindow{"joined", "Theirs", "Mine", "Its text was added below", "Mine\r\nTheirs"},
                      ChangedUnderTheWindow{"keptAside", std::string(250, 't'), std::string(250, 'm'), "kept in",
                                            std::string(250, 'm')}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bm::test
