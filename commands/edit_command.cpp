// edit: a day's message in the user's own editor. Nothing is held while the editor runs (it
// may stay open for an hour): the day is read, the file let go, and at the save the file is
// opened again and written under the write hold, over what another program wrote to the
// day meanwhile by the sync's rule (day_over_changes.h).
#include <ostream>

#include "commands/commands.h"
#include "commands/date_operand.h"
#include "commands/day_writes.h"
#include "commands/external_editor.h"
#include "commands/message_file_access.h"
#include "exchange/message_text/message_text.h"
#include "platform/text/visible_text.h"
#include "store/day_over_changes.h"
#include "store/message_days.h"

namespace bm {

namespace {

std::string withoutFinalLineBreaks(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

// What became of another program's text of the day, written while the editor ran.
int tellOtherText(CommandRun& run, const CalendarDate& date, const SavedOverChanges& saved) {
    const std::string day = "brindlemark: " + isoDateText(date) + " was changed by another program while the editor ran";
    switch (saved.outcome) {
        case SavedOverChanges::Outcome::Saved: return status::kDone;
        case SavedOverChanges::Outcome::Joined:
            run.err << day << "; its text was added below yours\n";
            return status::kDone;
        case SavedOverChanges::Outcome::OtherKept: break;
    }
    const std::string directory = placeOfMessageFile(run.messageFile).directory;
    const std::string kept = directory == "." ? saved.keptIn : directory + "/" + saved.keptIn;
    run.err << day << "; its text did not fit beside yours and was kept in " << visibleText(kept) << "\n";
    return status::kNothing;
}

// The edited text saved under the write hold: the day's new text, or its deletion when the
// text is empty; `seen` is the day's text as the editor was given it.
int saveEditedText(CommandRun& run, MessageStore& store, const CalendarDate& date, const TextToPut& text,
                   const std::optional<std::string>& seen) {
    const std::optional<FoundMessage> now = findDayMessage(store, date);
    if (text.text.bytes.empty()) {
        // A change beats a deletion: the other program's text stays.
        if (now && now->text != seen) {
            run.err << "brindlemark: " << isoDateText(date)
                    << " was changed by another program while the editor ran; its text was left as it is\n";
            return status::kNothing;
        }
        run.err << "brindlemark: the text is empty: deleting the message of " << isoDateText(date) << "\n";
        removeDay(store, date);
        return status::kDone;
    }
    const SavedOverChanges saved = saveOverChanges(store, text.text.bytes, seen);
    warnOfLosses(run, text);
    return tellOtherText(run, date, saved);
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
    const TextToPut text = textToPut(withoutFinalLineBreaks(edited.text));
    if (text.text.bytes == (found ? found->text : std::string())) return status::kDone;
    try {
        MessageStore store;
        const auto directory = openForWriting(store, run.messageFile, run.err);
        const DirectoryLock hold(*directory);
        followLength(store);
        return saveEditedText(run, store, *date, text, found ? std::optional(found->text) : std::nullopt);
    } catch (...) {
        // What the user typed outlives a save that failed: the folder stays, and is named.
        folder.keep();
        run.err << "brindlemark: the text could not be saved; it is kept in " << visibleText(edited.file) << "\n";
        throw;
    }
}

}  // namespace bm
