#pragma once
// An iCalendar text cut into its top-level components, one at a time: each one directly
// inside a VCALENDAR (or standing alone at the top) with the calendar it belongs to, so
// that libical parses one component at a time and never the whole text at once.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "exchange/ical/ics_lines.h"

namespace bm {

// A property's lines beyond this many bytes are left out of its component's text (the
// message keeps 400 characters of a text): one long DESCRIPTION costs no more memory than
// its line as read. The lists of times, RDATE and EXDATE, are kept whole.
inline constexpr std::size_t kMaxPropertyBytes = std::size_t{256} << 10;

// A property that lost its lines beyond kMaxPropertyBytes, and how many bytes it lost.
struct CutProperty {
    std::string name;
    std::size_t bytesLeftOut = 0;
};

struct ComponentText {
    std::string name;       // VEVENT, VTIMEZONE, ... as its BEGIN line names it, in capitals
    std::string text;       // its lines, BEGIN to END
    std::size_t calendar;   // 0 for those outside any VCALENDAR, else the VCALENDAR's number from 1
    std::vector<CutProperty> cut;
};

// Hands each component of the lines to `take`, in the order of the text (a component not
// ended by the end of the text goes as far as it reaches). Returns the deepest nesting of
// BEGIN and END lines, counted as parseIcs counts it (bounded_parse.h).
int splitComponents(IcsLines& lines, const std::function<void(ComponentText&&)>& take);

}  // namespace bm
