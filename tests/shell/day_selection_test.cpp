/*
 * Checks the rules that turn keys and screen cells into a selected day, without a console or a
 * store. A key event first becomes an arrow, and the arrow, with the day and the month's length,
 * gives the new day or nothing. Two further rules fit a kept day into a month and find the day
 * under a cell of the grid.
 */
#include "shell/day_selection.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace bm {
namespace {

struct ArrowCase {
    std::int16_t day;
    std::int16_t daysInMonth;
    Arrow arrow;
    std::optional<std::int16_t> selected;  // nothing: the key changes nothing
};

class ArrowRules : public ::testing::TestWithParam<ArrowCase> {};

TEST_P(ArrowRules, MoveTheSelectionOrLeaveIt) {
    const ArrowCase& c = GetParam();
    EXPECT_EQ(dayAfterArrow(c.day, c.daysInMonth, c.arrow), c.selected);
}

// Up and Down move by seven: 8 goes up to 1, but 7 would reach 0 and gives nothing; 24 goes down
// to 31, but 25 would reach 32. The wrap of Left and Right is tried with the lengths 28 to 31.
INSTANTIATE_TEST_SUITE_P(
    MonthView, ArrowRules,
    ::testing::Values(
        // Left and Right wrap around the month.
        ArrowCase{1, 31, Arrow::Left, 31}, ArrowCase{1, 28, Arrow::Left, 28}, ArrowCase{1, 29, Arrow::Left, 29},
        ArrowCase{1, 30, Arrow::Left, 30}, ArrowCase{15, 30, Arrow::Left, 14}, ArrowCase{31, 31, Arrow::Right, 1},
        ArrowCase{28, 28, Arrow::Right, 1}, ArrowCase{29, 29, Arrow::Right, 1}, ArrowCase{28, 29, Arrow::Right, 29},
        ArrowCase{10, 30, Arrow::Right, 11},
        // Up and Down stay inside the month and never wrap.
        ArrowCase{8, 31, Arrow::Up, 1}, ArrowCase{7, 31, Arrow::Up, std::nullopt},
        ArrowCase{1, 31, Arrow::Up, std::nullopt}, ArrowCase{20, 31, Arrow::Up, 13},
        ArrowCase{24, 31, Arrow::Down, 31}, ArrowCase{25, 31, Arrow::Down, std::nullopt},
        ArrowCase{22, 28, Arrow::Down, std::nullopt}, ArrowCase{21, 28, Arrow::Down, 28},
        ArrowCase{31, 31, Arrow::Down, std::nullopt}, ArrowCase{1, 28, Arrow::Down, 8}));

TEST(MonthView, ArrowKeysAreTheFourExtendedKeysWhateverTheModifiers) {
    // 75, 77, 72 and 80 are also the character codes of K, M, H and P, so arrowOf must tell an
    // extended key from a typed letter.
    EXPECT_EQ(arrowOf(extendedKey(75)), Arrow::Left);
    EXPECT_EQ(arrowOf(extendedKey(77, mod::Shift)), Arrow::Right);
    EXPECT_EQ(arrowOf(extendedKey(72)), Arrow::Up);
    EXPECT_EQ(arrowOf(extendedKey(80, mod::Ctrl)), Arrow::Down);
    // The letters of the scan codes, another extended key, and no key at all are none of them.
    for (const KeyEvent other : {charKey('K'), charKey('M'), charKey('H'), charKey('P'), extendedKey(scan::Home),
                                 KeyEvent{}}) {
        EXPECT_EQ(arrowOf(other), std::nullopt) << int(other.ch) << "/" << int(other.scan);
    }
}

TEST(MonthView, AKeptDayIsBroughtIntoTheMonth) {
    // Each row is day, month length, expected day: 0 rises to 1, 31 in a month of 30 falls to 30,
    // and 29 of 29 stays.
    const std::int16_t cases[][3] = {{0, 31, 1}, {1, 28, 1}, {31, 30, 30}, {31, 28, 28}, {30, 29, 29}, {29, 29, 29}};
    for (const auto& c : cases) EXPECT_EQ(dayKeptInMonth(c[0], c[1]), c[2]) << c[0] << " in " << c[1];
}

TEST(MonthView, ScreenCellsOfTheGridNameTheirDay) {
    const MonthLayout february1900{4, 28};  // begins on a Thursday
    struct Case {
        int row, column;
        std::optional<std::int16_t> day;
    };
    // Cells are five columns wide and weeks start on row 7. Row 11, column 16 is the fourth cell
    // of the fifth week: 4 * 7 + 3 - 4 + 1 = 28.
    const Case cases[] = {
        {7, 21, 1}, {7, 25, 1}, {7, 26, 2}, {7, 35, 3}, {8, 1, 4}, {11, 16, 28},
        {7, 20, std::nullopt},   // Wednesday before the 1st
        {11, 21, std::nullopt},  // after the 28th
        {7, 36, std::nullopt}, {6, 21, std::nullopt}, {13, 1, std::nullopt}, {7, 0, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(dayAtCell(february1900, c.row, c.column), c.day) << c.row << "," << c.column;
}

}  // namespace
}  // namespace bm
