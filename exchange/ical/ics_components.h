#pragma once
// An iCalendar text cut into its top-level components, one at a time: each one directly
// inside a VCALENDAR (or standing alone at the top) with the calendar it belongs to, so
// that libical parses one component at a time and never the whole text at once.

#include <cstddef>
#include <functional>
#include <string>

#include "exchange/ical/ics_lines.h"

namespace bm {

struct ComponentText {
    std::string name;       // VEVENT, VTIMEZONE, ... as its BEGIN line names it, in capitals
    std::string text;       // its lines, BEGIN to END
    std::size_t calendar;   // 0 for those outside any VCALENDAR, else the VCALENDAR's number from 1
};

// Hands each component of the lines to `take`, in the order of the text (a component not
// ended by the end of the text goes as far as it reaches). Returns the deepest nesting of
// BEGIN and END lines, counted as parseIcs counts it (bounded_parse.h).
int splitComponents(IcsLines& lines, const std::function<void(ComponentText&&)>& take);

}  // namespace bm
