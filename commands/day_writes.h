#pragma once
// A day's text as the writing commands put it: the same rules for add and edit.

#include "commands/command_run.h"
#include "exchange/message_text/message_text.h"
#include "store/message_store.h"

namespace bm {

// UTF-8 as a message text: NFC and code page 437 forms, cut at the text field's length.
// Letters the code page lacks send the text to the helper with ICU (latin_helper.h), which
// writes the runs of their scripts in Latin.
struct TextToPut {
    Cp437Text text;
    std::size_t cut = 0;       // characters lost beyond the text field
    std::string latinFailure;  // why the helper could not write such letters in Latin
};
TextToPut textToPut(std::string_view utf8);

// Puts the text as the day's message in the open store, then warns on stderr of what it
// lost (characters without a form, the cut) and of the runs written in Latin.
void putDayText(CommandRun& run, MessageStore& store, const CalendarDate& day, const TextToPut& text);
// The warnings alone.
void warnOfLosses(CommandRun& run, const TextToPut& text);

}  // namespace bm
