#pragma once
// iCalendar texts from a hostile or careless other program, each of which once hung or
// crashed the reader: a time zone whose rule repeats every second, components nested
// 50,000 deep, a line of many megabytes. Shared by the tests and the fuzzers' seeds.

#include <string>
#include <vector>

namespace bm::test {

struct HostileIcs {
    const char* name;
    std::string text;
    const char* refusal;  // a part of what the reader says, empty when the text is read
    const char* skipped;  // when read: why its one event is skipped; empty when it is not
};

// A VTIMEZONE whose STANDARD rule is FREQ=SECONDLY, and an event at 09:00 in that zone.
std::string secondlyZoneIcs();
// That zone with its rule from the last hour of 2104, within the budget up to there, and an
// event at 09:00 in it in 2580: libical expands the zone up to the year it is asked about.
std::string lateSecondlyZoneIcs();
// That zone and its event inside a plain VTIMEZONE, in a component of no known name: libical
// finds the event's zone among those directly under the plain zone.
std::string secondlyZoneInsideAZoneIcs();
// An event at 09:00 whose TZID is a path from the system's zone folder up to `file`.
std::string zoneNamedByAPathIcs(const std::string& file);
// `zones` VTIMEZONEs, each of a yearly rule on every day of the year from 1601, and an event
// at 09:00 in the first: a zone's rule that libical expands 366 times a year.
std::string everyDayZonesIcs(int zones);
// One event whose rule repeats the days of each year, as many times as `events`, each from
// 1601, in one VCALENDAR.
std::string everyDayRulesIcs(int events);
// `depth` components nested inside a VCALENDAR.
std::string nestedIcs(int depth);
// One event whose DESCRIPTION is one line of `length` letters.
std::string longLineIcs(std::size_t length);

// The cases above, with the sizes that broke the reader.
std::vector<HostileIcs> hostileIcsCases();

}  // namespace bm::test
