#pragma once
// The times of an event as moments: a zoned time (UTC or a TZID) as a point in time shown in
// the local zone, a floating time or a date as written.

#include <libical/ical.h>

#include <ctime>
#include <optional>
#include <string>

#include "calendar/calendar_date.h"

namespace bm {

struct Moment {
    std::time_t seconds = 0;  // since 1970; for a floating time, as if it were UTC
    bool floating = false;    // a floating time or a date: its fields are shown as written
};

// The zone a time property is in: the one libical resolved from the text's VTIMEZONE (or
// UTC), else the zone its TZID names among the VTIMEZONEs of the text the property stands
// in (whatever the name: mail servers write "W. Europe Standard Time"), else the system's
// zone of that name; none for a floating time or a date.
const icaltimezone* zoneOf(icalproperty* property, icaltimetype time);

// A zoned time after kLastCalendarYear takes the offset its zone has at the end of that year.
Moment momentOf(icaltimetype time, const icaltimezone* zone);
// The moment of a time property, in its own zone.
Moment momentOf(icalproperty* property, icaltimetype time);

// The local calendar day of a moment, and its local time of day as "HH:MM".
CalendarDate dayOf(const Moment& moment);
std::string clockOf(const Moment& moment);

// An event's start and how long it lasts: for an all-day event whole days, for a timed one
// none when it has no end after its start.
struct EventSpan {
    icaltimetype start;
    const icaltimezone* zone = nullptr;
    bool allDay = false;
    std::optional<std::time_t> length;
};

// None when the component has no DTSTART.
std::optional<EventSpan> spanOf(icalcomponent* component);

}  // namespace bm
