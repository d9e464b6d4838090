// The commands that write one day: add and delete. Both write through the store's putDay
// and removeDay, each under the write hold, beside a calendar that may be open on the file;
// edit puts its text as add does.
#include <iterator>
#include <istream>
#include <optional>
#include <ostream>

#include "commands/commands.h"
#include "commands/date_operand.h"
#include "commands/day_writes.h"
#include "commands/latin_helper.h"
#include "commands/message_file_access.h"
#include "exchange/message_text/message_text.h"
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

TextToPut textToPut(std::string_view utf8) {
    TextToPut put{storedText(utf8), 0, {}};
    if (droppedLetters(put.text) && utf8.size() <= kMaxLatinInput && utf8.find('\0') == std::string_view::npos) {
        HelperLatin latin = latinFromHelper(utf8);
        if (latin.failure.empty()) {
            put.text = storedText(latin.utf8);
            put.text.transliterated = std::move(latin.runs);
        } else {
            put.latinFailure = std::move(latin.failure);
        }
    }
    put.cut = cutToTextField(put.text.bytes);
    return put;
}

void warnOfLosses(CommandRun& run, const TextToPut& text) {
    if (!text.latinFailure.empty()) warn(run, "not written in Latin: " + visibleText(text.latinFailure));
    warn(run, transliteratedReport(text.text));
    warn(run, droppedReport(text.text));
    warn(run, cutReport(text.cut));
}

void putDayText(CommandRun& run, MessageStore& store, const CalendarDate& day, const TextToPut& text) {
    putDay(store, day, text.text.bytes);
    warnOfLosses(run, text);
}

int runAdd(CommandRun& run, const Command& command) {
    const auto date = dateOperand(run, command.operands[0]);
    if (!date) return status::kUsage;
    std::string utf8 = textToAdd(run, command);
    // An empty line more would only leave a line break at the message's end.
    if (command.append && utf8.empty()) return status::kDone;
    MessageStore store;
    const auto directory = openForWriting(store, run.messageFile, run.err);
    // With --append the day is read and written under one write hold, so no other writer's
    // text of the day comes between the read and the write.
    std::optional<DirectoryLock> hold;
    if (command.append) {
        hold.emplace(*directory);
        followLength(store);
        const std::optional<FoundMessage> found = findDayMessage(store, *date);
        if (found && !found->text.empty()) utf8 = shownText(found->text) + "\n" + utf8;
    }
    putDayText(run, store, *date, textToPut(utf8));
    return status::kDone;
}

int runDelete(CommandRun& run, const Command& command) {
    const auto date = dateOperand(run, command.operands[0]);
    if (!date) return status::kUsage;
    MessageStore store;
    const auto directory = openForWriting(store, run.messageFile, run.err);
    return removeDay(store, *date) ? status::kDone : status::kNothing;
}

}  // namespace bm
