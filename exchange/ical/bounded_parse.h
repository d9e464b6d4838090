#pragma once
// An iCalendar text from outside parsed by libical within bounds, so that one hostile file
// can neither hang nor crash the program nor write on its standard error: components
// nested at most kMaxNesting deep (counted on the raw text, before libical recurses into
// them), lines of any length read in linear time, and time zones whose rules repeat no
// more often than yearly (a zone's changes are expanded one by one).

#include <string>
#include <string_view>

#include "exchange/ical/ical_handle.h"

namespace bm {

// VCALENDAR, VEVENT and VALARM make three; a time zone's rule three as well.
inline constexpr int kMaxNesting = 16;

struct ParsedIcs {
    IcalComponentPtr root;  // none for a text without components, or a refused one
    std::string refused;    // why the text was not read, in words; empty when it was
};

ParsedIcs parseIcs(std::string_view text);

// Why a text nested deeper than kMaxNesting is refused, in words.
std::string nestingRefusal();

// Holds libical's own messages (which it prints on standard error) back for a scope.
class LibicalQuiet {
public:
    LibicalQuiet();
    ~LibicalQuiet();
    LibicalQuiet(const LibicalQuiet&) = delete;
    LibicalQuiet& operator=(const LibicalQuiet&) = delete;

private:
    int saved_ = -1;
};

}  // namespace bm
