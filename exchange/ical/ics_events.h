#pragma once
// The events of an iCalendar text as days and texts: each VEVENT on the local days it
// covers (and those of its RRULE and RDATE occurrences), its text in the one form of
// event_text.h, with what could not be taken.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/calendar_date.h"
#include "exchange/ical/ics_lines.h"

namespace bm {

// One occurrence more than the days of 1899-2099: a rule that goes on beyond that many
// is cut there (a rule repeating every minute would otherwise run for billions of turns).
inline constexpr int kMaxOccurrences = 73415;
// The days one occurrence of an event lands on at most: a year. One event of a DURATION of
// centuries would otherwise fill the message file on its own.
inline constexpr int kMaxEventDays = 366;
// The work (rule_walk.h) libical may spend expanding the repeating events of one text, a
// fifth of a second or so: room for the steps and the occurrences of an event on every day
// from 1899 to 2099, and a little more. An event whose expansion would go past what is left
// is skipped and says so; those after it still take what is left.
inline constexpr std::int64_t kExpansionBudget = 2 * std::int64_t{kMaxOccurrences} + 8192;

struct EventDay {
    CalendarDate date;
    std::string text;  // the event's text on that day: its clock times are that occurrence's
};

struct IcsEvent {
    std::string summary;                // SUMMARY, to name the event in reports
    std::string uid;                    // UID, which tells whose event it is
    std::string text;                   // the text of its own start (DTSTART), UTF-8, LF line breaks
    std::optional<CalendarDate> start;  // the local day of DTSTART (or of a to-do's DUE), in range or not
    std::vector<EventDay> days;         // the days it lands on within 1899-2099, each once, in order
    bool hasStart = true;               // false: no DTSTART, so no day at all
    bool repeats = false;               // it has an RRULE or RDATE, expanded or not
    int daysOutOfRange = 0;             // days before 1899, or after 2099 for a rule that ends
    bool occurrencesCut = false;        // the days went on past kMaxOccurrences
    bool overBudget = false;            // skipped: its expansion went past kExpansionBudget
    std::int64_t daysCovered = 0;       // the days its longest occurrence covers, before the cut to kMaxEventDays
    std::vector<std::string> notKept;   // what of it the text does not carry, in words
};

// Which occurrences of a repeating event to take: its start alone, or every one, its
// overrides (RECURRENCE-ID) among them, within `from` and `to` (both days included) when given.
struct Expansion {
    bool expand = false;
    std::optional<CalendarDate> from;
    std::optional<CalendarDate> to;
};

// Every VEVENT and VTODO of the text, in the order of the text. A to-do is not kept: it
// comes with its day (DUE, else DTSTART) and the words that say so. An event with
// STATUS:CANCELLED lands on no day and says so. An event lands on every day from its start
// to its end (DTEND, or DTSTART and DURATION; an all-day DTEND is the day after the last),
// kMaxEventDays at most. A repeating event (RRULE, RDATE) lands, when expanded, on the days
// of each of its occurrences but those of its EXDATEs and those that an event of its UID
// with a RECURRENCE-ID replaces, unless its expansion goes past what is left of
// kExpansionBudget; otherwise on the days of its start alone, saying that its later days
// were left out. Times with a zone (UTC or a TZID, from the text's VTIMEZONE whatever its
// name, or the system's zone data) are taken to the local zone; floating times and dates
// are taken as written. A property's lines beyond kMaxPropertyBytes (ics_components.h) are
// not read, and the event says so. A text refused by the bounds of parseIcs
// (bounded_parse.h) yields no events and says why.
struct IcsEvents {
    std::vector<IcsEvent> events;
    std::string refused;  // empty when the text was read
    // Why a zone was left out, in words, when one went past the budget of zones (its
    // events are skipped); empty when none was.
    std::string zonesLeftOut;
};
IcsEvents readIcsEvents(std::string_view icsText, const Expansion& expansion);

// The same events one at a time, in passes over the lines, so that neither the text nor its
// events need be in memory at once: libical parses one top-level component at a time, in a
// calendar that holds the time zones of the component's own VCALENDAR. The first pass (at
// construction) reads the zones, the overrides and the starts of repeating events.
class IcsEventReader {
public:
    IcsEventReader(IcsLines& lines, const Expansion& expansion);
    ~IcsEventReader();
    IcsEventReader(const IcsEventReader&) = delete;
    IcsEventReader& operator=(const IcsEventReader&) = delete;

    // Why the text is not read, in words (refused by the bounds of bounded_parse.h); empty
    // when it is. Each component is held to the bounds as it is parsed, so a refusal may
    // first show in a pass of forEach: a writer checks this after a whole pass, before it
    // writes.
    const std::string& refused() const;
    // Whether a zone of the text went past the budget of zones and was left out (the
    // events in it are skipped, and say so).
    bool zonesLeftOut() const;
    // One more pass: each event to `take`, in the order of the text; none when refused.
    void forEach(const std::function<void(IcsEvent&&)>& take);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace bm
