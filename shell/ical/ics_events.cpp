/*
 * Reads iCalendar text into a list of events, each with its text and the local days it falls on.
 * readIcsEvents parses with libical, collectEvents walks down to each VEVENT, and readEvent fills
 * one IcsEvent and leaves its days to takeDays. The days pass through a DayCollector, which lists
 * each once; the EXDATEs have to be in it before a rule is expanded. Text that does not parse
 * gives an empty list.
 */
#include "shell/ical/ics_events.h"

#include <algorithm>
#include <ctime>
#include <optional>
#include <set>

#include "shell/ical/ical_handle.h"

namespace bm {

namespace {

// CR LF is one break and so is a lone CR: CR CR LF becomes two line feeds.
std::string lineBreaksAsLf(std::string text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The zone a DTSTART's time is in: the one libical resolved from the text's VTIMEZONE,
// else the system's zone of that TZID; none for a floating time.
const icaltimezone* startZone(icalproperty* start, icaltimetype time) {
    if (time.zone != nullptr) return time.zone;
    icalparameter* tzid = icalproperty_get_first_parameter(start, ICAL_TZID_PARAMETER);
    if (tzid == nullptr) return nullptr;
    // A TZID that libical does not know gives null as well, and the time is then read as floating.
    return icaltimezone_get_builtin_timezone(icalparameter_get_tzid(tzid));
}

// The local calendar day of a start time.
CalendarDate localDay(icaltimetype time, const icaltimezone* zone) {
    // A date or a floating time keeps the day it states. A time with a zone is moved to the
    // system's: 23:30 UTC on 1 May is 2 May where clocks are two hours ahead.
    if (time.is_date || zone == nullptr) return {time.year, time.month, time.day};
    const std::time_t moment = icaltime_as_timet_with_zone(time, zone);
    std::tm local{};
    localtime_r(&moment, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// Gathers the days of one event in the order they are found. It writes into the event it refers
// to, which must outlive it.
struct DayCollector {
    IcsEvent& event;
    std::set<CalendarDate> seen;
    std::set<CalendarDate> excluded;  // the days of the event's EXDATEs

    // False once the day is past 2099 and the caller may stop looking further.
    bool add(const CalendarDate& day) {
        // Such a day is not counted here; the caller counts it or stops.
        if (day.year > kLastCalendarYear) return false;
        // Exclusion goes by day, not by time: two occurrences on an excluded day are both dropped.
        if (excluded.contains(day)) return true;
        if (!isCalendarDate(day)) {
            // The day is outside the calendar but not past its last year, so later occurrences may
            // still fall inside and the search goes on.
            ++event.daysOutOfRange;
        } else if (seen.insert(day).second) {
            event.days.push_back(day);
        }
        return true;
    }
};

// A rule without COUNT has 0 there, and one without UNTIL a null time.
bool ruleEnds(const icalrecurrencetype& rule) { return rule.count > 0 || !icaltime_is_null_time(rule.until); }

void expandRule(const icalrecurrencetype& rule, icaltimetype start, const icaltimezone* zone,
                DayCollector& days) {
    icalrecur_iterator* occurrences = icalrecur_iterator_new(rule, start);
    // A rule that libical cannot iterate adds no days.
    if (occurrences == nullptr) return;
    int taken = 0;
    for (icaltimetype next = icalrecur_iterator_next(occurrences); !icaltime_is_null_time(next);
         next = icalrecur_iterator_next(occurrences)) {
        if (icaltime_compare(next, start) == 0) continue;  // the start is taken already
        // The limit counts occurrences, including those that add no new day. The flag is set by
        // the first one beyond it, so a rule with exactly kMaxOccurrences is not marked as cut.
        if (++taken > kMaxOccurrences) {
            days.event.occurrencesCut = true;
            break;
        }
        const CalendarDate day = localDay(next, zone);
        if (!days.add(day)) {
            // Occurrences only get later, so an endless rule stops here. One with COUNT or UNTIL
            // runs on, within the limit, to count the rest as out of range.
            if (!ruleEnds(rule)) break;
            ++days.event.daysOutOfRange;
        }
    }
    // Nothing frees the iterator by itself, so the loop is left by break and not by return.
    icalrecur_iterator_free(occurrences);
}

void takeDays(icalcomponent* component, bool expandRules, IcsEvent& event) {
    icalproperty* startProperty = icalcomponent_get_first_property(component, ICAL_DTSTART_PROPERTY);
    const icaltimetype start = icalcomponent_get_dtstart(component);
    // Without a usable start there is nothing to reckon from: the event keeps its text but has no
    // days.
    if (startProperty == nullptr || icaltime_is_null_time(start)) {
        event.hasStart = false;
        return;
    }
    const icaltimezone* zone = startZone(startProperty, start);
    DayCollector days{event, {}, {}};
    // add does not count a day past the last year, so a start that late is counted here.
    if (!days.add(localDay(start, zone))) ++event.daysOutOfRange;
    if (!expandRules) return;
    for (icalproperty* exdate = icalcomponent_get_first_property(component, ICAL_EXDATE_PROPERTY); exdate != nullptr;
         exdate = icalcomponent_get_next_property(component, ICAL_EXDATE_PROPERTY)) {
        days.excluded.insert(localDay(icalproperty_get_exdate(exdate), startZone(exdate, icaltime_null_time())));
    }
    for (icalproperty* rule = icalcomponent_get_first_property(component, ICAL_RRULE_PROPERTY); rule != nullptr;
         rule = icalcomponent_get_next_property(component, ICAL_RRULE_PROPERTY)) {
        // The rules share one collector, so a day that two of them hit is listed once.
        expandRule(icalproperty_get_rrule(rule), start, zone, days);
    }
}

IcsEvent readEvent(icalcomponent* component, bool expandRules) {
    IcsEvent event;
    const char* summary = icalcomponent_get_summary(component);
    const char* description = icalcomponent_get_description(component);
    // libical returns null for a property the event lacks, and a string must not be built from
    // null.
    event.summary = lineBreaksAsLf(summary ? summary : "");
    if (const char* uid = icalcomponent_get_uid(component)) event.uid = uid;
    event.text = eventText(event.summary, lineBreaksAsLf(description ? description : ""));
    takeDays(component, expandRules, event);
    return event;
}

void collectEvents(icalcomponent* component, bool expandRules, std::vector<IcsEvent>& events) {
    // The search ends at a VEVENT, as what is nested in it, such as an alarm, is no event of its
    // own.
    if (icalcomponent_isa(component) == ICAL_VEVENT_COMPONENT) {
        events.push_back(readEvent(component, expandRules));
        return;
    }
    for (icalcomponent* inner = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT); inner != nullptr;
         inner = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT)) {
        collectEvents(inner, expandRules, events);
    }
}

}  // namespace

std::string eventText(std::string_view summary, std::string_view description) {
    if (description.empty()) return std::string(summary);
    // libical drops the blanks around a whole value, so the SUMMARY may have lost blanks
    // that end the DESCRIPTION's first line.
    std::string_view firstLine = description.substr(0, description.find('\n'));
    // For a line of blanks find_last_not_of gives npos, and npos + 1 is 0, which leaves the line
    // empty.
    firstLine = firstLine.substr(0, firstLine.find_last_not_of(' ') + 1);
    // A summary "Lunch" is left out when the description's first line is "Lunch" too; before a
    // description "at noon" it becomes a line of its own.
    if (summary.empty() || firstLine == summary) return std::string(description);
    return std::string(summary) + "\n" + std::string(description);
}

std::vector<IcsEvent> readIcsEvents(std::string_view icsText, bool expandRules) {
    // The parser needs a terminated string, which a string_view does not promise.
    const std::string text(icsText);
    IcalComponentPtr root(icalparser_parse_string(text.c_str()));
    std::vector<IcsEvent> events;
    if (root) collectEvents(root.get(), expandRules, events);
    return events;
}

}  // namespace bm
