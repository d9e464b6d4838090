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
#include "platform/text/visible_text.h"
#include "store/message_days.h"

namespace bm {

namespace {

std::string withoutFinalLineBreaks(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

// The day's new text, or its deletion when the text is empty.
void saveEditedText(CommandRun& run, MessageStore& store, const CalendarDate& date, const DayText& text) {
    if (text.text.bytes.empty()) {
        run.err << "brindlemark: the text is empty: deleting the message of " << isoDateText(date) << "\n";
        removeDay(store, date);
    } else {
        putDayText(run, store, date, text);
    }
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
    EditFolder folder;
    const EditorRun edited = editInEditor(folder, run.editor, before.empty() ? before : before + "\n",
                                          "brindlemark-" + isoDateText(*date) + ".txt");
    if (!edited.succeeded) {
        run.err << "brindlemark: the editor (" << visibleText(run.editor) << ") ended with status " << edited.status
                << "; nothing saved\n";
        return status::kNothing;
    }
    if (!edited.refused.empty()) {
        run.err << "brindlemark: " << visibleText(edited.file) << edited.refused << "\n";
        return status::kFileError;
    }
    const DayText text = dayTextOf(withoutFinalLineBreaks(edited.text));
    if (text.text.bytes == (found ? found->text : std::string())) return status::kDone;
    try {
        saveEditedText(run, store, *date, text);
    } catch (...) {
        // What the user typed outlives a save that failed: the folder stays, and is named.
        folder.keep();
        run.err << "brindlemark: the text could not be saved; it is kept in " << visibleText(edited.file) << "\n";
        throw;
    }
    return status::kDone;
}

}  // namespace bm
