/*
 * Turns a page key or a wheel turn into a step of -1, 0 or +1 months, applies such a step within
 * the calendar's years, and reads today's date from the console's text.
 */
#include "shell/month_keys.h"

#include <string>

#include "platform/text/number_text.h"

namespace bm {

namespace {
constexpr int kGridTop = 7, kGridBottom = 12, kGridRight = 35;
}  // namespace

CalendarDate consoleToday(const Console& console) {
    const std::string today = console.dateText();  // mm-dd-yyyy
    const auto number = [&](std::size_t at, std::size_t length) {
        return static_cast<int>(textToNumber(today.substr(at, length)));
    };
    return {number(6, 4), number(0, 2), number(3, 2)};
}

std::optional<CalendarDate> monthBeside(int year, int month, int step) {
    // Counting months from year 0 lets the division carry the year: December 2024 plus 1 gives
    // 24300, so 2025 and month 1. January 1899 minus 1 gives 22787, December 1898, which the year
    // check turns away.
    const int index = year * 12 + (month - 1) + step;
    const CalendarDate beside{index / 12, index % 12 + 1, 1};
    if (beside.year < kFirstCalendarYear || beside.year > kLastCalendarYear) return std::nullopt;
    return beside;
}

int monthStepOf(const KeyEvent& key) {
    if (sameKey(key, extendedKey(scan::PageUp))) return -1;
    if (sameKey(key, extendedKey(scan::PageDown))) return 1;
    return 0;
}

int monthStepOf(const MouseEvent& mouse) {
    if (mouse.row < kGridTop || mouse.row > kGridBottom || mouse.column < 1 || mouse.column > kGridRight) return 0;
    if (mouse.action == MouseEvent::Action::WheelUp) return -1;
    if (mouse.action == MouseEvent::Action::WheelDown) return 1;
    return 0;
}

}  // namespace bm
