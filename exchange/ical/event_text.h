#pragma once
// The one text form of another calendar's event in a message, for the import and the sync
// alike: a first line of its local time (none for an all-day event), its title and its
// place, then the lines of its description.
//
//   16:00-17:00 Dentist @ Hamburg Hbf     timed, with an end and a LOCATION
//   16:00 Dentist                         timed, without an end
//   Ski weekend                           all day
//   Bring the forms                       DESCRIPTION lines follow on lines of their own
//   (continued) 22:00-01:00 Night train   a timed event's later days, after midnight

#include <optional>
#include <string>

namespace bm {

struct EventWords {
    std::string summary;                     // SUMMARY
    std::string location;                    // LOCATION, empty for none
    std::optional<std::string> description;  // DESCRIPTION as plain text
};

struct ClockTimes {
    std::string start;               // "HH:MM", local
    std::optional<std::string> end;  // none when the event has no end after its start
};

// The message text of an event; `clock` none for an all-day one. A DESCRIPTION whose first
// line is the SUMMARY (as a whole exported message is carried) gives the title with its
// blanks; so does a DESCRIPTION beside an empty SUMMARY. Texts are UTF-8 with LF breaks.
std::string eventText(const EventWords& words, const std::optional<ClockTimes>& clock = std::nullopt);

// The text of a timed event on a later day it covers: its first day's text, marked as going on.
std::string continuedText(const std::string& text);

}  // namespace bm
