// cal: one month laid out as cal lays it out (the month and year centred over the weekday
// header, one line a week), the days that carry a message in reverse video on a terminal or
// followed by "*" in plain text.
#include <ostream>
#include <string>

#include "calendar/calendar.h"
#include "commands/commands.h"
#include "commands/message_file_access.h"
#include "platform/text/visible_text.h"

namespace bm {

namespace {

constexpr int kWidth = 20;  // seven days of two columns and the blanks between them
constexpr std::string_view kWeekdays = "Su Mo Tu We Th Fr Sa";

// YYYY-MM within the calendar's years, or nothing after telling stderr why not.
std::optional<CalendarDate> monthOperand(CommandRun& run, std::string_view word) {
    const std::optional<CalendarDate> date =
        word.size() == 7 ? parseIsoDate(std::string(word) + "-01") : std::optional<CalendarDate>{};
    if (!date) {
        run.err << "brindlemark: '" << visibleText(word) << "' is no month; use YYYY-MM\n";
        return std::nullopt;
    }
    if (!isCalendarDate(*date)) {
        run.err << "brindlemark: " << word << " is outside the years 1899 to 2099\n";
        return std::nullopt;
    }
    return date;
}

std::string centred(const std::string& text) {
    return std::string(static_cast<std::size_t>(std::max(0, kWidth - static_cast<int>(text.size())) / 2), ' ') + text;
}

// One week's line: each day right-aligned in two columns, a marked day reversed or followed
// by "*" in place of the blank after it; no blanks at the line's end.
std::string weekLine(const MonthLayout& layout, const MessageStore& store, int firstDay, bool reverse) {
    std::string line;
    for (int day = firstDay; day < firstDay + 7; ++day) {
        if (day > firstDay && !line.ends_with('*')) line += ' ';
        if (day < 1 || day > layout.daysInMonth) {
            line += "  ";
            continue;
        }
        const std::string digits = std::to_string(day);
        if (day < 10) line += ' ';
        const bool marked = store.dayMarks[static_cast<std::size_t>(day)] == day;
        if (marked && reverse) {
            line += std::string(kReverseVideo) + digits + std::string(kReverseVideoOff);
        } else {
            line += digits + (marked ? "*" : "");
        }
    }
    while (line.ends_with(' ')) line.pop_back();
    return line;
}

}  // namespace

int runCal(CommandRun& run, const Command& command) {
    const std::optional<CalendarDate> month =
        command.operands.empty() ? CalendarDate{run.today.year, run.today.month, 1} : monthOperand(run, command.operands[0]);
    if (!month) return status::kUsage;
    const auto year = static_cast<std::int16_t>(month->year);
    const auto number = static_cast<std::int16_t>(month->month);
    MessageStore store;
    if (openForReading(store, run.messageFile)) scanMonth(store, year, number);
    const MonthLayout layout = monthLayout(year, number);
    run.out << centred(monthName(number) + " " + std::to_string(year)) << "\n" << kWeekdays << "\n";
    for (int firstDay = 1 - layout.firstWeekday; firstDay <= layout.daysInMonth; firstDay += 7) {
        run.out << weekLine(layout, store, firstDay, run.outIsTerminal && !command.plain) << "\n";
    }
    return status::kDone;
}

}  // namespace bm
