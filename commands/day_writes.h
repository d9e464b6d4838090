#pragma once
// A day's text as the writing commands put it: the same rules for add and edit.

#include "commands/command_run.h"
#include "exchange/message_text/message_text.h"
#include "store/message_store.h"

namespace bm {

// UTF-8 as a message text: NFC and code page 437 forms, cut at the text field's length.
struct DayText {
    Cp437Text text;
    std::size_t cut = 0;  // characters lost beyond the text field
};
DayText dayTextOf(std::string_view utf8);

// Puts the text as the day's message in the open store, then warns on stderr of what it
// lost (characters without a form, the cut).
void putDayText(CommandRun& run, MessageStore& store, const CalendarDate& day, const DayText& text);
// The warnings alone.
void warnOfLosses(CommandRun& run, const DayText& text);

}  // namespace bm
