// The calendar on terminals other than 80 x 25: at 80 x 24 every screen shows without the one
// row its rule leaves out (the first row of blanks in one background colour, else the first
// row repeating the one above, else row 1), and on a larger terminal it stands centred. The
// calendar runs with its clock stopped, so that runs side by side show the same screens.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "e2e/calendar_screen.h"
#include "e2e/stopped_clock/stopped_clock.h"
#include "platform/console/page.h"
#include "store/message_store.h"
#include "support/pty_session.h"
#include "support/temp_directory.h"

namespace bm::test {
namespace {

const char* const kCalendar = BRINDLEMARK_STOPPED_CLOCK_CALENDAR;
const CalendarMonth kDecember{2026, 12};

std::string twoMessages() {
    return messageRecordBytes(kDecember.dateKey(3), "Bring the forms") + messageRecordBytes("May 5, 2026", "Dentist");
}

// One terminal size and where the 25 page rows stand on it.
struct Terminal {
    int rows;
    int columns;
    int top = 0;   // terminal rows above the page
    int left = 0;  // terminal columns left of it

    // The terminal row that shows page row `row` when page row `omitted` is left out (0: none).
    int rowOf(int row, int omitted) const { return top + row - (omitted != 0 && row > omitted ? 1 : 0); }
};

struct CalendarRun {
    CalendarRun(const TempDirectory& directory, const Terminal& size)
        : terminal(size), session({kCalendar}, PtySession::Options{size.rows, size.columns, directory.path(), {}}) {}
    Terminal terminal;
    PtySession session;
};

// A screen of the calendar, the keys that lead to it from the one before, a text that shows
// it is there (on page row `row`), and the page row that 24 rows leave out of it.
struct Frame {
    const char* name;
    std::string keys;
    int row;
    std::string marker;
    int omitted;
};

const Frame kFrames[] = {
    {"Title", "", 25, "Instructions (y/N?)", 1},
    {"InstructionPage", "y", 25, "Press Any Key...", 4},
    {"NoticePage", "x", 25, "Press A Key...", 4},
    {"MonthView", "x", 25, "[ARROW ", 2},
    {"MessageWindowOpen", "\x1b[C\x1b[C\r", 16, "Bring the forms", 2},  // day 3
    {"MonthViewAgain", "\x1b", 25, "[ARROW ", 2},
    {"ListingQuestion", "n", 20, "Check ALL dates? (y/N):", 2},
    {"Listing", "y", 6, "May 5, 2026", 2},
    {"YearPrompt", "\x1b", 21, "Year (1899 to 2099):", 2},
    {"YearPromptAfterRedoFromStart", "2026,5\r", 23, "Redo from start", 2},
};

bool showsMarker(CalendarRun& run, const Frame& frame, int omitted) {
    const int row = run.terminal.rowOf(frame.row, omitted);
    return run.session.waitFor(
        [&](const TerminalScreen& screen) { return screen.rowText(row).find(frame.marker) != std::string::npos; });
}

// Every terminal cell of `run` shows the cell of the 25-row screen that the page row maps to,
// and every cell beside the page is blank in the terminal's default colours.
::testing::AssertionResult showsPageOf(const CalendarRun& reference, const CalendarRun& run, int omitted) {
    const Terminal& at = run.terminal;
    for (int row = 1; row <= at.rows; ++row) {
        for (int column = 1; column <= at.columns; ++column) {
            ScreenCell wanted{};
            const int pageColumn = column - at.left;
            for (int pageRow = 1; pageRow <= kRows; ++pageRow) {
                if (pageRow != omitted && at.rowOf(pageRow, omitted) == row && pageColumn >= 1 && pageColumn <= kColumns) {
                    wanted = reference.session.cell(pageRow, pageColumn);
                }
            }
            const ScreenCell seen = run.session.cell(row, column);
            if (seen != wanted) {
                return ::testing::AssertionFailure()
                       << at.columns << " x " << at.rows << ", row " << row << " column " << column << ": '"
                       << utf8Of(seen.glyph) << "' " << seen.fg << " on " << seen.bg << ", wanted '"
                       << utf8Of(wanted.glyph) << "' " << wanted.fg << " on " << wanted.bg << "\n"
                       << run.session.screen().text() << "the 25-row screen:\n"
                       << reference.session.screen().text();
            }
        }
    }
    const ScreenCursor cursor = reference.session.screen().cursor();
    const ScreenCursor seen = run.session.screen().cursor();
    if (cursor.visible != seen.visible ||
        (cursor.visible && (seen.row != at.rowOf(cursor.row, omitted) || seen.column != cursor.column + at.left))) {
        return ::testing::AssertionFailure() << "cursor at " << seen.row << "," << seen.column << (seen.visible ? "" : " hidden")
                                             << ", on 25 rows at " << cursor.row << "," << cursor.column;
    }
    return ::testing::AssertionSuccess();
}

TEST(TerminalFit, EveryScreenShowsAtTwentyFourRowsWithoutItsRuleRowAndCentredWhenLarger) {
    TempDirectory directory;
    directory.write(kMessageFileName, twoMessages());
    CalendarRun full(directory, {25, 80});
    std::array<TempDirectory, 2> others;
    for (auto& other : others) other.write(kMessageFileName, twoMessages());
    CalendarRun short24(others[0], {24, 80});
    CalendarRun large(others[1], {30, 101, 2, 10});

    for (const Frame& frame : kFrames) {
        SCOPED_TRACE(frame.name);
        for (CalendarRun* run : {&full, &short24, &large}) {
            run->session.send(frame.keys);
            const int omitted = run->terminal.rows == kRows - 1 ? frame.omitted : 0;
            ASSERT_TRUE(showsMarker(*run, frame, omitted)) << run->session.screen().text();
        }
        for (CalendarRun* run : {&full, &short24, &large}) run->session.settle();
        EXPECT_TRUE(showsPageOf(full, short24, frame.omitted));
        EXPECT_TRUE(showsPageOf(full, large, 0));
    }
}

// A click on a day selects it (yellow on black), wherever the terminal shows that day; a
// click beside the page does nothing.
struct ClickCase {
    const char* name;
    Terminal terminal;
    int omitted;  // the month view's row left out: its blank row 2 at 24 rows
};

void PrintTo(const ClickCase& c, std::ostream* out) { *out << c.name; }

class TerminalFitClick : public ::testing::TestWithParam<ClickCase> {};

TEST_P(TerminalFitClick, SelectsTheDayUnderThePointer) {
    const ClickCase& c = GetParam();
    TempDirectory directory;
    CalendarRun run(directory, c.terminal);
    PtySession& session = run.session;
    const Frame title = kFrames[0];
    ASSERT_TRUE(showsMarker(run, title, c.omitted == 0 ? 0 : 1)) << session.screen().text();
    session.send("x");
    const Frame month = kFrames[3];
    ASSERT_TRUE(showsMarker(run, month, c.omitted)) << session.screen().text();

    const auto clickAt = [&](int row, int column) {
        const std::string at = std::to_string(column) + ";" + std::to_string(row);
        session.send("\x1b[<0;" + at + "M\x1b[<0;" + at + "m");
    };
    const auto rowOfDay = [&](int day) { return run.terminal.rowOf(kDecember.dayRow(day), c.omitted); };
    const auto columnOfDay = [&](int day) { return run.terminal.left + kDecember.dayColumn(day); };
    const int row17 = rowOfDay(17), column17 = columnOfDay(17);
    clickAt(row17, column17 + 1);
    ASSERT_TRUE(session.waitFor([&](const TerminalScreen& s) { return s.cell(row17, column17 + 1).bg == ansi::Black; }))
        << session.screen().text();
    EXPECT_TRUE(textIs(session.screen(), row17, column17, CalendarMonth::dayCell(17), ansi::Yellow, ansi::Black));
    const int row1 = rowOfDay(1), column1 = columnOfDay(1);
    EXPECT_TRUE(textIs(session.screen(), row1, column1, CalendarMonth::dayCell(1), ansi::LightGrey, ansi::Blue));

    if (run.terminal.left == 0) return;  // every cell of 80 x 24 is on the page
    // Beside the page: above it, left of day 1, below and right of it.
    const std::pair<int, int> beside[] = {{1, 1}, {row1, column1 - 1}, {30, 100}};
    for (const auto& [row, column] : beside) clickAt(row, column);
    // A click on the selected day opens it: only while the clicks beside left 17 selected.
    clickAt(row17, column17 + 1);
    EXPECT_TRUE(session.waitFor([&](const TerminalScreen& s) {
        return s.rowText(run.terminal.rowOf(13, c.omitted)).find("Message Editor") != std::string::npos;
    })) << "a click beside the page changed the selection\n" << session.screen().text();
}

INSTANTIATE_TEST_SUITE_P(Sizes, TerminalFitClick,
                         ::testing::Values(ClickCase{"At80x24", {24, 80}, 2}, ClickCase{"At100x30", {30, 100, 2, 10}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bm::test
