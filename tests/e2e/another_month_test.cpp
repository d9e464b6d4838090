// Choosing another month in the real program: N in the month view, the offer to list all
// dates, the sorted dates window, then the year and month prompts and the chosen month.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "e2e/calendar_screen.h"
#include "e2e/calendar_session.h"
#include "store/message_store.h"
#include "support/pty_session.h"
#include "support/temp_directory.h"

namespace bm::test {
namespace {

using namespace ansi;

std::string messageFileOf(const std::vector<std::string>& keys) {
    std::string bytes;
    for (const std::string& key : keys) {
        bytes += key.empty() ? deletedRecordBytes() : messageRecordBytes(key, "note");
    }
    return bytes;
}

// Waits for the ASCII text at (row, column) and then checks its colours cell by cell.
void expectShown(PtySession& session, int row, int column, std::string_view text, int fg, int bg) {
    ASSERT_TRUE(session.waitForText(row, column, text)) << session.screen().text();
    EXPECT_TRUE(textIs(session.screen(), row, column, text, fg, bg));
}

TEST(AnotherMonth, ListsTheDatesThenShowsTheMonthTypedAtThePrompts) {
    TempDirectory directory;
    // An empty key stands for a deleted record.
    directory.write(kMessageFileName,
                    messageFileOf({"March 5, 1995", "December 25, 1995", "", "January 5, 1995", "January 10, 1995"}));
    PtySession session = startCalendarIn(directory);

    ASSERT_TRUE(reachMonthView(session));
    session.send("n");

    expectShown(session, 20, 2, "Check ALL dates? (y/N):", BrightWhite, Blue);
    session.send("y");
    expectShown(session, 4, 60, "Dates", Black, LightGrey);
    expectShown(session, 20, 26, "Y", BrightWhite, Blue);
    expectShown(session, 25, 1, "  Up/Down Arrow keys to view       [ESC] to continue", Black, LightGrey);
    const char* sorted[] = {"December 25, 1995", "January 10, 1995", "January 5, 1995", "March 5, 1995"};
    for (int i = 0; i < 4; ++i) expectShown(session, 5 + i, 51, sorted[i], Blue, BrightWhite);
    expectShown(session, 9, 51, std::string(20, ' '), Blue, BrightWhite);  // nothing for the deleted record

    session.send("\x1b");
    expectShown(session, 25, 1, " Input new Year and month then press [ENTER]", Black, LightGrey);
    expectShown(session, 21, 2, "Year (1899 to 2099): ", BrightWhite, Blue);
    EXPECT_EQ(session.screen().cursor(), (ScreenCursor{21, 23, true}));
    session.send("1995\r");
    expectShown(session, 22, 2, "Month (1 to 12): ", BrightWhite, Blue);
    expectShown(session, 21, 23, "1995", BrightWhite, Blue);
    session.send("12\r");

    // December 1995 begins on a Friday: day 1 in the sixth column, day 25 on the fifth row.
    expectShown(session, 3, 10, "December, 1995", Yellow, Blue);
    expectShown(session, 7, 26, " 1   ", Yellow, Black);
    expectShown(session, 11, 6, "25   ", Blue, LightGrey);
    expectShown(session, 11, 1, "24   ", LightGrey, Blue);
    expectShown(session, 12, 1, "31   ", LightGrey, Blue);

    session.send("\x1b");
    const std::optional<int> status = session.waitExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(exitedWith(status, 0));
}

// Ctrl+C at the prompt ends the program; "*Break*" stays on the user's own screen, below
// where the program was started, once the program's screen has gone.
TEST(AnotherMonth, CtrlCAtThePromptLeavesBreakOnTheUsersScreen) {
    TempDirectory directory;
    PtySession session = startCalendarIn(directory);
    ASSERT_TRUE(reachMonthView(session));
    session.send("n");
    ASSERT_TRUE(session.waitForText(20, 2, "Check ALL dates? (y/N):")) << session.screen().text();
    session.send("n");
    ASSERT_TRUE(session.waitForText(21, 2, "Year (1899 to 2099): ")) << session.screen().text();
    session.send("19\x03");

    EXPECT_TRUE(exitedWith(session.waitExit(), 0));
    EXPECT_FALSE(session.screen().altScreen());
    EXPECT_EQ(session.rowText(1), "*Break*" + std::string(73, ' ')) << session.screen().text();
    for (int row = 2; row <= 25; ++row) EXPECT_EQ(session.rowText(row), std::string(80, ' ')) << row;
    EXPECT_EQ(session.screen().cursor(), (ScreenCursor{2, 1, true}));
}

}  // namespace
}  // namespace bm::test
