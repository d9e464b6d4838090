/*
 * Checks how the 25 x 80 page is laid on terminals of other sizes: which rows are left out when
 * there are too few, where the page stands when there is room to spare, and how rows, columns and
 * mouse events map between the two. The tests on omitted rows start from busyPage(), where the
 * rule finds nothing to drop, and each case then blanks or copies just the rows it is about. Rows
 * and columns in the expectations count from 1, with 0 for a position that has no counterpart. The
 * Page array counts from 0, so p[6] is row 7.
 */
#include "platform/terminal/screen_placement.h"

#include <gtest/gtest.h>

#include <functional>

namespace bm {
namespace {

// A page without any blank or repeated row: every row holds its own number.
Page busyPage() {
    Page page{};
    // The letters run from 'A' in row 1 to 'Y' in row 25. None is a space, 0 or 255, which show as
    // blank, and no two rows are alike, so a blank or a repeat found later comes from the case's
    // own change.
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) page[row][column].ch = static_cast<std::uint8_t>('A' + row);
    }
    return page;
}

// One row has to go; `omitted` is the page row expected to, counted from 1.
struct OmittedCase {
    const char* name;
    std::function<void(Page&)> change;  // applied to busyPage()
    int omitted;
};

void PrintTo(const OmittedCase& c, std::ostream* out) { *out << c.name; }

class OmittedRowTest : public ::testing::TestWithParam<OmittedCase> {};

// The order of the rule matters: a blank row goes before a repeat even when the repeat stands
// higher. In BlankRowBeforeARepeat row 7 copies row 6, yet row 12 is the one left out.
TEST_P(OmittedRowTest, IsTheFirstBlankRowElseTheFirstRepeatElseRowOne) {
    Page page = busyPage();
    GetParam().change(page);
    EXPECT_EQ(omittedRowsOf(page, 1), pageRows({GetParam().omitted}));
}

// Takes the row counted from 1. The background is the caller's choice because a blank row may have
// any colour, as long as the whole row has the same one.
void blank(Page& page, int row, std::uint8_t bg) { page[row - 1].fill(Cell{' ', 7, bg, false}); }

// Two cases traced: p[2][79].bg = 2 recolours only the last cell of row 3, which is then not
// blank, so the answer falls back to row 1. Copying p[16] to p[17] and p[10] to p[11] makes rows
// 18 and 12 repeats; the higher one goes, and it is the lower row of its pair, 12 and not 11.
INSTANTIATE_TEST_SUITE_P(
    Pages, OmittedRowTest,
    ::testing::Values(
        OmittedCase{"NothingBlankOrRepeated", [](Page&) {}, 1},
        OmittedCase{"OneBlankRow", [](Page& p) { blank(p, 9, 1); }, 9},
        OmittedCase{"FirstOfTwoBlankRows", [](Page& p) { blank(p, 20, 0); blank(p, 4, 3); }, 4},
        OmittedCase{"BlankRowBeforeARepeat", [](Page& p) { p[6] = p[5]; blank(p, 12, 0); }, 12},
        OmittedCase{"BlankRowInTwoBackgroundsIsNotBlank",
                    [](Page& p) { blank(p, 3, 1); p[2][79].bg = 2; }, 1},
        OmittedCase{"ForegroundAndBlinkOfBlanksDoNotMatter",
                    [](Page& p) { blank(p, 5, 4); p[4][0].fg = 14; p[4][1].blink = true; }, 5},
        OmittedCase{"CharacterZeroAnd255ShowBlank",
                    [](Page& p) { blank(p, 7, 0); p[6][3].ch = 0; p[6][4].ch = 255; }, 7},
        OmittedCase{"OneVisibleCharacterIsNotBlank", [](Page& p) { blank(p, 2, 1); p[1][40].ch = '.'; }, 1},
        OmittedCase{"FirstRowRepeatingTheOneAbove", [](Page& p) { p[17] = p[16]; p[11] = p[10]; }, 12},
        OmittedCase{"RepeatOnlyByCharacterIsNoRepeat", [](Page& p) { p[8] = p[7]; p[8][0].fg = 3; }, 1},
        OmittedCase{"BottomRowBlank", [](Page& p) { blank(p, 25, 7); }, 25}),
    [](const auto& info) { return std::string(info.param.name); });

// Several rows left out, each by the rule in turn among the rows still shown.
struct OmittedRowsCase {
    const char* name;
    std::function<void(Page&)> change;  // applied to busyPage()
    // How many rows must go. It may be more or fewer than the page can spare, so fewestRows is
    // given separately.
    int count;
    RowSet omitted;
    int fewestRows;  // the fewest rows that lose nothing
};

void PrintTo(const OmittedRowsCase& c, std::ostream* out) { *out << c.name; }

class OmittedRowsTest : public ::testing::TestWithParam<OmittedRowsCase> {};

// fewestRowsShowing() depends on the page alone, not on the count asked for: it is 25 less the
// rows that are blank or repeat the row shown above them. OnlyWhatIsLacking has three blank rows
// and so gives 22, although only two of them are left out.
TEST_P(OmittedRowsTest, AreChosenByTheRuleInTurn) {
    Page page = busyPage();
    GetParam().change(page);
    EXPECT_EQ(omittedRowsOf(page, GetParam().count), GetParam().omitted);
    EXPECT_EQ(fewestRowsShowing(page), GetParam().fewestRows);
}

// Each choice changes what the next one is compared with. In ThreeAlikeLoseTwo row 10 goes first,
// and row 11 then repeats row 9, the nearest row still shown. In the case after it, row 6 copies
// row 4 and becomes a repeat only once blank row 5 is gone. Where the rule runs dry, rows go from
// the top: 9 first, then 1 and 2.
INSTANTIATE_TEST_SUITE_P(
    Pages, OmittedRowsTest,
    ::testing::Values(
        OmittedRowsCase{"TwoBlankRows", [](Page& p) { blank(p, 20, 0); blank(p, 4, 3); }, 2, pageRows({4, 20}), 23},
        OmittedRowsCase{"BlankRowsBeforeRepeats", [](Page& p) { p[6] = p[5]; blank(p, 12, 0); }, 2, pageRows({7, 12}),
                        23},
        OmittedRowsCase{"ThreeAlikeLoseTwo", [](Page& p) { p[9] = p[8]; p[10] = p[8]; }, 2, pageRows({10, 11}), 23},
        OmittedRowsCase{"ARepeatOfARowLeftOutIsComparedWithTheRowShownAbove",
                        [](Page& p) { blank(p, 5, 2); p[5] = p[3]; }, 2, pageRows({5, 6}), 23},
        OmittedRowsCase{"TheTopRowsWhereTheRuleFindsNoMore", [](Page& p) { blank(p, 9, 1); }, 3, pageRows({1, 2, 9}),
                        24},
        OmittedRowsCase{"NothingToLose", [](Page&) {}, 1, pageRows({1}), 25},
        OmittedRowsCase{"OnlyWhatIsLacking", [](Page& p) { blank(p, 3, 1); blank(p, 4, 1); blank(p, 5, 1); }, 2,
                        pageRows({3, 4}), 22}),
    [](const auto& info) { return std::string(info.param.name); });

struct PlacementCase {
    int rows;
    int columns;
    // In order: the rows free above the page, the columns free to its left, and the page rows left
    // out.
    ScreenPlacement placement;  // for a page whose first blank row is row 2
};

TEST(ScreenPlacementTest, CentresOnLargerTerminalsAndLeavesARowOutAtTwentyFour) {
    Page page = busyPage();
    blank(page, 2, 1);
    // Spare space is halved and rounded down: 31 rows leave 6 spare, so 3 go above; 30 leave 5, so
    // 2 go above; 82 columns leave 2, so 1 goes to the left. At 23 rows two page rows must go:
    // blank row 2, then row 1 because nothing else qualifies.
    const PlacementCase cases[] = {
        {25, 80, {0, 0, {}}},  {24, 80, {0, 0, pageRows({2})}},  {24, 81, {0, 0, pageRows({2})}},
        {24, 82, {0, 1, pageRows({2})}},  {23, 80, {0, 0, pageRows({1, 2})}},  {26, 80, {0, 0, {}}},
        {27, 80, {1, 0, {}}},  {30, 100, {2, 10, {}}}, {31, 101, {3, 10, {}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(placementOf(c.rows, c.columns, page), c.placement) << c.columns << " x " << c.rows;
    }
}

TEST(ScreenPlacementTest, MapsRowsAroundTheOneLeftOut) {
    // Page row 2 has no terminal row, and the rows below it move up one: 3 stands on 2, and 25 on
    // 24. Terminal row 25 then shows nothing of the page.
    const ScreenPlacement leftOut{0, 0, pageRows({2})};
    const std::pair<int, int> pageToTerminal[] = {{1, 1}, {2, 0}, {3, 2}, {25, 24}};
    for (const auto& [pageRow, terminalRow] : pageToTerminal) EXPECT_EQ(leftOut.terminalRow(pageRow), terminalRow) << pageRow;
    const std::pair<int, int> terminalToPage[] = {{1, 1}, {2, 3}, {24, 25}, {25, 0}};
    for (const auto& [terminalRow, pageRow] : terminalToPage) EXPECT_EQ(leftOut.pageRow(terminalRow), pageRow) << terminalRow;

    const ScreenPlacement twoLeftOut{0, 0, pageRows({3, 7})};
    const std::pair<int, int> aroundTwo[] = {{1, 1}, {2, 2}, {3, 0}, {4, 3}, {6, 5}, {7, 0}, {8, 6}, {25, 23}};
    for (const auto& [pageRow, terminalRow] : aroundTwo) {
        EXPECT_EQ(twoLeftOut.terminalRow(pageRow), terminalRow) << pageRow;
        // A row left out has no terminal row to map back from, so the way back is tried only for
        // rows that are shown.
        if (terminalRow != 0) {
            EXPECT_EQ(twoLeftOut.pageRow(terminalRow), pageRow) << terminalRow;
        }
    }
    // Two rows fewer leave 23 on the terminal, so row 24 is already past the page.
    EXPECT_EQ(twoLeftOut.pageRow(24), 0);

    // The offsets are added on the way out, so page row 1 is terminal row 3 and column 80 is
    // column 90. Both edges are tried from either side, as a position just outside must give 0.
    const ScreenPlacement centred{2, 10, {}};
    EXPECT_EQ(centred.terminalRow(1), 3);
    EXPECT_EQ(centred.terminalColumn(80), 90);
    const std::pair<int, int> rows[] = {{2, 0}, {3, 1}, {27, 25}, {28, 0}};
    for (const auto& [terminalRow, pageRow] : rows) EXPECT_EQ(centred.pageRow(terminalRow), pageRow) << terminalRow;
    const std::pair<int, int> columns[] = {{10, 0}, {11, 1}, {90, 80}, {91, 0}};
    for (const auto& [terminalColumn, pageColumn] : columns) {
        EXPECT_EQ(centred.pageColumn(terminalColumn), pageColumn) << terminalColumn;
    }
}

struct MouseCase {
    const char* name;
    MouseEvent::Action action;
    int row, column;                 // on a 100 x 30 terminal, the page at rows 3-27, columns 11-90
    std::optional<std::pair<int, int>> onPage;  // row, column; nothing when dropped
};

void PrintTo(const MouseCase& c, std::ostream* out) { *out << c.name; }

class MouseOnPageTest : public ::testing::TestWithParam<MouseCase> {};

// Presses and wheel turns outside the page are dropped, while drags and releases are held at its
// nearest cell. A drag at row 29, column 95 is past both the bottom edge (27) and the right edge
// (90), so it becomes row 25, column 80.
TEST_P(MouseOnPageTest, MapsBackOrDropsOutsideThePage) {
    const MouseCase& c = GetParam();
    const ScreenPlacement centred{2, 10, {}};
    const auto mapped = mouseOnPage(MouseEvent{c.action, 0, c.row, c.column}, centred);
    ASSERT_EQ(mapped.has_value(), c.onPage.has_value());
    if (!mapped) return;
    EXPECT_EQ(mapped->row, c.onPage->first);
    EXPECT_EQ(mapped->column, c.onPage->second);
    EXPECT_EQ(mapped->action, c.action);
}

using A = MouseEvent::Action;

INSTANTIATE_TEST_SUITE_P(
    Events, MouseOnPageTest,
    ::testing::Values(MouseCase{"PressInside", A::Press, 10, 20, {{8, 10}}},
                      MouseCase{"PressTopLeftCell", A::Press, 3, 11, {{1, 1}}},
                      MouseCase{"PressBottomRightCell", A::Press, 27, 90, {{25, 80}}},
                      MouseCase{"PressAbove", A::Press, 2, 20, std::nullopt},
                      MouseCase{"PressRightOf", A::Press, 10, 91, std::nullopt},
                      MouseCase{"WheelOutside", A::WheelDown, 29, 50, std::nullopt},
                      MouseCase{"DragOutsideHeldAtTheEdge", A::Drag, 29, 95, {{25, 80}}},
                      MouseCase{"ReleaseOutsideHeldAtTheEdge", A::Release, 1, 5, {{1, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

// With row 2 left out, terminal row 7 shows page row 8, and row 1 is unchanged. The drag at row 30
// is held at terminal row 24, the last one in use, which shows page row 25.
TEST(MouseOnPageTest, SkipsTheRowLeftOut) {
    const ScreenPlacement leftOut{0, 0, pageRows({2})};
    const auto below = mouseOnPage(MouseEvent{A::Press, 0, 7, 12}, leftOut);
    ASSERT_TRUE(below.has_value());
    EXPECT_EQ(below->row, 8);
    const auto above = mouseOnPage(MouseEvent{A::Press, 0, 1, 12}, leftOut);
    ASSERT_TRUE(above.has_value());
    EXPECT_EQ(above->row, 1);
    const auto dragBelow = mouseOnPage(MouseEvent{A::Drag, 0, 30, 12}, leftOut);
    ASSERT_TRUE(dragBelow.has_value());
    EXPECT_EQ(dragBelow->row, 25);
}

}  // namespace
}  // namespace bm
