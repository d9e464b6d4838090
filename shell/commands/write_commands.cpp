// The commands that write one day: add and delete. Both take the calendar's lock without
// waiting and write through the store's putDay and removeDay.
#include <iterator>
#include <istream>
#include <ostream>

#include "shell/commands/commands.h"
#include "shell/commands/date_operand.h"
#include "shell/commands/message_file_access.h"
#include "shell/commands/text_report.h"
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

int runAdd(CommandRun& run, const Command& command) {
    const auto date = dateOperand(run, command.operands[0]);
    if (!date) return status::kUsage;
    Cp437Text text = storedText(textToAdd(run, command));
    const std::size_t cut = cutToTextField(text.bytes);
    MessageStore store;
    openForWriting(store, run.messageFile);
    putDay(store, *date, text.bytes);
    warn(run, droppedReport(text));
    warn(run, cutReport(cut));
    return status::kDone;
}

int runDelete(CommandRun& run, const Command& command) {
    const auto date = dateOperand(run, command.operands[0]);
    if (!date) return status::kUsage;
    MessageStore store;
    openForWriting(store, run.messageFile);
    return removeDay(store, *date) ? status::kDone : status::kNothing;
}

}  // namespace bm
