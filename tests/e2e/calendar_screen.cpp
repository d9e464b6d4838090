/*
 * Works out independently what the program should show and store for a month, so that tests can
 * compare the two. The weekday of the 1st fixes the whole grid: dayRow and dayColumn split the
 * same running cell number into week and weekday. Titles and date keys share one table of month
 * names.
 */
#include "e2e/calendar_screen.h"

#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace bm::test {

namespace {

const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

// Sunday is 0, matching the grid's first column; December 1995 begins on a Friday and gives 5.
int firstWeekday(const CalendarMonth& month) {
    using namespace std::chrono;
    const sys_days first{std::chrono::year{month.year} / month.month / 1};
    return static_cast<int>(weekday{first}.c_encoding());
}

// Longer text comes back uncut; the comparison keeps the unsigned subtraction from wrapping.
std::string padded(const std::string& text, std::size_t width) {
    return text + std::string(width > text.size() ? width - text.size() : 0, ' ');
}

}  // namespace

const char* brindlemarkBinary() {
    const char* path = std::getenv("BRINDLEMARK_BINARY");
    return path ? path : "brindlemark";
}

bool exitedWith(std::optional<int> status, int code) {
    // False as well for an empty status and for a program ended by a signal.
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == code;
}

CalendarMonth CalendarMonth::today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {1900 + local.tm_year, local.tm_mon + 1};
}

CalendarMonth CalendarMonth::next() const {
    return month == 12 ? CalendarMonth{year + 1, 1} : CalendarMonth{year, month + 1};
}

std::string CalendarMonth::clockDate(int day) const {
    char text[16];
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", month, day, year);
    return text;
}

std::string CalendarMonth::title() const { return std::string(kMonthNames[month - 1]) + ", " + std::to_string(year); }

// Centres the title over the 35 columns of seven five-wide cells: "December, 1995" has 14
// characters and starts at column 10.
int CalendarMonth::titleColumn() const { return (35 - static_cast<int>(title().size())) / 2; }

std::string CalendarMonth::dateKey(int day) const {
    return std::string(kMonthNames[month - 1]) + " " + std::to_string(day) + ", " + std::to_string(year);
}

// For 25 December 1995 the cell number is 5 + 24 = 29, so row 7 + 4 = 11 and column 5 * 1 + 1 = 6.
int CalendarMonth::dayRow(int day) const { return 7 + (firstWeekday(*this) + day - 1) / 7; }

int CalendarMonth::dayColumn(int day) const { return 5 * ((firstWeekday(*this) + day - 1) % 7) + 1; }

std::string CalendarMonth::dayCell(int day) { return (day < 10 ? " " : "") + std::to_string(day) + "   "; }

std::string messageRecordBytes(const std::string& key, const std::string& text) {
    return padded(key, 20) + padded(text, 400);
}

std::string deletedRecordBytes() {
    const std::string mark(1, static_cast<char>(254));
    return messageRecordBytes(mark, mark);
}

}  // namespace bm::test
