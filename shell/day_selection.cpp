/*
 * Works out the selected day of a month grid with seven five-column cells to a row: which arrow a
 * key is, where it leads, how a day is fitted into a month and which day lies under a screen cell.
 * Nothing here keeps state; an empty result means no arrow, no move or no day.
 */
#include "shell/day_selection.h"

#include "platform/console/input_event.h"

namespace bm {

namespace {
constexpr int kGridTop = 7;
constexpr int kGridBottom = 12;
constexpr int kCellWidth = 5;
constexpr int kWeekDays = 7;
}  // namespace

std::optional<Arrow> arrowOf(const KeyEvent& key) {
    if (sameKey(key, keyLeft)) return Arrow::Left;
    if (sameKey(key, keyRight)) return Arrow::Right;
    if (sameKey(key, keyUp)) return Arrow::Up;
    if (sameKey(key, keyDown)) return Arrow::Down;
    return std::nullopt;
}

std::optional<std::int16_t> dayAfterArrow(std::int16_t day, std::int16_t daysInMonth, Arrow arrow) {
    switch (arrow) {
        case Arrow::Left: return day <= 1 ? daysInMonth : static_cast<std::int16_t>(day - 1);
        case Arrow::Right: return day >= daysInMonth ? std::int16_t{1} : static_cast<std::int16_t>(day + 1);
        case Arrow::Up:
            if (day - kWeekDays >= 1) return static_cast<std::int16_t>(day - kWeekDays);
            return std::nullopt;
        case Arrow::Down:
            // In a month of 31 days, 24 leads down to 31, while 25 has no day below it.
            if (day + kWeekDays <= daysInMonth) return static_cast<std::int16_t>(day + kWeekDays);
            return std::nullopt;
    }
    return std::nullopt;
}

std::int16_t dayKeptInMonth(std::int16_t day, std::int16_t daysInMonth) {
    if (day < 1) return 1;
    return day > daysInMonth ? daysInMonth : day;
}

std::optional<std::int16_t> dayAtCell(const MonthLayout& layout, int row, int column) {
    if (row < kGridTop || row > kGridBottom || column < 1 || column > kCellWidth * kWeekDays) return std::nullopt;
    // Cells count from 0 at the grid's top left. With firstWeekday 3, row 8 and column 12 give
    // position 7 + 2 = 9, and so day 9 - 3 + 1 = 7.
    const int position = (row - kGridTop) * kWeekDays + (column - 1) / kCellWidth;
    const int day = position - layout.firstWeekday + 1;
    // Cells before the 1st come out as 0 or less.
    if (day < 1 || day > layout.daysInMonth) return std::nullopt;
    return static_cast<std::int16_t>(day);
}

}  // namespace bm
