/*
 * Answers questions about months from one table, and finds a month's first weekday by adding up
 * shifts, walking the years from 1899 again on each call.
 */
#include "calendar/calendar.h"

#include "platform/errors/run_error.h"

namespace bm {

namespace {
constexpr std::int16_t kFirstYear = 1899;
}

const MonthEntry& monthEntry(int month) {
    if (month < 1 || month > 12) throw RunError(err::IllegalFunctionCall);
    return monthTable[static_cast<std::size_t>(month - 1)];
}

std::string monthName(int month) {
    std::string_view name = monthEntry(month).monthName;
    name.remove_suffix(name.size() - (name.find_last_not_of(' ') + 1));
    return std::string(name);
}

bool isLeapYear(std::int16_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

MonthLayout monthLayout(std::int16_t year, std::int16_t month) {
    if (year < kFirstYear) throw RunError(err::IllegalFunctionCall);
    const MonthEntry& entry = monthEntry(month);
    // A plain int: the shift passes 32767 for years beyond about 27,000.
    int shift = 0;
    // A common year moves the weekday on by one (365 = 52 * 7 + 1), a leap year by two. For
    // January 1995 the 96 years before it hold 23 leap years: 96 + 23 = 119, and 119 % 7 = 0, a
    // Sunday.
    for (int y = kFirstYear; y < year; ++y) shift += isLeapYear(static_cast<std::int16_t>(y)) ? 2 : 1;
    for (int m = 1; m < month; ++m) shift += monthEntry(m).monthDays;
    std::int16_t days = entry.monthDays;
    if (isLeapYear(year)) {
        if (month > 2) ++shift;
        if (month == 2) ++days;
    }
    return {static_cast<std::int16_t>(shift % 7), days};
}

}  // namespace bm
