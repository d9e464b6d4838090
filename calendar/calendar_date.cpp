/*
 * Checks calendar dates, steps them by a day, and turns them into text and back. Both parsers cut
 * the text into fields, read the numbers with fixedDigits and give nothing for a bad form or an
 * impossible day. They differ in the years they accept: parseDateKey ends in isCalendarDate and
 * its limits, while parseIsoDate tests only month and day.
 */
#include "calendar/calendar_date.h"

#include "calendar/calendar.h"

namespace bm {

namespace {

// The number written by exactly `digits` decimal digits, or nothing.
std::optional<int> fixedDigits(std::string_view text, std::size_t digits) {
    // Callers ask for four digits at most, so the value cannot overflow an int. A sign or a blank
    // fails as any other non-digit does.
    if (text.size() != digits) return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The last `width` decimal digits of a value that is not negative, written from `at` on.
void putDigits(std::string& text, std::size_t at, std::size_t width, int value) {
    // Fills from the right: 5 in a width of 2 writes '5', then '0'. Higher digits that do not fit
    // are dropped, and `text` must already reach to at + width.
    for (std::size_t i = at + width; i-- > at; value /= 10) text[i] = static_cast<char>('0' + value % 10);
}

std::optional<CalendarDate> checked(const CalendarDate& date) {
    if (!isCalendarDate(date)) return std::nullopt;
    return date;
}

}  // namespace

int daysInMonth(int year, int month) {
    const int days = monthEntry(month).monthDays;
    return month == 2 && isLeapYear(static_cast<std::int16_t>(year)) ? days + 1 : days;
}

bool isCalendarDate(const CalendarDate& date) {
    // The month is tested before daysInMonth is called, because monthEntry throws for a month
    // outside 1-12.
    return date.year >= kFirstCalendarYear && date.year <= kLastCalendarYear && date.month >= 1 &&
           date.month <= 12 && date.day >= 1 && date.day <= daysInMonth(date.year, date.month);
}

CalendarDate previousDay(const CalendarDate& date) {
    if (date.day > 1) return {date.year, date.month, date.day - 1};
    if (date.month > 1) return {date.year, date.month - 1, daysInMonth(date.year, date.month - 1)};
    return {date.year - 1, 12, 31};
}

CalendarDate nextDay(const CalendarDate& date) {
    if (date.day < daysInMonth(date.year, date.month)) return {date.year, date.month, date.day + 1};
    if (date.month < 12) return {date.year, date.month + 1, 1};
    return {date.year + 1, 1, 1};
}

std::string dateKeyOf(const CalendarDate& date) {
    return monthName(date.month) + " " + std::to_string(date.day) + ", " + std::to_string(date.year);
}

std::optional<CalendarDate> parseDateKey(std::string_view key) {
    const std::size_t blank = key.find(' ');
    const std::size_t comma = key.find(", ");
    // In "May, 5" the comma stands before the first blank, and comma - blank - 1 would wrap round
    // to a huge length, so such a key ends here.
    if (blank == std::string_view::npos || comma == std::string_view::npos || comma < blank) return std::nullopt;
    const std::string_view month = key.substr(0, blank);
    const std::string_view day = key.substr(blank + 1, comma - blank - 1);
    for (int m = 1; m <= 12; ++m) {
        // The table's names are filled with blanks to the right.
        const std::string_view name = monthTable[static_cast<std::size_t>(m - 1)].monthName;
        // The character after the match must be a filling blank: "Ma" begins "March" but is
        // followed by 'r', so it is no month. "September" fills all nine characters, hence the
        // size test before the index.
        if (month.empty() || !name.starts_with(month) || (name.size() > month.size() && name[month.size()] != ' ')) continue;
        // The key writes the day without a leading zero.
        const auto dayNumber = day.starts_with('0') ? std::nullopt
                                                    : fixedDigits(day, day.size() == 1 ? 1 : 2);
        // The year is everything after the comma and blank, so any text behind the four digits
        // makes the key invalid.
        const auto year = fixedDigits(key.substr(comma + 2), 4);
        if (!dayNumber || !year) return std::nullopt;
        return checked({*year, m, *dayNumber});
    }
    return std::nullopt;
}

std::string isoDateText(const CalendarDate& date) {
    std::string text = "0000-00-00";
    putDigits(text, 0, 4, date.year);
    putDigits(text, 5, 2, date.month);
    putDigits(text, 8, 2, date.day);
    return text;
}

std::optional<CalendarDate> parseIsoDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const auto year = fixedDigits(text.substr(0, 4), 4);
    const auto month = fixedDigits(text.substr(5, 2), 2);
    const auto day = fixedDigits(text.substr(8, 2), 2);
    if (!year || !month || !day) return std::nullopt;
    const CalendarDate date{*year, *month, *day};
    // Not checked(), which would hold the year to the calendar's range: 2150-01-01 passes here,
    // and a caller that needs the range asks isCalendarDate.
    if (date.month < 1 || date.month > 12 || date.day < 1 || date.day > daysInMonth(date.year, date.month)) {
        return std::nullopt;
    }
    return date;
}

}  // namespace bm
