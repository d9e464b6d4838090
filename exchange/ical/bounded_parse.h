#pragma once
// An iCalendar text from outside parsed by libical within bounds, so that one hostile file
// can neither hang nor crash the program nor write on its standard error: components
// nested at most kMaxNesting deep (counted on the raw text, before libical recurses into
// them), lines of any length read in linear time, and time zones whose changes libical
// expands within a budget of work (rule_walk.h) that one text shares, none of them named by
// a path that leads libical out of the system's zone folder.

#include <string>
#include <string_view>

#include "calendar/calendar_date.h"
#include "exchange/ical/ical_handle.h"
#include "exchange/ical/rule_walk.h"

namespace bm {

// VCALENDAR, VEVENT and VALARM make three; a time zone's rule three as well.
inline constexpr int kMaxNesting = 16;

struct ParsedIcs {
    IcalComponentPtr root;  // none for a text without components, or a refused one
    std::string refused;    // why the text was not read, in words; empty when it was
};

// The work libical may spend expanding the zones of one text, to kZoneLastYear: a real
// zone's two yearly rules from 1601 take about 33,000, so this holds seven such zones.
inline constexpr WorkUnits kZoneBudget = WorkUnits{1} << 18;
// What one zone may take of it: two such zones' work, so that one hostile zone leaves the
// others of the text room.
inline constexpr WorkUnits kMaxZoneWork = WorkUnits{1} << 16;
// libical expands a zone up to five years past the latest one it is asked about, and is
// asked about none after kLastCalendarYear (event_time.cpp).
inline constexpr int kZoneLastYear = kLastCalendarYear + 5;

// Why a text with a zone past the budget is refused, in words.
inline constexpr const char* kZoneRefusal = "time zones (VTIMEZONE) whose rules change more often than real zones' do";

// Why a text with a TZID naming a path out of the system's zone folder is refused, in words.
inline constexpr const char* kZoneNameRefusal = "a time zone name (TZID) that leads out of the system's zone folder";

// `zoneBudget` is what is left for the text's zones, and keeps what is left after them. A
// text with a zone past it is refused.
ParsedIcs parseIcs(std::string_view text, WorkUnits& zoneBudget);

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
