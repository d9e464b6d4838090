// The road of one message through the real program in a pseudo-terminal: ENTER on a day
// opens the message window, the typed text is saved with Ctrl+S, ESC closes the window,
// the day shows marked and the count line counts it, ESC ends the program, and CAL.MSG
// holds the one record, byte for byte.

#include <gtest/gtest.h>

#include <string>

#include "e2e/calendar_screen.h"
#include "e2e/calendar_session.h"
#include "store/message_store.h"
#include "support/pty_session.h"
#include "support/temp_directory.h"

namespace bm::test {
namespace {

constexpr int kTextRow = 16, kTextColumn = 5;  // the message window's first text cell

TEST(MessageRoad, FromEnterToTheMarkedDayAndTheFile) {
    TempDirectory directory;
    const CalendarMonth before = CalendarMonth::today();
    PtySession session = startCalendarIn(directory);

    ASSERT_TRUE(reachMonthView(session, "x"));
    ASSERT_TRUE(session.waitForText(9, 44, "Total: 0 messages in file    ")) << session.screen().text();
    const CalendarMonth month = monthOnScreen(session.screen());
    // The program's month is today's by the system clock (read before or after it started).
    EXPECT_TRUE(month == before || month == CalendarMonth::today()) << month.year << "-" << month.month;

    // ENTER on day 1, selected when the first month view starts.
    ASSERT_TRUE(openMessageWindow(session));
    for (int column : {1, 40, 80}) {
        EXPECT_EQ(session.cell(25, column).glyph, U'█') << "the help line is hidden, column " << column;
    }
    EXPECT_TRUE(textIs(session.screen(), kTextRow, kTextColumn, "     ", ansi::Black, ansi::BrightWhite))
        << "an empty box";

    // Two lines: ENTER in the text is a line break, CR LF in the file.
    session.send("Dentist at 9\rBring the forms");
    ASSERT_TRUE(session.waitForText(kTextRow + 1, kTextColumn, "Bring the forms")) << session.screen().text();
    EXPECT_TRUE(textIs(session.screen(), kTextRow, kTextColumn, "Dentist at 9", ansi::Black, ansi::BrightWhite));
    session.send("\x13");  // Ctrl+S saves; the window stays open
    session.send("\x1b");  // ESC closes it

    ASSERT_TRUE(session.waitForText(9, 44, "Total: 1 messages in file     ")) << session.screen().text();
    ASSERT_TRUE(session.waitForText(25, 1, " [ARROW ")) << session.screen().text();
    EXPECT_TRUE(textIs(session.screen(), 9, 44, "Total:", ansi::LightGrey, ansi::Blue));
    EXPECT_TRUE(textIs(session.screen(), 9, 50, " 1 ", ansi::BrightWhite, ansi::Blue));
    EXPECT_TRUE(textIs(session.screen(), 9, 53, "messages in file     ", ansi::LightGrey, ansi::Blue));
    // Day 1 is selected and marked: blinking yellow on black.
    EXPECT_TRUE(textIs(session.screen(), month.dayRow(1), month.dayColumn(1), CalendarMonth::dayCell(1), ansi::Yellow,
                       ansi::Black, true));

    // Moving on shows the mark alone: blue on light grey.
    session.send("\x1b[C");
    ASSERT_TRUE(session.waitFor([&](const TerminalScreen& screen) {
        return screen.cell(month.dayRow(2), month.dayColumn(2) + 1).bg == ansi::Black;
    })) << session.screen().text();
    EXPECT_TRUE(textIs(session.screen(), month.dayRow(1), month.dayColumn(1), CalendarMonth::dayCell(1), ansi::Blue,
                       ansi::LightGrey));
    EXPECT_TRUE(textIs(session.screen(), month.dayRow(2), month.dayColumn(2), CalendarMonth::dayCell(2), ansi::Yellow,
                       ansi::Black));

    session.send("\x1b");
    EXPECT_TRUE(exitedWith(session.waitExit(), 0));
    EXPECT_TRUE(sameModes(session.modes(), session.initialModes()));

    EXPECT_EQ(directory.read(kMessageFileName),
              messageRecordBytes(month.dateKey(1), "Dentist at 9\r\nBring the forms"));
}

}  // namespace
}  // namespace bm::test
