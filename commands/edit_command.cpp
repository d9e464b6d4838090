// edit: a day's message in the user's own editor, saved as add saves it. The calendar's lock
// is taken before the editor starts and held until the text is saved, so nothing changes
// the day in between and nothing typed is refused afterwards.
#include <ostream>

#include "commands/commands.h"
#include "commands/date_operand.h"
#include "commands/day_writes.h"
#include "commands/external_editor.h"
#include "commands/message_file_access.h"
#include "exchange/message_text/message_text.h"
#include "store/message_days.h"

namespace bm {

namespace {

std::string withoutFinalLineBreaks(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

}  // namespace

int runEdit(CommandRun& run, const Command& command) {
    const auto date = command.operands.empty() ? std::optional(run.today) : dateOperand(run, command.operands[0]);
    if (!date) return status::kUsage;
    MessageStore store;
    openForWriting(store, run.messageFile, run.err);
    const std::optional<FoundMessage> found = findDayMessage(store, *date);
    const std::string before = found ? shownText(found->text) : std::string();
    run.out.flush();
    const EditorRun edited = editInEditor(run.editor, before.empty() ? before : before + "\n",
                                          "brindlemark-" + isoDateText(*date) + ".txt");
    if (!edited.succeeded) {
        run.err << "brindlemark: the editor (" << run.editor << ") ended with status " << edited.status
                << "; nothing saved\n";
        return status::kNothing;
    }
    const DayText text = dayTextOf(withoutFinalLineBreaks(edited.text));
    if (text.text.bytes == (found ? found->text : std::string())) return status::kDone;
    if (text.text.bytes.empty()) {
        run.err << "brindlemark: the text is empty: deleting the message of " << isoDateText(*date) << "\n";
        removeDay(store, *date);
        return status::kDone;
    }
    putDayText(run, store, *date, text);
    return status::kDone;
}

}  // namespace bm
