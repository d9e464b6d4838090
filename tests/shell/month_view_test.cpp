/*
 * Runs the month view on scripted input and compares screen cells, the selected day, the date key
 * and the message file with expected values. Keys, clicks and checkpoints share one queue on the
 * rig's backend, which showMonth works through in order, so they must be queued before the call. A
 * checkpoint therefore sees the state left by the input ahead of it. The script has to end with N
 * or ESC, the keys on which the view returns. Colours are given as foreground, then background,
 * and rows and columns count from 1.
 */
#include "shell/month_view.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "calendar_rig.h"
#include "platform/errors/run_error.h"
#include "store/message_store.h"

namespace bm {
namespace {

using test::CalendarRig;
using test::cellAt;
using test::cellsAt;
using test::cellsOf;
using test::dayCells;
using test::gridCellOf;
using test::textAt;

// The tests compare this with columns 1 to 78 of row 25, so the text must stay 78 characters long.
// A hex escape swallows any hex digits that follow it; the last one here ends safely at the
// bracket.
const std::string kHelpLine =
    " [ARROW \x1B\x1A\x18\x19]=Select     [ENTER]=Open Selection     [N]=New Date    [ESC]=Quit";

// Leaves the foreground unchecked, since a blank does not show it. A length of zero checks
// nothing.
void expectBlankOnBlue(const Page& page, int row, int column, int length) {
    for (int c = column; c < column + length; ++c) {
        EXPECT_EQ(cellAt(page, row, c).ch, ' ') << "row " << row << " column " << c;
        EXPECT_EQ(cellAt(page, row, c).bg, 1) << "row " << row << " column " << c;
    }
}

// The text starts right after the number, so its column moves with the digits: 9 takes columns
// 50-52 and the text starts at 53, while 10 pushes it to 54. trailingBlanks extends the comparison
// past the text, to catch remains of a longer line.
void expectCountLine(const Page& page, int count, int trailingBlanks) {
    const std::string number = " " + std::to_string(count) + " ";
    const int numberColumn = 50;
    const int textColumn = numberColumn + static_cast<int>(number.size());
    const std::string text = "messages in file" + std::string(static_cast<std::size_t>(trailingBlanks), ' ');
    EXPECT_EQ(cellsAt(page, 9, 44, 6), cellsOf("Total:", 7, 1));
    EXPECT_EQ(cellsAt(page, 9, numberColumn, static_cast<int>(number.size())), cellsOf(number, 15, 1));
    EXPECT_EQ(cellsAt(page, 9, textColumn, static_cast<int>(text.size())), cellsOf(text, 7, 1));
}

// The month title in yellow at its column on row 3, blanks on blue around it. The rest of the
// frame is the same for every month and is compared whole by the golden month view.
void expectTitle(const Page& page, const std::string& title, int titleColumn) {
    const int length = static_cast<int>(title.size());
    EXPECT_EQ(cellsAt(page, 3, titleColumn, length), cellsOf(title, 14, 1));
    expectBlankOnBlue(page, 3, 1, titleColumn - 1);
    // The 81 makes the range end at column 80: "May, 1995" at column 13 has 9 characters, which
    // leaves 59 cells, columns 22 to 80.
    expectBlankOnBlue(page, 3, titleColumn + length, 81 - titleColumn - length);
}

// Every day in its cell and colours; the rest of rows 7-12, columns 1-35, blank on blue.
void expectGrid(const Page& page, int firstWeekday, int daysInMonth, int selected, const std::set<int>& marked) {
    // Collects the cells that belong to days, so that the second loop can demand blanks in the
    // remaining ones, before the first day and after the last.
    std::set<std::pair<int, int>> dayCellsSeen;
    for (int day = 1; day <= daysInMonth; ++day) {
        const auto [row, column] = gridCellOf(firstWeekday, day);
        const bool isSelected = day == selected, isMarked = marked.contains(day);
        // The combined case comes first because a selected day with a message also satisfies both
        // tests below it. Its last argument asks for blinking cells.
        const std::vector<Cell> expected = isSelected && isMarked ? dayCells(day, 14, 0, true)
                                           : isSelected           ? dayCells(day, 14, 0)
                                           : isMarked             ? dayCells(day, 1, 7)
                                                                  : dayCells(day, 7, 1);
        EXPECT_EQ(cellsAt(page, row, column, 5), expected) << "day " << day;
        for (int c = column; c < column + 5; ++c) dayCellsSeen.insert({row, c});
    }
    for (int row = 7; row <= 12; ++row) {
        for (int c = 1; c <= 35; ++c) {
            if (dayCellsSeen.contains({row, c})) continue;
            EXPECT_EQ(cellAt(page, row, c).ch, ' ') << "row " << row << " column " << c;
            EXPECT_EQ(cellAt(page, row, c).bg, 1) << "row " << row << " column " << c;
        }
    }
}

// Shows the month and leaves it with N; the page afterwards is the one the view left.
const Page& viewAndLeave(CalendarRig& rig, std::int16_t year, std::int16_t month) {
    // N goes behind whatever the caller has queued, so other input must be pushed before this
    // call. The result refers to the rig's own page: it must not outlive the rig, and a page from
    // an earlier call has to be checked before the next one.
    rig.backend.pushKey('N');
    showMonth(rig.program, year, month);
    return rig.console.page(0);
}

// Weekdays count from 0 for Sunday. lastRow follows from the other fields as 7 + (firstWeekday +
// daysInMonth - 1) / 7: January 2000 gives 7 + 36 / 7 = 12. The titles are centred over the 35
// grid columns, rounding down: 14 characters start at (35 - 14) / 2 = 10.
struct MonthCase {
    std::int16_t year, month;
    int firstWeekday, daysInMonth;
    std::string title;
    int titleColumn;
    int lastRow;
};

class MonthScreens : public ::testing::TestWithParam<MonthCase> {};

TEST_P(MonthScreens, ShowTheTitleAndEveryDayInItsCell) {
    const MonthCase& c = GetParam();
    CalendarRig rig;
    rig.openStore();
    const Page& page = viewAndLeave(rig, c.year, c.month);
    SCOPED_TRACE(test::pageText(page));
    expectTitle(page, c.title, c.titleColumn);
    expectGrid(page, c.firstWeekday, c.daysInMonth, 1, {});
    // The month ends on its last row; the rows below it stay empty.
    EXPECT_NE(textAt(page, c.lastRow, 1, 35).find(std::to_string(c.daysInMonth) + "   "), std::string::npos);
    for (int row = c.lastRow + 1; row <= 12; ++row) EXPECT_EQ(textAt(page, row, 1, 35), std::string(35, ' ')) << row;
    EXPECT_EQ(rig.program.shell.monthTitle, c.title);
    // Builds the key of day 1 by putting the day in front of the title's comma: "May, 1995"
    // becomes "May 1, 1995".
    EXPECT_EQ(rig.program.store.currentDateKey, c.title.substr(0, c.title.find(',')) + " 1," + c.title.substr(c.title.find(',') + 1));
}

// 1900 is no leap year but 2000 is, hence 28 and 29 days. The grids cover four rows (February
// 2009, starting on a Sunday), five rows and six.
INSTANTIATE_TEST_SUITE_P(MonthView, MonthScreens,
                         ::testing::Values(MonthCase{1900, 2, 4, 28, "February, 1900", 10, 11},
                                           MonthCase{2000, 2, 2, 29, "February, 2000", 10, 11},
                                           MonthCase{2000, 1, 6, 31, "January, 2000", 11, 12},  // from a Saturday
                                           MonthCase{1995, 9, 5, 30, "September, 1995", 10, 11},
                                           MonthCase{1995, 5, 1, 31, "May, 1995", 13, 11},
                                           MonthCase{2009, 2, 0, 28, "February, 2009", 10, 10}));

// Uses literal positions, so it also holds when gridCellOf, on which expectGrid relies, is wrong.
// February 28, 1900 has index 4 + 27 = 31, which is week 4, weekday 3: row 7 + 4 = 11, column 1 +
// 3 * 5 = 16.
TEST(MonthView, PlacesTheFirstAndLastDaysWhereTheCalendarPutsThem) {
    CalendarRig rig;
    rig.openStore();
    const Page& february1900 = viewAndLeave(rig, 1900, 2);
    EXPECT_EQ(cellsAt(february1900, 7, 21, 5), dayCells(1, 14, 0));  // Thursday, selected
    EXPECT_EQ(cellsAt(february1900, 11, 16, 5), dayCells(28, 7, 1));
    EXPECT_EQ(textAt(february1900, 11, 21, 5), "     ");
    const Page& january2000 = viewAndLeave(rig, 2000, 1);
    EXPECT_EQ(cellsAt(january2000, 7, 31, 5), dayCells(1, 14, 0));  // Saturday
    EXPECT_EQ(cellsAt(january2000, 12, 6, 5), dayCells(31, 7, 1));
}

TEST(MonthView, ShowsDaysWithMessagesAndTheSelectedOneInTheirColours) {
    CalendarRig rig;
    // Only the two September 1995 records may mark a day. The same day in another year, the same
    // day number in another month and the deleted record, with \xFE in place of its date, must
    // not.
    rig.directory.write(kMessageFileName, test::messageFile({{"September 12, 1995", "lunch"},
                                                             {"September 5, 1995", "dentist"},
                                                             {"\xFE", ""},
                                                             {"September 12, 1996", "next year"},
                                                             {"August 5, 1995", "last month"}}));
    rig.openStore();
    for (int i = 0; i < 4; ++i) rig.backend.pushExtended(scan::Right);
    const Page& page = viewAndLeave(rig, 1995, 9);
    SCOPED_TRACE(test::pageText(page));
    expectGrid(page, 5, 30, 5, {5, 12});
    EXPECT_EQ(cellsAt(page, 7, 26, 5), dayCells(1, 7, 1));
    EXPECT_EQ(cellsAt(page, 8, 11, 5), dayCells(5, 14, 0, true));  // selected with a message: blinking
    EXPECT_EQ(cellsAt(page, 9, 11, 5), dayCells(12, 1, 7));
    EXPECT_EQ(rig.program.store.currentDateKey, "September 5, 1995");
}

TEST(MonthView, ArrowsMoveTheHighlightOnTheScreen) {
    struct Case {
        std::vector<std::uint8_t> arrows;
        int selected;
    };
    // February 2000 has 29 days. Down adds a week, 1, 8, 15, 22, 29, and a fifth press would reach
    // 36, so the day stays. Left wraps round the month, but Up and Down do not: Left, Up, Up goes
    // 29, 22, 15.
    const Case cases[] = {
        {{scan::Left}, 29},                                      // wraps to the last day
        {{scan::Right, scan::Right}, 3},
        {{scan::Left, scan::Right}, 1},                          // and back again
        {{scan::Up}, 1},                                         // never leaves the month
        {{scan::Down, scan::Down, scan::Down, scan::Down}, 29},
        {{scan::Down, scan::Down, scan::Down, scan::Down, scan::Down}, 29},
        {{scan::Left, scan::Up, scan::Up}, 15},
    };
    for (const Case& c : cases) {
        CalendarRig rig;
        rig.openStore();
        for (std::uint8_t arrow : c.arrows) rig.backend.pushExtended(arrow);
        const Page& page = viewAndLeave(rig, 2000, 2);
        SCOPED_TRACE(testing::Message() << "ends on day " << c.selected);
        expectGrid(page, 2, 29, c.selected, {});
        EXPECT_EQ(rig.program.shell.selectedDay, c.selected);
    }
}

TEST(MonthView, AMoveRedrawsOnlyTheGridAndAKeyThatChangesNothingDrawsNothing) {
    CalendarRig rig;
    rig.openStore();
    const auto dayOne = gridCellOf(2, 1);
    // Writes a mark straight to the page, behind the view's back. A mark that survives shows that
    // its cell was not drawn again.
    const auto scribble = [&](int row, int column) {
        Cell cell = cellAt(rig.console.page(0), row, column);
        cell.ch = '#';
        rig.console.writeCells(row, column, std::span<const Cell>(&cell, 1));
    };
    rig.backend.pushCheckpoint([&] {
        scribble(dayOne.row, dayOne.column + 3);
        scribble(25, 40);
        scribble(3, 60);   // beside the title
        scribble(20, 10);  // an empty row
    });
    rig.backend.pushExtended(scan::Up);  // day 1: nothing to do
    rig.backend.pushKey('x');
    rig.backend.pushExtended(scan::F1);
    rig.backend.pushCheckpoint([&] {
        const Page& page = rig.console.page(0);
        EXPECT_EQ(cellAt(page, dayOne.row, dayOne.column + 3).ch, '#');
        EXPECT_EQ(cellAt(page, 25, 40).ch, '#');
    });
    // A real move draws the grid and the help line again, which removes the marks there, while
    // those beside the title and on row 20 stay.
    rig.backend.pushExtended(scan::Right);
    rig.backend.pushCheckpoint([&] {
        const Page& page = rig.console.page(0);
        expectGrid(page, 2, 29, 2, {});
        EXPECT_EQ(cellsAt(page, 25, 1, 78), cellsOf(kHelpLine, 0, 7));
        EXPECT_EQ(cellAt(page, 3, 60).ch, '#');
        EXPECT_EQ(cellAt(page, 20, 10).ch, '#');
    });
    viewAndLeave(rig, 2000, 2);
    // An empty script proves that the checkpoints ran; one never reached would skip its
    // expectations silently.
    EXPECT_TRUE(rig.backend.scriptEmpty());
}

TEST(MonthView, StartsOnDayOneAndBringsAKeptDayIntoAShorterMonth) {
    // A kept 0 is no day and becomes 1, days past the end come down to 28, and a day that fits is
    // left alone.
    const std::pair<std::int16_t, std::int16_t> cases[] = {{0, 1}, {31, 28}, {29, 28}, {12, 12}};
    for (const auto& [kept, shown] : cases) {
        CalendarRig rig;
        rig.openStore();
        rig.program.shell.selectedDay = kept;
        const Page& page = viewAndLeave(rig, 1900, 2);
        EXPECT_EQ(rig.program.shell.selectedDay, shown) << kept;
        expectGrid(page, 4, 28, shown, {});
    }
}

TEST(MonthView, ReturnsOnNOrLowerCaseNAndIgnoresOtherKeys) {
    for (std::uint8_t leave : {'N', 'n'}) {
        CalendarRig rig;
        rig.openStore();
        // Moving to day 2 first lets the final check notice an ignored key that moves the
        // selection or sets it back to day 1.
        rig.backend.pushExtended(scan::Right);
        for (std::uint8_t ignored : {'x', 'Y', ' ', '\t', '\b'}) rig.backend.pushKey(ignored);
        for (std::uint8_t ignored : {scan::F1, scan::Home, scan::PageDown, scan::altLetter('N')}) {
            rig.backend.pushExtended(ignored);
        }
        rig.backend.push(MouseEvent{MouseEvent::Action::Press, 0, 20, 10, 0});  // below the grid
        rig.backend.pushKey(leave);
        showMonth(rig.program, 1995, 3);
        EXPECT_TRUE(rig.backend.scriptEmpty());
        EXPECT_EQ(rig.program.shell.selectedDay, 2);
    }
}

TEST(MonthView, AClickSelectsADayAndASecondClickOpensIt) {
    CalendarRig rig;
    rig.openStore();
    const auto day17 = gridCellOf(5, 17);  // September 1995
    // The two clicks hit different cells of the same day, its third and its first, so the match
    // has to be by day and not by exact column.
    rig.backend.push(MouseEvent{MouseEvent::Action::Press, 0, day17.row, day17.column + 2, 0});
    rig.backend.pushCheckpoint([&] { expectGrid(rig.console.page(0), 5, 30, 17, {}); });
    rig.backend.push(MouseEvent{MouseEvent::Action::Press, 0, day17.row, day17.column, 0});
    bool windowShown = false;
    // Has to be sampled between the second click and ESC, because the window is gone by the time
    // the view returns.
    rig.backend.pushCheckpoint([&] { windowShown = rig.toolkit.isLoaded(kMessageWindow); });
    rig.backend.pushKey(27);  // closes the message window
    viewAndLeave(rig, 1995, 9);
    EXPECT_TRUE(windowShown);
    EXPECT_EQ(rig.program.shell.selectedDay, 17);
}

TEST(MonthView, EnterOpensTheMessageWindowAndRewritesTheCountAfterwards) {
    CalendarRig rig;
    rig.openStore();
    rig.backend.pushKey('\r');
    rig.backend.pushCheckpoint([&] {
        EXPECT_TRUE(rig.toolkit.isLoaded(kMessageWindow));
        EXPECT_EQ(rig.program.store.currentDateKey, "March 1, 1995");
        // A day without a message: the text box is empty.
        for (int c = 5; c <= 75; ++c) EXPECT_EQ(cellAt(rig.shown(), 16, c).ch, ' ') << c;
        // The help line is hidden under a plain grey bar while the window is open.
        for (int c = 1; c <= 80; ++c) {
            // The grey is the foreground colour of glyph 219, so the foreground is compared here
            // instead of the background.
            EXPECT_EQ(cellAt(rig.shown(), 25, c).ch, 219) << c;
            EXPECT_EQ(cellAt(rig.shown(), 25, c).fg, 7) << c;
        }
    });
    rig.backend.pushText("hello");
    rig.backend.pushKey(19);  // Ctrl+S saves
    rig.backend.pushKey(27);  // ESC closes
    const Page& page = viewAndLeave(rig, 1995, 3);
    SCOPED_TRACE(test::pageText(page));
    EXPECT_FALSE(rig.toolkit.isLoaded(kMessageWindow));
    expectCountLine(page, 1, 5);
    expectGrid(page, 3, 31, 1, {1});
    EXPECT_EQ(cellsAt(page, 25, 1, 78), cellsOf(kHelpLine, 0, 7));
}

TEST(MonthView, ACountThatLosesADigitLeavesNothingBehind) {
    std::vector<std::pair<std::string, std::string>> records;
    // Ten records make the count two digits wide, so deleting one shortens the line by a
    // character.
    for (int day = 1; day <= 10; ++day) records.push_back({"May " + std::to_string(day) + ", 1995", "note"});
    CalendarRig rig;
    rig.directory.write(kMessageFileName, test::messageFile(records));
    rig.openStore();
    rig.backend.pushKey('\r');
    rig.backend.pushKey(4);     // Ctrl+D deletes ...
    rig.backend.pushKey('\r');  // ... once confirmed
    rig.backend.pushKey(27);
    const Page& page = viewAndLeave(rig, 1995, 5);
    SCOPED_TRACE(test::pageText(page));
    EXPECT_EQ(textAt(page, 9, 44, 27), "Total: 9 messages in file  ");
    expectCountLine(page, 9, 5);
    // With 10 messages the text ended in column 69, with 9 it ends in 68; a leftover letter would
    // show at 69.
    expectBlankOnBlue(page, 9, 69, 12);
    std::set<int> marked;
    // Day 1 lost its message but is still selected, so it is expected in the plain selection
    // colours, without blinking.
    for (int day = 2; day <= 10; ++day) marked.insert(day);
    expectGrid(page, 1, 31, 1, marked);
}

TEST(MonthView, EscCompressesTheFileClearsTheScreenAndEnds) {
    CalendarRig rig;
    // The deleted record lies between two live ones, so the comparison below also shows that the
    // survivors keep their order.
    rig.directory.write(kMessageFileName, test::messageFile({{"March 3, 1995", "kept"}, {"\xFE", ""}, {"March 9, 1995", "also kept"}}));
    rig.openStore();
    rig.backend.pushKey(27);
    // Calls showMonth directly because the return value matters here, and because ESC ends the
    // view without needing the N that viewAndLeave adds.
    EXPECT_EQ(showMonth(rig.program, 1995, 3), MonthViewEnd::Quit);
    EXPECT_EQ(rig.directory.read(kMessageFileName),
              test::messageFile({{"March 3, 1995", "kept"}, {"March 9, 1995", "also kept"}}));
    EXPECT_FALSE(rig.directory.exists(kOldMessageFileName));
    for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(test::rowText(rig.console.page(0), row), std::string(80, ' ')) << row;
    }
}

}  // namespace
}  // namespace bm
