#include "shell/day_selection.h"

#include "platform/console/input_event.h"

namespace bm {

namespace {
constexpr int kGridTop = 7;
constexpr int kGridBottom = 12;
constexpr int kCellWidth = 5;
constexpr int kWeekDays = 7;
}  // namespace

std::optional<Arrow> arrowOfKey(std::string_view keyText) {
    if (keyText.size() != 2 || keyText[0] != '\0') return std::nullopt;
    switch (static_cast<std::uint8_t>(keyText[1])) {
        case scan::Left: return Arrow::Left;
        case scan::Right: return Arrow::Right;
        case scan::Up: return Arrow::Up;
        case scan::Down: return Arrow::Down;
        default: return std::nullopt;
    }
}

std::optional<std::int16_t> dayAfterArrow(std::int16_t day, std::int16_t daysInMonth, Arrow arrow) {
    switch (arrow) {
        case Arrow::Left: return day <= 1 ? daysInMonth : static_cast<std::int16_t>(day - 1);
        case Arrow::Right: return day >= daysInMonth ? std::int16_t{1} : static_cast<std::int16_t>(day + 1);
        case Arrow::Up:
            if (day - kWeekDays >= 1) return static_cast<std::int16_t>(day - kWeekDays);
            return std::nullopt;
        case Arrow::Down:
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
    const int position = (row - kGridTop) * kWeekDays + (column - 1) / kCellWidth;
    const int day = position - layout.firstWeekday + 1;
    if (day < 1 || day > layout.daysInMonth) return std::nullopt;
    return static_cast<std::int16_t>(day);
}

}  // namespace bm
