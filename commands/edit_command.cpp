// edit: a day's message in the user's own editor, saved as add saves it. Nothing is held
// while the editor runs (it may stay open for an hour): the day is read, the file let go,
// and at the save the file is opened again and written under the write hold.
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
    std::optional<FoundMessage> found;
    {
        MessageStore reading;
        const auto directory = openForWriting(reading, run.messageFile, run.err);
        found = findDayMessage(reading, *date);
    }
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
        MessageStore store;
        const auto directory = openForWriting(store, run.messageFile, run.err);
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
