#pragma once
// One VEVENT or VTODO read into an IcsEvent, given what the first pass over the whole text
// saw of the others: the overrides of repeating events and the repeating events' starts.

#include <map>
#include <set>
#include <string>

#include "exchange/ical/ical_handle.h"
#include "exchange/ical/ics_events.h"
#include "exchange/ical/rule_walk.h"

namespace bm {

// The days that overrides (events with a RECURRENCE-ID) replace, by their UID.
using ReplacedDays = std::map<std::string, std::set<CalendarDate>>;

struct ItemsSeen {
    ReplacedDays replaced;
    std::map<std::string, CalendarDate> repeatingStart;  // the start day of each repeating event
    // The TZIDs of the text's zones left out, beyond the budget of their expansion: an event
    // in one of them is skipped.
    std::set<std::string> refusedZones;
};

// What the item adds to `found`: an override's day, a repeating event's start.
void noteItem(icalcomponent* component, ItemsSeen& found);

// `expansionBudget` is what is left of the text's budget for expanding repeating events.
IcsEvent readComponent(icalcomponent* component, const Expansion& expansion, const ItemsSeen& found,
                       WorkUnits& expansionBudget);

}  // namespace bm
