#include "platform/terminal/renderer.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/terminal/frame_keeper.h"
#include "platform/terminal/terminal_modes.h"
#include "platform/text/cp437.h"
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

struct WriterCase {
    const char* name;
    TerminalAbilities abilities;
};

// Terminals as the start-up probe finds them: without REP (the Linux console), with REP for
// ASCII only and line drawing (tmux), and with REP for every glyph (xterm, libvterm).
const WriterCase kWriters[] = {
    {"Plain", {}},
    {"AsciiRepeat", {true, false, false}},
    {"AsciiRepeatAndLines", {true, false, true}},
    {"AnyRepeat", {true, true, false}},
    {"Everything", {true, true, true}},
};

// The pieces of a frame's bytes, as far as the checks below need to tell them apart.
struct Piece {
    enum class Kind { Glyph, Repeat, Shift, Designation, Other } kind;
    bool ascii = false;  // a glyph of one byte
    bool lines = false;  // a glyph written while G1 is shifted in
};

std::vector<Piece> piecesOf(std::string_view bytes) {
    std::vector<Piece> pieces;
    bool lines = false;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte == 0x0e || byte == 0x0f) {
            lines = byte == 0x0e;
            pieces.push_back({Piece::Kind::Shift});
            ++i;
        } else if (byte == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == '[') {
            std::size_t end = i + 2;
            while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7e)) ++end;
            pieces.push_back({end < bytes.size() && bytes[end] == 'b' ? Piece::Kind::Repeat : Piece::Kind::Other});
            i = end + 1;
        } else if (byte == 0x1b) {
            pieces.push_back({i + 1 < bytes.size() && bytes[i + 1] == ')' ? Piece::Kind::Designation : Piece::Kind::Other});
            i += 3;
        } else if (byte < 0x20) {
            pieces.push_back({Piece::Kind::Other});
            ++i;
        } else {
            const std::size_t length = byte < 0x80 ? 1 : byte < 0xe0 ? 2 : byte < 0xf0 ? 3 : 4;
            pieces.push_back({Piece::Kind::Glyph, length == 1, lines});
            i += length;
        }
    }
    return pieces;
}

// REP comes only straight after a glyph the terminal repeats, line drawing only where the
// terminal has it, and the frame ends with G0 in use.
::testing::AssertionResult usesOnlyWhatTheTerminalHas(std::string_view bytes, const TerminalAbilities& abilities) {
    const std::vector<Piece> pieces = piecesOf(bytes);
    bool shifted = false;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Piece& piece = pieces[i];
        if (piece.kind == Piece::Kind::Repeat) {
            const bool afterGlyph = i > 0 && pieces[i - 1].kind == Piece::Kind::Glyph;
            const bool repeatable = afterGlyph && (abilities.repeatAny || (abilities.repeatAscii && pieces[i - 1].ascii));
            if (!repeatable) return ::testing::AssertionFailure() << "REP at piece " << i << " of " << ::testing::PrintToString(bytes);
        }
        if ((piece.kind == Piece::Kind::Shift || piece.kind == Piece::Kind::Designation) && !abilities.lineDrawing) {
            return ::testing::AssertionFailure() << "line drawing used: " << ::testing::PrintToString(bytes);
        }
        if (piece.kind == Piece::Kind::Shift) shifted = !shifted;
    }
    if (shifted) return ::testing::AssertionFailure() << "ends in G1: " << ::testing::PrintToString(bytes);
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

using RendererCase = std::tuple<TerminalSize, WriterCase>;

class RendererOnTerminalTest : public ::testing::TestWithParam<RendererCase> {
protected:
    RendererOnTerminalTest() : screen(size().rows, size().columns) { screen.write(kEnterSequence); }

    const TerminalSize& size() const { return std::get<0>(GetParam()); }
    const TerminalAbilities& abilities() const { return std::get<1>(GetParam()).abilities; }
    ShownFrame frameOf(const Page& page, CursorState cursor = {}) const {
        return ShownFrame{page, cursor, placementOf(size().rows, size().columns, page)};
    }
    ::testing::AssertionResult shows(const ShownFrame& frame) const {
        return showsPage(screen, frame.page, size().top, size().left, omittedIn(frame.page));
    }
    // The first page row of blanks in one background colour, or 1 (colourfulPage() repeats no row).
    int omittedIn(const Page& page) const {
        if (!size().leavesOut) return 0;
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
    ShownFrame frame = frameOf(colourfulPage());
    const std::string bytes = renderFrame(nullptr, frame, abilities());
    screen.write(bytes);
    EXPECT_TRUE(shows(frame));
    EXPECT_TRUE(usesOnlyWhatTheTerminalHas(bytes, abilities()));
    EXPECT_FALSE(screen.cursor().visible);
}

// Changes like a screen's: single cells of any glyph and colour, and runs of one look (blanks,
// rules, box sides, letters) such as windows, lines and cleared areas are made of; now and
// then a whole row blanked, which on 24 rows moves the row left out. Character 0 stays out,
// so that a row of blanks is one of ' '.
void scribble(Page& page, std::mt19937& random) {
    static constexpr std::uint8_t kRunGlyphs[] = {' ', ' ', 196, 179, 177, 219, 'x', 205};
    const int changes = static_cast<int>(random() % 40);
    const auto fg = static_cast<std::uint8_t>(random() % 16), bg = static_cast<std::uint8_t>(random() % 8);
    for (int i = 0; i < changes; ++i) {
        const int row = static_cast<int>(random() % kRows);
        const int column = static_cast<int>(random() % kColumns);
        if (random() % 4 == 0) {
            const Cell look{kRunGlyphs[random() % std::size(kRunGlyphs)], static_cast<std::uint8_t>(random() % 16),
                            static_cast<std::uint8_t>(random() % 8), random() % 7 == 0};
            const int run = 1 + static_cast<int>(random() % 40);
            for (int c = column; c < std::min(kColumns, column + run); ++c) page[row][c] = look;
            continue;
        }
        const int run = 1 + static_cast<int>(random() % 6);
        for (int c = column; c < std::min(kColumns, column + run); ++c) {
            Cell& cell = page[row][c];
            cell.ch = static_cast<std::uint8_t>(' ' + 1 + random() % 200);
            if (random() % 3 == 0) cell = Cell{cell.ch, fg, bg, random() % 5 == 0};
        }
    }
    if (random() % 4 == 0) page[2 + random() % (kRows - 2)].fill(Cell{' ', fg, bg, false});
}

// A long run of random changes: after every frame the terminal shows exactly the page and
// the cursor, no frame after the first clears the screen, and none uses what the terminal
// lacks.
TEST_P(RendererOnTerminalTest, ChangedCellsKeepTheTerminalEqualToThePage) {
    std::mt19937 random(7);
    ShownFrame shown = frameOf(colourfulPage());
    screen.write(renderFrame(nullptr, shown, abilities()));
    for (int frame = 0; frame < 300; ++frame) {
        Page page = shown.page;
        scribble(page, random);
        CursorState cursor{1 + static_cast<int>(random() % kRows), 1 + static_cast<int>(random() % 81),
                           random() % 2 == 0};
        ShownFrame next = frameOf(page, cursor);
        const std::string bytes = renderFrame(&shown, next, abilities());
        EXPECT_EQ(bytes.find("\x1b[2J"), std::string::npos) << "frame " << frame;
        ASSERT_TRUE(usesOnlyWhatTheTerminalHas(bytes, abilities())) << "frame " << frame;
        screen.write(bytes);
        ASSERT_TRUE(shows(next)) << "frame " << frame;
        const int omitted = omittedIn(page);
        const bool cursorShows = cursor.visible && cursor.row != omitted;
        EXPECT_EQ(screen.cursor().visible, cursorShows) << "frame " << frame;
        if (cursorShows) {
            const int rowOnTerminal = cursor.row - (omitted != 0 && cursor.row > omitted ? 1 : 0);
            EXPECT_EQ(screen.cursor().row, size().top - 1 + rowOnTerminal) << "frame " << frame;
            EXPECT_EQ(screen.cursor().column, size().left - 1 + std::min(cursor.column, kColumns)) << "frame " << frame;
        }
        shown = next;
    }
}

INSTANTIATE_TEST_SUITE_P(SizesAndTerminals, RendererOnTerminalTest,
                         ::testing::Combine(::testing::Values(TerminalSize{25, 80, 1, 1, false},
                                                              TerminalSize{30, 100, 3, 11, false},
                                                              TerminalSize{26, 81, 1, 1, false},
                                                              TerminalSize{24, 80, 1, 1, true},
                                                              TerminalSize{24, 83, 1, 2, true}),
                                            ::testing::ValuesIn(kWriters)),
                         [](const auto& info) {
                             const TerminalSize size = std::get<0>(info.param);
                             return std::to_string(size.columns) + "x" + std::to_string(size.rows) +
                                    std::get<1>(info.param).name;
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
    ShownFrame hidden{colourfulPage(), {3, 4, false}};
    EXPECT_EQ(renderFrame(&hidden, hidden), "");
    ShownFrame visible{colourfulPage(), {3, 4, true}};
    EXPECT_EQ(renderFrame(&visible, visible), "");
}

struct ColourChangeCase {
    const char* name;
    std::vector<Cell> run;  // written on row 12 from column 30
    int sgrs;
};

void PrintTo(const ColourChangeCase& c, std::ostream* out) { *out << c.name; }

class RendererSgrTest : public ::testing::TestWithParam<ColourChangeCase> {};

// An 80 x 25 terminal in Brindlemark's modes showing a blank page; the frame it shows.
ShownFrame blankPageOn(TerminalScreen& screen) {
    ShownFrame blank{Page{}, {}};
    screen.write(kEnterSequence);
    screen.write(renderFrame(nullptr, blank));
    return blank;
}

TEST_P(RendererSgrTest, OneCombinedSgrPerColourChange) {
    TerminalScreen screen(kRows, kColumns);
    ShownFrame last = blankPageOn(screen);
    ShownFrame next = last;
    for (std::size_t i = 0; i < GetParam().run.size(); ++i) next.page[11][29 + i] = GetParam().run[i];
    const std::string bytes = renderFrame(&last, next);
    EXPECT_EQ(sgrCount(bytes), GetParam().sgrs) << ::testing::PrintToString(bytes);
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
    ShownFrame last{colourfulPage(), {}};
    ShownFrame next = last;
    next.page[11][39] = Cell{'A', 15, 1, false};
    const std::string bytes = renderFrame(&last, next);
    // CUP to 12;40 (8 bytes), one SGR of at most three parts (13), the glyph (1).
    EXPECT_LE(bytes.size(), 22u) << ::testing::PrintToString(bytes);
    EXPECT_EQ(sgrCount(bytes), 1);
}

// A changed glyph, six unchanged cells of another glyph, then four changed cells of that
// glyph: rewriting the six on the way and repeating over all ten (6 bytes after the move)
// costs less than moving across them (10).
TEST(RendererTest, AShortGapIsRewrittenWhereThatCostsLessThanMovingAcross) {
    ShownFrame last{colourfulPage(), {}};
    for (Cell& cell : last.page[11]) cell = Cell{'x', 7, 0, false};
    ShownFrame next = last;
    next.page[11][9].ch = 'y';
    last.page[11][9].ch = 'z';
    for (int column = 16; column < 20; ++column) last.page[11][column].ch = 'q';
    renderFrame(nullptr, last, {true, true, false});
    const std::string bytes = renderFrame(&last, next, {true, true, false});
    EXPECT_NE(bytes.find("yx\x1b[9b"), std::string::npos) << ::testing::PrintToString(bytes);
}

// Cursor moves in a frame's bytes: each stretch of addressing pieces (CSI H, A, B, C, D or G,
// line feeds, carriage returns) with nothing else between them is one move.
int cursorMoves(const std::string& bytes) {
    int count = 0;
    bool inMove = false;
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t length = 1;
        bool addressing = bytes[i] == '\n' || bytes[i] == '\r';
        if (bytes.compare(i, 2, "\x1b[") == 0) {
            const std::size_t end = bytes.find_first_not_of("0123456789;", i + 2);
            length = (end == std::string::npos ? bytes.size() : end + 1) - i;
            addressing = end != std::string::npos && std::string_view("HABCDG").find(bytes[end]) != std::string_view::npos;
        }
        count += addressing && !inMove;
        inMove = addressing;
        i += length;
    }
    return count;
}

// Leaving a row out or centring the page costs nothing per change: two changed runs take two
// moves wherever the page stands, and a row that moved up under the one left out is rewritten.
TEST(RendererTest, PlacementsAddNoMovesToAChange) {
    Page page = colourfulPage();
    page[1].fill(Cell{' ', 7, 1, false});  // row 2 blank: the one 24 rows leave out
    const ScreenPlacement placements[] = {{0, 0, {}}, {0, 0, pageRows({2})}, {2, 10, {}}};
    for (const ScreenPlacement& at : placements) {
        ShownFrame last{page, {}, at};
        ShownFrame next = last;
        for (int column = 20; column < 25; ++column) next.page[9][column] = Cell{'x', 15, 1, false};
        for (int column = 60; column < 63; ++column) next.page[19][column] = Cell{'y', 15, 1, false};
        EXPECT_EQ(cursorMoves(renderFrame(&last, next)), 2) << at.rowOffset << " " << at.columnOffset << " " << at.omitted;
    }
}

TEST(RendererTest, RowsBetweenTwoOmittedRowsAreRewrittenWhenTheOmittedRowMoves) {
    Page page = colourfulPage();
    page[1].fill(Cell{' ', 7, 1, false});
    ShownFrame last{page, {}, {0, 0, pageRows({2})}};
    ShownFrame next = last;
    next.page[1] = colourfulPage()[1];
    next.page[5].fill(Cell{' ', 7, 3, false});
    next.placement.omitted = pageRows({6});
    // Where the page moved on the terminal, rows the console did not write change place too.
    for (const RowSet& written : {allRows(), RowSet{}.set(1)}) {
        TerminalScreen screen(24, kColumns);
        screen.write(kEnterSequence);
        screen.write(renderFrame(nullptr, last));
        ShownFrame moved = next;
        screen.write(renderFrame(&last, moved, {}, written));
        EXPECT_TRUE(showsPage(screen, next.page, 1, 1, 6)) << written;
    }
}

// The console says which rows it wrote: the others are not compared, so a difference there
// (which the console rules out) sends nothing.
TEST(RendererTest, RowsOutsideTheWrittenOnesAreNotCompared) {
    ShownFrame last{colourfulPage(), {}};
    ShownFrame next = last;
    next.page[3][10].ch = 'Q';
    ShownFrame onlyRowFour = next;
    next.page[8][10].ch = 'Z';
    ShownFrame lastAgain = last;
    EXPECT_EQ(renderFrame(&last, next, {}, RowSet{}.set(3)), renderFrame(&lastAgain, onlyRowFour));
    EXPECT_EQ(renderFrame(&last, next, {}, RowSet{}), "");
}

// The backend's keeper takes only the rows the console wrote into its copy of the page: pages
// taken while nothing is shown (a notice covers the terminal) add up, and after the terminal
// was lost the next frame is whole.
TEST(FrameKeeperTest, TheTerminalShowsEveryPageTakenFromItsWrittenRows) {
    TerminalScreen screen(kRows, kColumns);
    screen.write(kEnterSequence);
    FrameKeeper keeper;
    std::mt19937 random(7);
    Page page = colourfulPage();
    keeper.take(page, {}, allRows());
    screen.write(keeper.frameBytes({}, {}));
    for (int frame = 1; frame <= 30; ++frame) {
        RowSet written;
        for (int change = 0; change < 3; ++change) {
            const int row = static_cast<int>(random() % kRows);
            page[row][random() % kColumns] = Cell{static_cast<std::uint8_t>('A' + frame % 26), 14, 1, false};
            written.set(static_cast<std::size_t>(row));
        }
        keeper.take(page, CursorState{frame % kRows + 1, 5, frame % 2 == 0}, written);
        if (frame % 5 == 0) continue;  // not shown now: the rows add up for the next frame
        if (frame % 7 == 0) {
            keeper.forget();
            screen.write("\x1b[2J");
        }
        const std::string bytes = keeper.frameBytes({}, {});
        EXPECT_EQ(bytes.find("\x1b[2J") != std::string::npos, frame % 7 == 0) << "frame " << frame;
        screen.write(bytes);
        ASSERT_TRUE(showsPage(screen, page)) << "frame " << frame;
    }
}

// The colours and the cursor position the last frame left carry over: the same pen again
// costs no SGR, and a cell just right of the last one written costs no cursor move.
TEST(RendererTest, NextFrameGoesOnFromWhereTheLastLeftTheTerminal) {
    TerminalScreen screen(kRows, kColumns);
    ShownFrame blank = blankPageOn(screen);
    ShownFrame first = blank;
    for (int column = 10; column < 14; ++column) first.page[4][column - 1] = Cell{'a', 14, 1, false};
    screen.write(renderFrame(&blank, first));
    ShownFrame second = first;
    second.page[4][13] = Cell{'b', 14, 1, false};
    const std::string bytes = renderFrame(&first, second);
    EXPECT_EQ(bytes, "b");
    screen.write(bytes);
    EXPECT_TRUE(showsPage(screen, second.page));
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
    ShownFrame last{Page{}, {}};
    ShownFrame next{Page{}, {25, 81, true}};
    TerminalScreen screen(kRows, kColumns);
    screen.write(kEnterSequence);
    screen.write(renderFrame(nullptr, last));
    screen.write(renderFrame(&last, next));
    EXPECT_EQ(screen.cursor(), (test::ScreenCursor{25, 80, true}));
    ShownFrame hiddenAgain{Page{}, {25, 81, false}};
    screen.write(renderFrame(&next, hiddenAgain));
    EXPECT_FALSE(screen.cursor().visible);
}

}  // namespace
}  // namespace bm
