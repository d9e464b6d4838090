// The commands that write one day: add and delete. Both take the calendar's lock without
// waiting and write through the store's putDay and removeDay; edit puts its text as add does.
#include <iterator>
#include <istream>
#include <ostream>

#include "commands/commands.h"
#include "commands/date_operand.h"
#include "commands/day_writes.h"
#include "commands/latin_helper.h"
#include "commands/message_file_access.h"
#include "exchange/message_text/text_report.h"
#include "platform/text/visible_text.h"
#include "store/message_days.h"

namespace bm {

namespace {

// The text of `add`: the operand, or standard input without its final line breaks.
std::string textToAdd(CommandRun& run, const Command& command) {
    if (command.operands.size() == 2 && command.operands[1] != "-") return command.operands[1];
    std::string text(std::istreambuf_iterator<char>(run.in), {});
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

void warn(CommandRun& run, const std::string& report) {
    if (!report.empty()) run.err << "brindlemark: warning: " << report << "\n";
}

}  // namespace

DayText dayTextOf(std::string_view utf8) {
    DayText day{storedText(utf8), 0, {}};
    if (droppedLetters(day.text) && utf8.size() <= kMaxLatinInput && utf8.find('\0') == std::string_view::npos) {
        HelperLatin latin = latinFromHelper(utf8);
        if (latin.failure.empty()) {
            day.text = storedText(latin.utf8);
            day.text.transliterated = std::move(latin.runs);
        } else {
            day.latinFailure = std::move(latin.failure);
        }
    }
    day.cut = cutToTextField(day.text.bytes);
    return day;
}

void putDayText(CommandRun& run, MessageStore& store, const CalendarDate& day, const DayText& text) {
    putDay(store, day, text.text.bytes);
    if (!text.latinFailure.empty()) warn(run, "not written in Latin: " + visibleText(text.latinFailure));
    warn(run, transliteratedReport(text.text));
    warn(run, droppedReport(text.text));
    warn(run, cutReport(text.cut));
}

int runAdd(CommandRun& run, const Command& command) {
    const auto date = dateOperand(run, command.operands[0]);
    if (!date) return status::kUsage;
    const DayText text = dayTextOf(textToAdd(run, command));
    MessageStore store;
    openForWriting(store, run.messageFile, run.err);
    putDayText(run, store, *date, text);
    return status::kDone;
}

int runDelete(CommandRun& run, const Command& command) {
    const auto date = dateOperand(run, command.operands[0]);
    if (!date) return status::kUsage;
    MessageStore store;
    openForWriting(store, run.messageFile, run.err);
    return removeDay(store, *date) ? status::kDone : status::kNothing;
}

}  // namespace bm
