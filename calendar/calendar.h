#pragma once
// The month table and the calendar arithmetic of the month view: leap years, and the
// weekday of a month's first day counted forward from 1 January 1899 (a Sunday).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace bm {

struct MonthEntry {
    std::int16_t monthDays;      // days in a common year
    std::string_view monthName;  // 9 characters, blanks to the right
};

// January to December. February has 28 here; its 29th day exists only in monthLayout.
inline constexpr std::array<MonthEntry, 12> monthTable{{
    {31, "January  "},
    {28, "February "},
    {31, "March    "},
    {30, "April    "},
    {31, "May      "},
    {30, "June     "},
    {31, "July     "},
    {31, "August   "},
    {30, "September"},
    {31, "October  "},
    {30, "November "},
    {31, "December "},
}};

// Entry `month` (1-12) of the month table; RunError 5 for any other month.
const MonthEntry& monthEntry(int month);
// The month's name without its trailing blanks.
std::string monthName(int month);

bool isLeapYear(std::int16_t year);

struct MonthLayout {
    std::int16_t firstWeekday;  // 0 Sunday .. 6 Saturday
    std::int16_t daysInMonth;   // 28-31
};

// The count runs forward from 1899 only, so a year below 1899 is refused with RunError 5
// "Illegal function call" rather than laid out as if it were 1899.
MonthLayout monthLayout(std::int16_t year, std::int16_t month);

}  // namespace bm
