// The commands that only read: today, show, list and search. They open the file without
// the lock and never create it.
#include <charconv>
#include <functional>
#include <memory>
#include <ostream>
#include <string_view>

#include "commands/commands.h"
#include "commands/date_operand.h"
#include "commands/day_items.h"
#include "commands/message_file_access.h"
#include "exchange/message_text/message_text.h"
#include "exchange/message_text/text_pattern.h"

namespace bm {

namespace {

// Serves both today and show. A day without a message prints nothing and returns kNothing, which a
// script can tell from the kFileError of a missing file.
int showDay(CommandRun& run, const CalendarDate& date) {
    MessageStore store;
    if (!openOrTell(store, run.messageFile, run.err)) return status::kFileError;
    const std::optional<FoundMessage> found = findDayMessage(store, date);
    if (!found) return status::kNothing;
    run.out << shownText(found->text) << '\n';
    return status::kDone;
}

// Prints the days from `from` to `to` that `wanted` takes, as they are read; the date of
// `marked` in reverse video.
int printDays(CommandRun& run, const CalendarDate& from, const CalendarDate& to, bool nullItems,
              const std::function<bool(const DatedMessage&)>& wanted,
              std::optional<CalendarDate> marked = std::nullopt) {
    MessageStore store;
    if (!openOrTell(store, run.messageFile, run.err)) return status::kFileError;
    DatedMessages days(store);
    BlockOutput out(run.out);
    std::size_t printed = 0;
    days.visit(from, to, [&](const DatedMessage& day) {
        if (!wanted(day)) return;
        // With no `marked` the comparison is false for every day, so nothing is highlighted.
        writeDayItem(out, day, nullItems, marked == day.date);
        ++printed;
    });
    out.finish();
    // The status depends on what was printed, not on what was visited: a search without a match
    // returns kNothing.
    return printed == 0 ? status::kNothing : status::kDone;
}

// upcoming's DAYS: a whole number from 1, at most the days of the calendar's years.
std::optional<int> daysOperand(CommandRun& run, std::string_view word) {
    // 201 years of 366 days make 73566, a little more than the calendar holds; lastOfDays cuts off
    // the excess.
    constexpr int kMostDays = 201 * 366;
    int days = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), days);
    // The whole word must be the number, so "7x" is refused although 7 was read from it. A number
    // too large for an int sets `error`, and "-3" fails the range.
    if (error == std::errc{} && end == word.data() + word.size() && days >= 1 && days <= kMostDays) return days;
    run.err << "brindlemark: '" << word << "' is no number of days; use a whole number from 1 to " << kMostDays
            << "\n";
    return std::nullopt;
}

// The last of `days` days from `first`, or the calendar's last day when they go beyond it.
CalendarDate lastOfDays(CalendarDate first, int days) {
    // `first` counts as the first day, so 7 days from 2027-03-05 take six steps and end on
    // 2027-03-11. A `first` already at or past the calendar's end comes back unchanged.
    const CalendarDate lastDay{kLastCalendarYear, 12, 31};
    for (int day = 1; day < days && first < lastDay; ++day) first = nextDay(first);
    return first;
}

}  // namespace

int runToday(CommandRun& run, const Command&) { return showDay(run, run.today); }

int runShow(CommandRun& run, const Command& command) {
    const auto date = dateOperand(run, command.operands[0]);
    return date ? showDay(run, *date) : status::kUsage;
}

// Without operands the range is the whole calendar; one operand moves its start and leaves the end
// at the last calendar day; a second sets the end. Both are inclusive defaults until replaced.
int runList(CommandRun& run, const Command& command) {
    CalendarDate from{kFirstCalendarYear, 1, 1};
    CalendarDate to{kLastCalendarYear, 12, 31};
    for (std::size_t i = 0; i < command.operands.size(); ++i) {
        const auto date = dateOperand(run, command.operands[i]);
        if (!date) return status::kUsage;
        (i == 0 ? from : to) = *date;
    }
    return printDays(run, from, to, command.nullItems, [](const DatedMessage&) { return true; });
}

int runUpcoming(CommandRun& run, const Command& command) {
    constexpr int kDefaultDays = 7;
    // The default applies only when no operand was typed; an operand that does not read is a usage
    // error and never falls back to 7.
    const std::optional<int> days = command.operands.empty() ? kDefaultDays : daysOperand(run, command.operands[0]);
    if (!days) return status::kUsage;
    // Reverse video is for a person at a terminal. In piped, plain or null-separated output its
    // control codes would become part of the data.
    const bool markToday = run.outIsTerminal && !command.plain && !command.nullItems;
    return printDays(run, run.today, lastOfDays(run.today, *days), command.nullItems,
                     [](const DatedMessage&) { return true; }, markToday ? std::optional(run.today) : std::nullopt);
}

// The pattern is compiled before the file is opened, so a bad one is reported as a usage error
// even when there is no message file.
int runSearch(CommandRun& run, const Command& command) {
    TextPattern pattern;
    const std::string problem = pattern.compile(command.operands[0]);
    if (!problem.empty()) {
        run.err << "brindlemark: bad pattern '" << command.operands[0] << "': " << problem << "\n";
        return status::kUsage;
    }
    // Matches against shownText, the form that show prints, rather than the text as stored, so a
    // pattern can be written from what the user sees there.
    return printDays(run, {kFirstCalendarYear, 1, 1}, {kLastCalendarYear, 12, 31}, command.nullItems,
                     [&](const DatedMessage& day) { return pattern.matches(shownText(day.text)); });
}

}  // namespace bm
