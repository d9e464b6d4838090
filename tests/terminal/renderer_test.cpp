#include "platform/terminal/renderer.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/text/cp437.h"
#include "platform/terminal/terminal_modes.h"
#include "support/terminal_screen.h"

namespace bm {
namespace {

using test::ScreenCell;
using test::TerminalScreen;

// A page with every byte, all colours and some blinking cells, changing from cell to cell
// in places and staying the same over runs elsewhere.
Page colourfulPage() {
    Page page{};
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            Cell& cell = page[row][column];
            cell.ch = static_cast<std::uint8_t>(row * kColumns + column);
            cell.fg = static_cast<std::uint8_t>((row + column / 8) % 16);
            cell.bg = static_cast<std::uint8_t>((row / 2 + column / 10) % 8);
            cell.blink = (row + column) % 37 == 0;
        }
    }
    page[kRows - 1][kColumns - 1] = Cell{'Z', 12, 2, true};
    page[0][0] = Cell{0, 15, 1, false};  // character 0 shows blank
    return page;
}

ScreenCell expectedCell(const Cell& cell) {
    return ScreenCell{cp437Glyph(cell.ch), ansiColour(cell.fg), ansiColour(cell.bg), cell.blink};
}

// Every cell of the page stands on the terminal in its character and colours: from the
// terminal's row `top` and column `left`, with the page row `omitted` (0: none) left out and
// the rows below it moved up one. Every other terminal cell is blank in default colours.
::testing::AssertionResult showsPage(const TerminalScreen& screen, const Page& page, int top = 1, int left = 1,
                                     int omitted = 0) {
    std::vector<std::vector<ScreenCell>> wanted(screen.rows() + 1, std::vector<ScreenCell>(screen.columns() + 1));
    int terminalRow = top;
    for (int row = 1; row <= kRows; ++row) {
        if (row == omitted) continue;
        for (int column = 1; column <= kColumns; ++column) {
            wanted[terminalRow][left + column - 1] = expectedCell(page[row - 1][column - 1]);
        }
        ++terminalRow;
    }
    for (int row = 1; row <= screen.rows(); ++row) {
        for (int column = 1; column <= screen.columns(); ++column) {
            const ScreenCell seen = screen.cell(row, column);
            if (seen != wanted[row][column]) {
                const ScreenCell& w = wanted[row][column];
                return ::testing::AssertionFailure()
                       << "cell " << row << "," << column << ": glyph U+" << std::hex << int(seen.glyph) << std::dec
                       << " fg " << seen.fg << " bg " << seen.bg << " blink " << seen.blink << ", wanted U+"
                       << std::hex << int(w.glyph) << std::dec << " fg " << w.fg << " bg " << w.bg << " blink "
                       << w.blink << "\n"
                       << screen.text();
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// A terminal size, where the page stands on it, and which page row it leaves out of the
// frames of the long run below (the first blank row, rows 1 and 2 never being blank there).
struct TerminalSize {
    int rows;
    int columns;
    int top;
    int left;
    bool leavesOut;
};

void PrintTo(const TerminalSize& size, std::ostream* out) { *out << size.columns << " x " << size.rows; }

class RendererOnTerminalTest : public ::testing::TestWithParam<TerminalSize> {
protected:
    RendererOnTerminalTest() : screen(GetParam().rows, GetParam().columns) { screen.write(kEnterSequence); }

    ShownFrame frameOf(const Page& page, CursorState cursor = {}) const {
        return ShownFrame{page, cursor, placementOf(GetParam().rows, GetParam().columns, page)};
    }
    ::testing::AssertionResult shows(const ShownFrame& frame) const {
        return showsPage(screen, frame.page, GetParam().top, GetParam().left, omittedIn(frame.page));
    }
    // The first page row of blanks in one background colour, or 1 (colourfulPage() repeats no row).
    int omittedIn(const Page& page) const {
        if (!GetParam().leavesOut) return 0;
        for (int row = 1; row <= kRows; ++row) {
            bool blank = true;
            for (const Cell& cell : page[row - 1]) blank = blank && cell.ch == ' ' && cell.bg == page[row - 1][0].bg;
            if (blank) return row;
        }
        return 1;
    }

    TerminalScreen screen;
};

TEST_P(RendererOnTerminalTest, FirstFrameShowsEveryCellAndClearsTheRest) {
    screen.write("leftover text everywhere");
    const ShownFrame frame = frameOf(colourfulPage());
    screen.write(renderFrame(nullptr, frame));
    EXPECT_TRUE(shows(frame));
    EXPECT_FALSE(screen.cursor().visible);
}

// A long run of random changes, some of which blank a whole row or fill a blank one in again
// (so that on 24 rows the row left out moves and the rows between shift): after every frame
// the terminal shows exactly the page and the cursor, and no frame after the first clears
// the screen.
TEST_P(RendererOnTerminalTest, ChangedCellsKeepTheTerminalEqualToThePage) {
    std::mt19937 random(7);
    ShownFrame shown = frameOf(colourfulPage());
    screen.write(renderFrame(nullptr, shown));
    for (int frame = 0; frame < 300; ++frame) {
        Page page = shown.page;
        const int changes = static_cast<int>(random() % 40);
        const std::uint8_t fg = static_cast<std::uint8_t>(random() % 16), bg = static_cast<std::uint8_t>(random() % 8);
        for (int i = 0; i < changes; ++i) {
            const int row = static_cast<int>(random() % kRows);
            const int column = static_cast<int>(random() % kColumns);
            const int run = 1 + static_cast<int>(random() % 6);
            for (int c = column; c < std::min(kColumns, column + run); ++c) {
                Cell& cell = page[row][c];
                cell.ch = static_cast<std::uint8_t>(' ' + 1 + random() % 200);
                if (random() % 3 == 0) cell = Cell{cell.ch, fg, bg, random() % 5 == 0};
            }
        }
        if (random() % 4 == 0) page[2 + random() % (kRows - 2)].fill(Cell{' ', fg, bg, false});
        CursorState cursor{1 + static_cast<int>(random() % kRows), 1 + static_cast<int>(random() % 81),
                           random() % 2 == 0};
        const ShownFrame next = frameOf(page, cursor);
        const std::string bytes = renderFrame(&shown, next);
        EXPECT_EQ(bytes.find("\x1b[2J"), std::string::npos) << "frame " << frame;
        screen.write(bytes);
        ASSERT_TRUE(shows(next)) << "frame " << frame;
        const int omitted = omittedIn(page);
        const bool cursorShows = cursor.visible && cursor.row != omitted;
        EXPECT_EQ(screen.cursor().visible, cursorShows) << "frame " << frame;
        if (cursorShows) {
            const int rowOnTerminal = cursor.row - (omitted != 0 && cursor.row > omitted ? 1 : 0);
            EXPECT_EQ(screen.cursor().row, GetParam().top - 1 + rowOnTerminal) << "frame " << frame;
            EXPECT_EQ(screen.cursor().column, GetParam().left - 1 + std::min(cursor.column, kColumns)) << "frame " << frame;
        }
        shown = next;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, RendererOnTerminalTest,
                         ::testing::Values(TerminalSize{25, 80, 1, 1, false}, TerminalSize{30, 100, 3, 11, false},
                                           TerminalSize{26, 81, 1, 1, false}, TerminalSize{24, 80, 1, 1, true},
                                           TerminalSize{24, 83, 1, 2, true}),
                         [](const auto& info) {
                             return std::to_string(info.param.columns) + "x" + std::to_string(info.param.rows);
                         });

int sgrCount(const std::string& bytes) {
    int count = 0;
    for (std::size_t at = bytes.find("\x1b["); at != std::string::npos; at = bytes.find("\x1b[", at + 2)) {
        const std::size_t end = bytes.find_first_not_of("0123456789;", at + 2);
        count += end != std::string::npos && bytes[end] == 'm';
    }
    return count;
}

TEST(RendererTest, UnchangedFrameWritesNothing) {
    const ShownFrame hidden{colourfulPage(), {3, 4, false}};
    EXPECT_EQ(renderFrame(&hidden, hidden), "");
    const ShownFrame visible{colourfulPage(), {3, 4, true}};
    EXPECT_EQ(renderFrame(&visible, visible), "");
}

struct ColourChangeCase {
    const char* name;
    std::vector<Cell> run;  // written on row 12 from column 30
    int sgrs;
};

void PrintTo(const ColourChangeCase& c, std::ostream* out) { *out << c.name; }

class RendererSgrTest : public ::testing::TestWithParam<ColourChangeCase> {};

TEST_P(RendererSgrTest, OneCombinedSgrPerColourChange) {
    const ShownFrame last{Page{}, {}};
    ShownFrame next = last;
    for (std::size_t i = 0; i < GetParam().run.size(); ++i) next.page[11][29 + i] = GetParam().run[i];
    const std::string bytes = renderFrame(&last, next);
    EXPECT_EQ(sgrCount(bytes), GetParam().sgrs) << ::testing::PrintToString(bytes);
    TerminalScreen screen(kRows, kColumns);
    screen.write(kEnterSequence);
    screen.write(renderFrame(nullptr, last));
    screen.write(bytes);
    EXPECT_TRUE(showsPage(screen, next.page));
}

std::vector<Cell> cells(std::string_view text, std::uint8_t fg, std::uint8_t bg, bool blink = false) {
    std::vector<Cell> run;
    for (char c : text) run.push_back(Cell{static_cast<std::uint8_t>(c), fg, bg, blink});
    return run;
}

std::vector<Cell> join(std::vector<Cell> a, const std::vector<Cell>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, RendererSgrTest,
    ::testing::Values(ColourChangeCase{"TenCellsOneColour", cells("0123456789", 14, 1), 1},
                      ColourChangeCase{"TwoColours", join(cells("abcde", 14, 1), cells("fghij", 0, 7)), 2},
                      ColourChangeCase{"BlinkOnly", join(cells("abc", 14, 1), cells("def", 14, 1, true)), 2},
                      ColourChangeCase{"BackAndForth",
                                       join(join(cells("ab", 15, 4), cells("cd", 15, 2)), cells("ef", 15, 4)), 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RendererTest, SingleCellChangeIsAMoveAColourAndAGlyph) {
    const ShownFrame last{colourfulPage(), {}};
    ShownFrame next = last;
    next.page[11][39] = Cell{'A', 15, 1, false};
    const std::string bytes = renderFrame(&last, next);
    // CUP to 12;40 (8 bytes), one SGR of at most three parts (13), the glyph (1).
    EXPECT_LE(bytes.size(), 22u) << ::testing::PrintToString(bytes);
    EXPECT_EQ(sgrCount(bytes), 1);
}

// Cursor addressing sequences (CSI ... H, C or D) in a frame's bytes.
int cursorMoves(const std::string& bytes) {
    int count = 0;
    for (std::size_t at = bytes.find("\x1b["); at != std::string::npos; at = bytes.find("\x1b[", at + 2)) {
        const std::size_t end = bytes.find_first_not_of("0123456789;", at + 2);
        count += end != std::string::npos && (bytes[end] == 'H' || bytes[end] == 'C' || bytes[end] == 'D');
    }
    return count;
}

// Leaving a row out or centring the page costs nothing per change: two changed runs take two
// moves wherever the page stands, and a row that moved up under the one left out is rewritten.
TEST(RendererTest, PlacementsAddNoMovesToAChange) {
    Page page = colourfulPage();
    page[1].fill(Cell{' ', 7, 1, false});  // row 2 blank: the one 24 rows leave out
    const ScreenPlacement placements[] = {{0, 0, 0}, {0, 0, 2}, {2, 10, 0}};
    for (const ScreenPlacement& at : placements) {
        const ShownFrame last{page, {}, at};
        ShownFrame next = last;
        for (int column = 20; column < 25; ++column) next.page[9][column] = Cell{'x', 15, 1, false};
        for (int column = 60; column < 63; ++column) next.page[19][column] = Cell{'y', 15, 1, false};
        EXPECT_EQ(cursorMoves(renderFrame(&last, next)), 2) << at.rowOffset << " " << at.columnOffset << " " << at.omittedRow;
    }
}

TEST(RendererTest, RowsBetweenTwoOmittedRowsAreRewrittenWhenTheOmittedRowMoves) {
    Page page = colourfulPage();
    page[1].fill(Cell{' ', 7, 1, false});
    const ShownFrame last{page, {}, {0, 0, 2}};
    ShownFrame next = last;
    next.page[1] = colourfulPage()[1];
    next.page[5].fill(Cell{' ', 7, 3, false});
    next.placement.omittedRow = 6;
    TerminalScreen screen(24, kColumns);
    screen.write(kEnterSequence);
    screen.write(renderFrame(nullptr, last));
    screen.write(renderFrame(&last, next));
    EXPECT_TRUE(showsPage(screen, next.page, 1, 1, 6));
}

struct AnsiCase {
    int console;
    int ansi;
};

TEST(RendererTest, ConsoleColoursMapToTheAnsiPalette) {
    // Blue, green, cyan, red, magenta, brown/yellow and white swap places between the two orders.
    const AnsiCase cases[] = {{0, 0}, {1, 4}, {2, 2}, {3, 6}, {4, 1}, {5, 5}, {6, 3}, {7, 7},
                              {8, 8}, {9, 12}, {10, 10}, {11, 14}, {12, 9}, {13, 13}, {14, 11}, {15, 15}};
    for (const auto& c : cases) EXPECT_EQ(ansiColour(c.console), c.ansi) << c.console;
}

TEST(RendererTest, CursorPastTheLineEndShowsInTheLastColumn) {
    const ShownFrame last{Page{}, {}};
    const ShownFrame next{Page{}, {25, 81, true}};
    TerminalScreen screen(kRows, kColumns);
    screen.write(kEnterSequence);
    screen.write(renderFrame(nullptr, last));
    screen.write(renderFrame(&last, next));
    EXPECT_EQ(screen.cursor(), (test::ScreenCursor{25, 80, true}));
    const ShownFrame hiddenAgain{Page{}, {25, 81, false}};
    screen.write(renderFrame(&next, hiddenAgain));
    EXPECT_FALSE(screen.cursor().visible);
}

}  // namespace
}  // namespace bm
