#pragma once
// A day of the calendar as numbers, and the text the store knows days by: the date key
// ("January 5, 1995").

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bm {

inline constexpr int kFirstCalendarYear = 1899;
inline constexpr int kLastCalendarYear = 2099;

struct CalendarDate {
    int year = 0;
    int month = 0;  // 1-12
    int day = 0;    // 1-31
    auto operator<=>(const CalendarDate&) const = default;
};

// True for a real day of the years 1899 to 2099.
bool isCalendarDate(const CalendarDate& date);
int daysInMonth(int year, int month);
// The day before and after; the result may leave 1899-2099.
CalendarDate previousDay(const CalendarDate& date);
CalendarDate nextDay(const CalendarDate& date);

// The date key of the day, as the message file names it: "January 5, 1995".
std::string dateKeyOf(const CalendarDate& date);
// The day a date key names when it has the exact form the program writes
// ("January 5, 1995"), a real day of 1899-2099; nothing for any other key.
std::optional<CalendarDate> parseDateKey(std::string_view key);
// "1995-01-05"; and back from exactly that form (any year of four digits).
std::string isoDateText(const CalendarDate& date);
std::optional<CalendarDate> parseIsoDate(std::string_view text);

}  // namespace bm
