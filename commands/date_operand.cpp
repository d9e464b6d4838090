/*
 * Turns a word of the command line into a day, and on failure prints the reason and returns
 * nothing, so that the caller only has to choose its exit status.
 */
#include "commands/date_operand.h"

#include <ostream>

#include "platform/text/visible_text.h"

namespace bm {

namespace {

std::optional<CalendarDate> namedDay(const CalendarDate& today, std::string_view word) {
    if (word == "today") return today;
    if (word == "tomorrow") return nextDay(today);
    if (word == "yesterday") return previousDay(today);
    return parseIsoDate(word);
}

}  // namespace

std::optional<CalendarDate> dateOperand(CommandRun& run, std::string_view word) {
    const std::optional<CalendarDate> day = namedDay(run.today, word);
    if (!day) {
        run.err << "brindlemark: '" << visibleText(word) << "' is no date; use YYYY-MM-DD, today, tomorrow or yesterday\n";
        return std::nullopt;
    }
    // A well-formed date can still lie outside the calendar, and the day before or after today is
    // held to the same range.
    if (!isCalendarDate(*day)) {
        run.err << "brindlemark: " << isoDateText(*day) << " is outside the years 1899 to 2099\n";
        return std::nullopt;
    }
    return day;
}

}  // namespace bm
