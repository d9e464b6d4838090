#pragma once
// The events of an iCalendar text as days and texts: each VEVENT's local start date (or
// the dates of its RRULE occurrences) and its text, with what could not be taken.

#include <string>
#include <string_view>
#include <vector>

#include "shell/calendar_date.h"

namespace bm {

// One occurrence more than the days of 1899-2099: a rule that goes on beyond that many
// is cut there (a rule repeating every minute would otherwise run for billions of turns).
inline constexpr int kMaxOccurrences = 73415;

struct IcsEvent {
    std::string summary;             // SUMMARY, to name the event in reports
    std::string uid;                 // UID, which tells whose event it is
    std::string text;                // UTF-8, LF line breaks
    std::vector<CalendarDate> days;  // local start dates within 1899-2099, each once, in order
    bool hasStart = true;            // false: no DTSTART, so no day at all
    int daysOutOfRange = 0;          // starts before 1899, or after 2099 for a rule that ends
    bool occurrencesCut = false;     // the rule went on past kMaxOccurrences
};

// Every VEVENT of the text, in the order of the text. With `expandRules` an event with an
// RRULE yields every occurrence but those on the days of its EXDATEs, otherwise its start
// alone. Times with a zone (UTC or a
// TZID, from the text's VTIMEZONE or the system's zone data) are taken to the local
// zone's date; floating times and dates are taken as written.
std::vector<IcsEvent> readIcsEvents(std::string_view icsText, bool expandRules);

// The message text of an event: SUMMARY, then DESCRIPTION on the next line when there is
// one. A DESCRIPTION whose first line is the SUMMARY (as exported messages carry the whole
// text there) is the whole text by itself.
std::string eventText(std::string_view summary, std::string_view description);

}  // namespace bm
