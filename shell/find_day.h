#pragma once
// find = on in the month view: / asks for a pattern on the bottom row, F3 finds the next
// day whose message matches it, Shift+F3 the one before; a box says when none does.

#include <optional>
#include <string>

#include "calendar/calendar_date.h"
#include "exchange/message_text/text_pattern.h"
#include "shell/program.h"

namespace bm {

// The day nearest after (`forward`) or before `from` whose message, as findMessage finds
// it, matches `pattern`: one pass over the file.
std::optional<CalendarDate> findDay(MessageStore& store, const TextPattern& pattern, const CalendarDate& from,
                                    bool forward);

// The pattern typed on the bottom row, CP437 as typed; nothing after ESC or an empty ENTER.
std::optional<std::string> promptPattern(Console& console);

// Finds from the selected day of the shown month with the pattern kept in the shell state:
// the day found, or nothing after a box said that none matches or that the pattern is bad.
std::optional<CalendarDate> findFromSelected(Program& program, const CalendarDate& selected, bool forward);

}  // namespace bm
