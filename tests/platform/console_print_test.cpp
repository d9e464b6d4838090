// Printing onto the active page: where characters land, where the cursor ends up,
// when the line wraps and when rows 1-24 move up.

#include <gtest/gtest.h>

#include <string>

#include "support/headless_console.h"

namespace bm {
namespace {

using test::cellAt;
using test::cellsAt;
using test::cellsOf;
using test::textAt;

// Prints at chosen positions and reads the cells and the cursor back from the console's pages,
// which take writes at once, without a flush. A full row leaves the cursor waiting past column 80,
// reported as column 1 of the same row, and the wrap happens when another character follows.
// Scrolling moves rows 1-24 and leaves row 25 in place, so the marker set on row 10 is found on
// row 9 afterwards. The last tests separate the active page, which receives the writes, from the
// visible one, which a flush hands to the backend.
class ConsolePrint : public ::testing::Test {
protected:
    // A marker on row 10 shows whether the scrolling rows moved; one on row 25 whether row 25 did.
    void placeMarkers() {
        console.locate(10, 40);
        console.print("M");
        console.locate(25, 40);
        console.print("B");
    }
    // Fixed to page 0 whichever page is active, so tests that write to page 1 ask the console for
    // that page directly.
    const Page& page() const { return console.page(0); }

    test::HeadlessConsole headless;
    Console& console = headless.console;
};

// `length` letters ending in '#', so the last character is easy to find.
std::string lettersEndingInHash(int length) {
    std::string text;
    // Stops one short to leave room for the '#': length 5 gives "abcd#". A length of 1 or less
    // still gives the '#' alone.
    for (int i = 0; i + 1 < length; ++i) text += static_cast<char>('a' + i % 26);
    return text + '#';
}

struct PrintCase {
    // Becomes part of the test's name, so it must be unique within its table and made of letters
    // and digits.
    const char* name;
    int row, column, length;
    // Counted after any scrolling, so it is where the character is found at the end.
    int lastRow, lastColumn;       // where the last character lands
    int cursorRow, cursorColumn;   // the cursor column as the console reports it
    bool scrolled;
};

// The fixture already derives from Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class PrintPlacement : public ConsolePrint, public ::testing::WithParamInterface<PrintCase> {};

TEST_P(PrintPlacement, LandsWhereExpectedAndScrollsOnlyWhenItMust) {
    const PrintCase& c = GetParam();
    // Comes before the locate below because placing the markers moves the cursor. Text filling row
    // 25 overwrites the marker there, so this test looks at the one on row 10 alone.
    placeMarkers();
    console.locate(c.row, c.column);
    console.print(lettersEndingInHash(c.length));

    EXPECT_EQ(cellAt(page(), c.lastRow, c.lastColumn).ch, '#') << test::pageText(page());
    EXPECT_EQ(console.cursorRow(), c.cursorRow);
    EXPECT_EQ(console.cursorColumn(), c.cursorColumn);
    EXPECT_EQ(cellAt(page(), c.scrolled ? 9 : 10, 40).ch, 'M') << test::pageText(page());
}

// With 81 characters from row 24, the first 80 fill the row without scrolling; the last one moves
// rows 1-24 up and lands in row 24, column 1, leaving the cursor in column 2. From row 25 the wrap
// also goes to row 24, and row 25 keeps its 80 characters.
INSTANTIATE_TEST_SUITE_P(
    Console, PrintPlacement,
    ::testing::Values(
        PrintCase{"ShortText", 1, 1, 5, 1, 5, 1, 6, false},
        PrintCase{"FullRowLeavesCursorPastTheEnd", 1, 1, 80, 1, 80, 1, 1, false},
        PrintCase{"EightyFirstCharacterWraps", 1, 1, 81, 2, 1, 2, 2, false},
        PrintCase{"FullRow24DoesNotScroll", 24, 1, 80, 24, 80, 24, 1, false},
        PrintCase{"WrapFromRow24Scrolls", 24, 1, 81, 24, 1, 24, 2, true},
        PrintCase{"FullRow25DoesNotScroll", 25, 1, 80, 25, 80, 25, 1, false},
        PrintCase{"EndOfRow25DoesNotScroll", 25, 71, 10, 25, 80, 25, 1, false},
        PrintCase{"WrapFromRow25ScrollsRows1To24", 25, 1, 81, 24, 1, 24, 2, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct LineEndCase {
    const char* name;
    int row;
    int cursorRow;
    bool scrolled;
};

class LineEnd : public ConsolePrint, public ::testing::WithParamInterface<LineEndCase> {};

TEST_P(LineEnd, GoesToTheNextRowAndKeepsRow25) {
    const LineEndCase& c = GetParam();
    placeMarkers();
    console.locate(c.row, 5);
    // Set after the markers and before the line end, so the row that scrolls in can be recognised
    // by these colours.
    console.setColor(3, 5);
    console.printLine("Hi");

    EXPECT_EQ(console.cursorRow(), c.cursorRow);
    EXPECT_EQ(console.cursorColumn(), 1);
    EXPECT_EQ(cellAt(page(), c.scrolled ? 9 : 10, 40).ch, 'M');
    EXPECT_EQ(cellAt(page(), 25, 40).ch, 'B');
    if (c.scrolled) {
        // The row that came in at the bottom of the scrolling rows is blank in the current colours.
        EXPECT_EQ(cellsAt(page(), 24, 1, 80), cellsOf(std::string(80, ' '), 3, 5));
    }
}

// A line end on row 25 takes the cursor up to row 24, because the blank row comes in there and row
// 25 does not move.
INSTANTIATE_TEST_SUITE_P(Console, LineEnd,
                         ::testing::Values(LineEndCase{"Row1", 1, 2, false}, LineEndCase{"Row23", 23, 24, false},
                                           LineEndCase{"Row24Scrolls", 24, 24, true},
                                           LineEndCase{"Row25ScrollsRowsAbove", 25, 24, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsolePrint, LineEndAfterAFullRowAdvancesOnlyOneRow) {
    console.locate(3, 1);
    // The 80 characters leave a wrap pending on row 3. The line end has to absorb it: taking both
    // would put the 'x' on row 5 and leave row 4 empty.
    console.printLine(std::string(80, '='));
    console.print("x");
    EXPECT_EQ(cellAt(page(), 4, 1).ch, 'x');
    EXPECT_EQ(textAt(page(), 3, 1, 80), std::string(80, '='));
}

TEST_F(ConsolePrint, ScrolledRowsKeepTheirCellsAndColours) {
    console.locate(24, 1);
    console.setColor(14, 1);
    console.print("top");
    // Changed before the scroll so that recolouring the moved cells would show. The text must
    // arrive on row 23 still in 14 on 1.
    console.setColor(7, 0);
    console.printLine();
    EXPECT_EQ(cellsAt(page(), 23, 1, 3), cellsOf("top", 14, 1));
}

TEST_F(ConsolePrint, EveryByteIsStoredAsAGlyph) {
    console.setColor(15, 1);
    // Built from a list of characters because a string made from a literal would end at the
    // leading zero byte. Carriage return, line feed and bell are in the list to show that they
    // take a cell each and do not move the cursor otherwise: ten bytes end in column 11.
    const std::string bytes{'\0', '\x18', '\x19', '\x1a', '\x1b', '\r', '\n', '\x07', '\xc4', '\xdb'};
    console.print(bytes);
    EXPECT_EQ(cellsAt(page(), 1, 1, 10), cellsOf(bytes, 15, 1));
    EXPECT_EQ(console.cursorRow(), 1);
    EXPECT_EQ(console.cursorColumn(), 11);
}

// A foreground of 16 or more means blinking, and the cell keeps the remainder: 30 is stored as
// colour 14 with blink set, 16 as colour 0 with blink set.
struct ColourCase {
    int foreground, background;
    int cellForeground;
    bool blink;
};

class Colours : public ConsolePrint, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(Colours, SplitIntoForegroundAndBlink) {
    const ColourCase& c = GetParam();
    console.setColor(c.foreground, c.background);
    console.print("X");
    // The casts are needed because brace initialization refuses to narrow an int to a byte.
    EXPECT_EQ(cellAt(page(), 1, 1), (Cell{'X', static_cast<std::uint8_t>(c.cellForeground),
                                          static_cast<std::uint8_t>(c.background), c.blink}));
}

INSTANTIATE_TEST_SUITE_P(Console, Colours,
                         ::testing::Values(ColourCase{0, 0, 0, false}, ColourCase{15, 7, 15, false},
                                           ColourCase{16, 1, 0, true}, ColourCase{30, 0, 14, true},
                                           ColourCase{31, 7, 15, true}));

TEST_F(ConsolePrint, ForegroundAloneKeepsTheBackground) {
    console.setColor(14, 1);
    console.setColor(30);
    console.print("Y");
    EXPECT_EQ(cellAt(page(), 1, 1), (Cell{'Y', 14, 1, true}));
    // The console reports the colour number as it was set, while the cell above holds it split
    // into 14 and blink.
    EXPECT_EQ(console.foreground(), 30);
    EXPECT_EQ(console.background(), 1);
}

TEST_F(ConsolePrint, PrintNumberWritesSignDigitsAndOneBlank) {
    console.setColor(15, 1);
    console.locate(9, 44);
    console.printNumber(12);
    console.printNumber(-3);
    // A positive number has a blank in the place of the sign, so " 12 " takes four cells and "-3 "
    // three. Seven cells from column 44 put the cursor in column 51.
    EXPECT_EQ(cellsAt(page(), 9, 44, 7), cellsOf(" 12 -3 ", 15, 1));
    EXPECT_EQ(console.cursorColumn(), 51);
}

struct TabCase {
    // A start column of 81 stands for a cursor waiting past the end of row 5.
    const char* name;
    int startColumn, target;
    int cursorRow, cursorColumn;
};

class Tab : public ConsolePrint, public ::testing::WithParamInterface<TabCase> {};

TEST_P(Tab, WritesBlanksUpToTheColumn) {
    const TabCase& c = GetParam();
    // Both rows are filled with 'x' so that each cell the tab blanks can be told from one it
    // leaves alone.
    for (int row = 5; row <= 6; ++row) {
        console.locate(row, 1);
        console.print(std::string(80, 'x'));
    }
    console.setColor(15, 1);
    if (c.startColumn > kColumns) {
        console.locate(5, 1);
        console.print(std::string(80, 'x'));  // leaves the cursor past the end of row 5
    } else {
        console.locate(5, c.startColumn);
    }
    console.tab(c.target);

    EXPECT_EQ(console.cursorRow(), c.cursorRow);
    EXPECT_EQ(console.cursorColumn(), c.cursorColumn);
    // On the same row the blanks begin at the start column; after a line end they begin at column
    // 1. Going from 1 to 16 writes 15 blanks, from 20 back to 6 writes five on row 6, and from 7
    // to 7 none, so two empty runs are compared.
    const int firstBlank = c.cursorRow == 5 ? c.startColumn : 1;
    const int blanks = c.cursorColumn - firstBlank;
    EXPECT_EQ(cellsAt(page(), c.cursorRow, firstBlank, blanks), cellsOf(std::string(blanks, ' '), 15, 1));
    EXPECT_EQ(cellAt(page(), c.cursorRow, c.cursorColumn).ch, 'x') << "the target cell itself is not written";
}

INSTANTIATE_TEST_SUITE_P(Console, Tab,
                         ::testing::Values(TabCase{"Forward", 1, 16, 5, 16}, TabCase{"AlreadyThere", 7, 7, 5, 7},
                                           TabCase{"BehindEndsTheLineFirst", 20, 6, 6, 6},
                                           TabCase{"PastTheEndEndsTheLineFirst", 81, 3, 6, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsolePrint, ClearBlanksTheActivePageInTheCurrentColours) {
    console.print("text");
    // The last cell of the page is used because clearing, unlike scrolling, must include row 25.
    // It also leaves the cursor waiting past the row's end, a state that clearing has to reset.
    console.locate(25, 80);
    console.print("z");
    console.setColor(30, 1);
    console.clear();

    // Colour 30 shows up in the blanks as 14 with blink, just as it does in printed text.
    const Cell blank{' ', 14, 1, true};
    for (int row = 1; row <= kRows; ++row) {
        EXPECT_EQ(cellsAt(page(), row, 1, kColumns), std::vector<Cell>(kColumns, blank)) << "row " << row;
    }
    EXPECT_EQ(console.cursorRow(), 1);
    EXPECT_EQ(console.cursorColumn(), 1);
}

TEST_F(ConsolePrint, CursorStartsHiddenAndCanBeShownAndHidden) {
    EXPECT_FALSE(console.cursor().visible);
    console.showCursor();
    EXPECT_TRUE(console.cursor().visible);
    console.hideCursor();
    EXPECT_FALSE(console.cursor().visible);
}

TEST_F(ConsolePrint, WritesGoToTheActivePageAndTheVisiblePageIsPresented) {
    // The active page comes first and the visible one second, so the text goes to a page that is
    // not shown.
    console.setPages(1, 0);
    console.print("one");
    EXPECT_EQ(textAt(console.page(1), 1, 1, 3), "one");
    EXPECT_EQ(textAt(console.page(0), 1, 1, 3), "   ");

    console.flush();
    EXPECT_EQ(textAt(headless.backend.presentedPage(), 1, 1, 3), "   ");
    // Showing page 1 needs no reprinting: the next flush presents what was written there while it
    // was hidden.
    console.setPages(1, 1);
    console.flush();
    EXPECT_EQ(textAt(headless.backend.presentedPage(), 1, 1, 3), "one");
    EXPECT_EQ(console.activePage(), 1);
    EXPECT_EQ(console.visiblePage(), 1);
}

TEST_F(ConsolePrint, ClearTouchesOnlyTheActivePage) {
    console.print("keep");
    // Page 1 is now both active and visible, so page 0 must keep its text although it was the page
    // printed on before.
    console.setPages(1, 1);
    console.setColor(7, 4);
    console.clear();
    EXPECT_EQ(textAt(console.page(0), 1, 1, 4), "keep");
    EXPECT_EQ(cellAt(console.page(1), 1, 1), (Cell{' ', 7, 4, false}));
}

TEST_F(ConsolePrint, CopyPageCopiesEveryCellOfPage1OntoPage0) {
    console.setPages(0, 0);
    // Page 1 has blanks in these cells, so the copy must carry blanks too and wipe this text out.
    console.print("old");
    console.setPages(1, 1);
    console.setColor(13, 0);
    console.locate(2, 25);
    console.print("banner");
    // The bottom right corner checks that the copy reaches the last cell; a character printed
    // there does not scroll the page.
    console.locate(25, 80);
    console.print("!");
    console.copyPage();

    EXPECT_EQ(console.page(0), console.page(1));
    EXPECT_EQ(cellsAt(console.page(0), 2, 25, 6), cellsOf("banner", 13, 0));
    EXPECT_EQ(textAt(console.page(0), 1, 1, 3), "   ");
}

}  // namespace
}  // namespace bm
