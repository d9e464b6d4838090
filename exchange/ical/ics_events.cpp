/*
 * Turns one libical component into an IcsEvent: its local days, the text for each, and notes on
 * what was left behind. noteItem has to see the text's components before readComponent reads one,
 * because a repeating event may stand ahead of the overrides that take days from it. readComponent
 * then either skips a component with a reason or hands it to takeDays, which lands the start and,
 * when expanding, the RRULE and RDATE occurrences. Occurrences turns a start into days and text;
 * DayCollector, shared by the whole expansion, applies window, range, duplicates and cap, and
 * writes into the event.
 */
#include "exchange/ical/ics_items.h"

#include <algorithm>
#include <ctime>
#include <map>
#include <set>

#include "exchange/ical/event_text.h"
#include "exchange/ical/event_time.h"
#include "exchange/ical/html_text.h"
#include "exchange/ical/ical_handle.h"
#include "exchange/ical/rule_walk.h"
#include "platform/text/visible_text.h"

namespace bm {

namespace {

std::string lineBreaksAsLf(const char* value) {
    std::string out;
    if (value == nullptr) return out;
    for (const char* at = value; *at != '\0'; ++at) {
        if (*at == '\r') {
            out += '\n';
            // CR LF is one break, so its LF is passed over here: "a\r\nb\rc" becomes "a\nb\nc". At
            // the end of the string at[1] is the terminator, so the look ahead stays inside it.
            if (at[1] == '\n') ++at;
        } else {
            out += *at;
        }
    }
    return out;
}

EventWords wordsOf(icalcomponent* component) {
    EventWords words{lineBreaksAsLf(icalcomponent_get_summary(component)),
                     lineBreaksAsLf(icalcomponent_get_location(component)), std::nullopt};
    // An event without DESCRIPTION keeps nullopt, which is distinct from one whose description is
    // empty.
    if (icalcomponent_get_first_property(component, ICAL_DESCRIPTION_PROPERTY) != nullptr) {
        std::string description = lineBreaksAsLf(icalcomponent_get_description(component));
        // When htmlAsText gives no value, the description is used as it was written.
        words.description = htmlAsText(description).value_or(std::move(description));
    }
    return words;
}

bool repeats(icalcomponent* component) {
    return icalcomponent_get_first_property(component, ICAL_RRULE_PROPERTY) != nullptr ||
           icalcomponent_get_first_property(component, ICAL_RDATE_PROPERTY) != nullptr;
}

// The local day of an override's RECURRENCE-ID: the day of the occurrence it replaces.
std::optional<CalendarDate> replacedDay(icalcomponent* component) {
    icalproperty* id = icalcomponent_get_first_property(component, ICAL_RECURRENCEID_PROPERTY);
    if (id == nullptr) return std::nullopt;
    return dayOf(momentOf(id, icalproperty_get_recurrenceid(id)));
}

// A missing UID becomes the empty string, since a std::string cannot be built from null and the
// result serves as a map key.
std::string uidOf(icalcomponent* component) {
    const char* uid = icalcomponent_get_uid(component);
    return uid ? uid : "";
}

// Holds a reference to the event, and one collector serves the start, each RRULE and each RDATE,
// so that duplicates and the cap are judged over all of them together.
struct DayCollector {
    IcsEvent& event;
    std::set<CalendarDate> excluded;  // starts of occurrences that do not land
    std::optional<CalendarDate> from, to;
    // Counts days tried, not occurrences: days outside the window or already seen use it up too.
    int taken = 0;
    std::set<CalendarDate> seen;

    // False once the day is past 2099 and the caller may stop looking further.
    bool add(const CalendarDate& day, const std::string& text) {
        // Tested before the window, so that a day past 2099 gives false even when `to` would have
        // dropped it.
        if (day.year > kLastCalendarYear) return false;
        // A day outside the window is dropped without being counted as out of range.
        if ((from && day < *from) || (to && day > *to)) return true;
        if (!isCalendarDate(day)) {
            ++event.daysOutOfRange;
        } else if (seen.insert(day).second) {
            // The first text for a day stays. The start is landed first, so an RDATE on the same
            // day does not replace its text.
            event.days.push_back({day, text});
        }
        return true;
    }
    bool cut() {
        // Call this once for each day about to be added: 73415 calls pass, and the next one sets
        // the mark.
        if (++taken <= kMaxOccurrences) return false;
        event.occurrencesCut = true;
        return true;
    }
};

// The days from `first` to `last`, 0 for the same day.
std::int64_t daysFrom(const CalendarDate& first, const CalendarDate& last) {
    const auto dayNumber = [](const CalendarDate& date) {
        std::tm fields{};
        fields.tm_year = date.year - 1900;
        fields.tm_mon = date.month - 1;
        fields.tm_mday = date.day;
        // timegm reads the fields as UTC, where each day has 86400 seconds, so midnight divides
        // exactly, before 1970 too, and local clock changes play no part. 28 February to 1 March
        // 2024 gives 2.
        return static_cast<std::int64_t>(timegm(&fields)) / 86400;
    };
    return dayNumber(last) - dayNumber(first);
}

struct Occurrences {
    const EventWords& words;
    const EventSpan& span;
    DayCollector& days;

    std::string textAt(const Moment& start) const {
        if (span.allDay) return eventText(words);
        // Without a length there is no end time to show, and the text has the start's clock time
        // alone.
        const std::optional<std::string> end =
            span.length ? std::optional(clockOf({start.seconds + *span.length, start.floating})) : std::nullopt;
        return eventText(words, ClockTimes{clockOf(start), end});
    }

    // Lands the occurrence that starts at `start` on each day it covers, with `text` when
    // given (else its own); false when it starts after 2099.
    bool land(const Moment& start, const std::string* given = nullptr) {
        const CalendarDate first = dayOf(start);
        if (first.year > kLastCalendarYear) return false;
        // An excluded start drops the whole occurrence, its later days included. It returns true
        // because the ones after it may still land.
        if (days.excluded.contains(first)) return true;
        const std::string text = given ? *given : textAt(start);
        // The end itself is not covered, hence the second less: 22:00 with a length of 7200 ends
        // at midnight, and 23:59:59 keeps it on its first day.
        const CalendarDate last = span.length ? dayOf({start.seconds + *span.length - 1, start.floating}) : first;
        // Taken before the window and the caps, so it tells the full length even when fewer days
        // land.
        days.event.daysCovered = std::max(days.event.daysCovered, daysFrom(first, last) + 1);
        const std::string later = span.allDay || last == first ? text : continuedText(text);
        int landed = 0;
        // The order of the tests matters: cut() counts each call, so it comes last and is not
        // charged once the occurrence is over or has its 366 days.
        for (CalendarDate day = first; day <= last && landed < kMaxEventDays && !days.cut(); day = nextDay(day)) {
            if (days.add(day, day == first ? text : later)) {
                ++landed;
                continue;
            }
            // The days after 2099 are named as those before 1899 are, as many as the cap would take.
            days.event.daysOutOfRange +=
                static_cast<int>(std::min<std::int64_t>(daysFrom(day, last) + 1, kMaxEventDays - landed));
            // Example: from 2099-12-30 to 2100-01-04, two days land, add refuses 2100-01-01, and
            // daysFrom gives 3, so 4 days are counted out of range.
            break;
        }
        // True even when the later days ran past 2099, since the result speaks of the start alone.
        return true;
    }
};

bool ruleEnds(const icalrecurrencetype& rule) { return rule.count > 0 || !icaltime_is_null_time(rule.until); }

// Lands the rule's occurrences after the start; false when the budget ended before the
// occurrences passed 2099 (or the window's end).
bool expandRule(const icalrecurrencetype& rule, Occurrences& occurrences, WorkUnits& budget) {
    const icaltimetype start = occurrences.span.start;
    RuleWalk walk(rule, start, budget);
    bool past = false;  // an occurrence lay after 2099
    while (const std::optional<icaltimetype> next = walk.next()) {
        // The walk may give the start again; landing it twice would use up the cap.
        if (icaltime_compare(*next, start) == 0) continue;  // the start is taken already
        if (occurrences.days.event.occurrencesCut) return true;
        const Moment at = momentOf(*next, occurrences.span.zone);
        const std::optional<CalendarDate>& to = occurrences.days.to;
        // Stopping here relies on the walk giving its occurrences in time order.
        if (to && dayOf(at) > *to) return true;
        if (!occurrences.land(at)) {
            past = true;
            // A rule without COUNT or UNTIL would go on for ever, so it stops at the first start
            // after 2099. One that ends is followed further, to count what is lost: yearly from
            // 2097 with COUNT=5 lands 2098 and 2099 here and counts 2100 and 2101.
            if (!ruleEnds(rule)) return true;
            ++occurrences.days.event.daysOutOfRange;
        }
    }
    // A budget that gives out after 2099 was reached is no failure, because the rule's days up to
    // then have been taken.
    return past || !walk.budgetEnded();
}

// False when an RRULE's expansion went past the budget.
bool expandOccurrences(icalcomponent* component, Occurrences& occurrences, WorkUnits& budget) {
    // libical keeps the position of this walk in the component itself, so a search for another
    // property of it inside the loop would move the walk.
    for (icalproperty* rule = icalcomponent_get_first_property(component, ICAL_RRULE_PROPERTY); rule != nullptr;
         rule = icalcomponent_get_next_property(component, ICAL_RRULE_PROPERTY)) {
        if (!expandRule(icalproperty_get_rrule(rule), occurrences, budget)) return false;
    }
    for (icalproperty* date = icalcomponent_get_first_property(component, ICAL_RDATE_PROPERTY); date != nullptr;
         date = icalcomponent_get_next_property(component, ICAL_RDATE_PROPERTY)) {
        const icaltimetype time = icalproperty_get_rdate(date).time;
        if (icaltime_is_null_time(time) || occurrences.days.event.occurrencesCut) continue;
        // RDATEs need not be in order, so one after 2099 is counted and the loop goes on, unlike
        // the endless rule above.
        if (!occurrences.land(momentOf(date, time))) ++occurrences.days.event.daysOutOfRange;
    }
    return true;
}

// Exclusion goes by local day, not by clock time: an EXDATE at 09:00 also removes an occurrence
// that starts at 15:00 that day.
std::set<CalendarDate> exdateDays(icalcomponent* component) {
    std::set<CalendarDate> days;
    for (icalproperty* exdate = icalcomponent_get_first_property(component, ICAL_EXDATE_PROPERTY); exdate != nullptr;
         exdate = icalcomponent_get_next_property(component, ICAL_EXDATE_PROPERTY)) {
        days.insert(dayOf(momentOf(exdate, icalproperty_get_exdate(exdate))));
    }
    return days;
}

// Lands the event on its days; for a repeating one expanded, within the window and the
// budget (past it, on none).
void takeDays(icalcomponent* component, const Expansion& expansion, const ReplacedDays& replacedDays,
              WorkUnits& budget, IcsEvent& event) {
    const std::optional<EventSpan> span = spanOf(component);
    if (!span) {
        event.hasStart = false;
        return;
    }
    const Moment start = momentOf(span->start, span->zone);
    event.start = dayOf(start);
    event.repeats = repeats(component);
    const EventWords words = wordsOf(component);
    DayCollector days{event, exdateDays(component), std::nullopt, std::nullopt, 0, {}};
    // The days its overrides replace, when it is not one of them itself.
    const auto replaced = replacedDays.find(uidOf(component));
    // An override must not be held to this set: one moved onto a day that a sibling replaces would
    // vanish. The set applies without expansion too; an override of the first day then lands in
    // the start's place.
    if (replaced != replacedDays.end() && !replacedDay(component)) {
        days.excluded.insert(replaced->second.begin(), replaced->second.end());
    }
    // An override is one occurrence of its series: within the window as the others are.
    const bool expanding = expansion.expand && (repeats(component) || replacedDay(component));
    // Without expansion the window stays unset, so a start outside it still lands; the same holds
    // for an event that does not repeat.
    if (expanding) {
        days.from = expansion.from;
        days.to = expansion.to;
    }
    Occurrences occurrences{words, *span, days};
    event.text = occurrences.textAt(start);
    // The text is passed in so that it is not built a second time.
    if (!occurrences.land(start, &event.text)) ++event.daysOutOfRange;
    if (expanding && !expandOccurrences(component, occurrences, budget)) {
        event.overBudget = true;
        // A partial set of days would look complete, so none is kept. The start, the text and
        // daysCovered stay.
        event.days.clear();
        event.daysOutOfRange = 0;
        event.occurrencesCut = false;
        return;
    }
    // Several rules, RDATEs and overlapping long occurrences can add days out of order. Each date
    // is there once, so sorting by date settles the order fully.
    std::ranges::sort(event.days, {}, &EventDay::date);
}

std::optional<CalendarDate> startDay(icalcomponent* component) {
    const std::optional<EventSpan> span = spanOf(component);
    if (!span) return std::nullopt;
    return dayOf(momentOf(span->start, span->zone));
}

int countOf(icalcomponent* component, icalproperty_kind kind) {
    int count = 0;
    for (icalproperty* p = icalcomponent_get_first_property(component, kind); p != nullptr;
         p = icalcomponent_get_next_property(component, kind)) {
        ++count;
    }
    return count;
}

// The properties people read that the text does not carry, as they are named.
struct UnkeptProperty {
    icalproperty_kind kind;
    std::string_view one, many, name;
};
// The order of the rows is the order in the note, and a row added here is reported without further
// change.
constexpr UnkeptProperty kUnkeptProperties[] = {
    {ICAL_ORGANIZER_PROPERTY, "organizer", "organizers", "ORGANIZER"},
    {ICAL_ATTENDEE_PROPERTY, "attendee", "attendees", "ATTENDEE"},
    {ICAL_ATTACH_PROPERTY, "attachment", "attachments", "ATTACH"},
    {ICAL_URL_PROPERTY, "link", "links", "URL"},
    {ICAL_CATEGORIES_PROPERTY, "category", "categories", "CATEGORIES"},
    {ICAL_COMMENT_PROPERTY, "comment", "comments", "COMMENT"},
    {ICAL_CONTACT_PROPERTY, "contact", "contacts", "CONTACT"},
    {ICAL_RESOURCES_PROPERTY, "resource", "resources", "RESOURCES"},
};

std::string counted(int count, std::string_view one, std::string_view many, std::string_view name) {
    // For example "1 alarm (VALARM)" or "2 attendees (ATTENDEE)".
    return std::to_string(count) + " " + std::string(count == 1 ? one : many) + " (" + std::string(name) + ")";
}

// What the text of the event leaves out: alarms, the properties above, later occurrences.
std::vector<std::string> notKeptOf(icalcomponent* component, const Expansion& expansion) {
    std::vector<std::string> parts;
    if (const int alarms = icalcomponent_count_components(component, ICAL_VALARM_COMPONENT)) {
        parts.push_back(counted(alarms, "alarm", "alarms", "VALARM"));
    }
    for (const UnkeptProperty& property : kUnkeptProperties) {
        if (const int count = countOf(component, property.kind)) {
            parts.push_back(counted(count, property.one, property.many, property.name));
        }
    }
    std::vector<std::string> notKept;
    // The counts share one entry, such as "not kept: 1 alarm (VALARM), 2 links (URL)", and an
    // event that loses nothing gets none.
    if (!parts.empty()) {
        std::string joined = "not kept: " + parts.front();
        for (std::size_t i = 1; i < parts.size(); ++i) joined += ", " + parts[i];
        notKept.push_back(joined);
    }
    if (!expansion.expand && repeats(component)) {
        notKept.push_back("its later days were not taken: 'import --expand' takes every occurrence");
    }
    return notKept;
}

}  // namespace

void noteItem(icalcomponent* component, ItemsSeen& found) {
    if (icalcomponent_isa(component) != ICAL_VEVENT_COMPONENT) return;
    // Tested first, so a component with both a RECURRENCE-ID and an RRULE counts as an override
    // and not as the start of a series.
    if (const std::optional<CalendarDate> replaced = replacedDay(component)) {
        found.replaced[uidOf(component)].insert(*replaced);
    } else if (repeats(component)) {
        // Without a readable start nothing is noted, and skipped() then treats overrides of that
        // UID as standing alone. A later repeating event with the same UID overwrites the day.
        if (const auto start = startDay(component)) found.repeatingStart[uidOf(component)] = *start;
    }
}

namespace {

// The TZID of the component's times that names a zone left out, when one does.
std::optional<std::string> refusedZoneOf(icalcomponent* component, const std::set<std::string>& refusedZones) {
    if (refusedZones.empty()) return std::nullopt;
    // Looks at each kind of property, so a refused zone on an EXDATE alone is enough to skip the
    // component.
    for (icalproperty* property = icalcomponent_get_first_property(component, ICAL_ANY_PROPERTY); property != nullptr;
         property = icalcomponent_get_next_property(component, ICAL_ANY_PROPERTY)) {
        icalparameter* tzid = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
        const char* name = tzid ? icalparameter_get_tzid(tzid) : nullptr;
        if (name != nullptr && refusedZones.contains(name)) return name;
    }
    return std::nullopt;
}

// Why the component lands on no day, when it does not: a zone left out, a to-do, a cancelled
// event, or an override of a later occurrence that is not expanded.
std::optional<std::string> skipped(icalcomponent* component, const Expansion& expansion, const ItemsSeen& found) {
    if (const std::optional<std::string> zone = refusedZoneOf(component, found.refusedZones)) {
        return "skipped: its time zone (" + visibleText(*zone) + ") changes more often than real zones do";
    }
    if (icalcomponent_isa(component) == ICAL_VTODO_COMPONENT) return "skipped: a to-do (VTODO)";
    if (icalcomponent_get_status(component) == ICAL_STATUS_CANCELLED) return "skipped: cancelled (STATUS:CANCELLED)";
    const std::optional<CalendarDate> replaced = replacedDay(component);
    const auto master = found.repeatingStart.find(uidOf(component));
    // Without expansion, for a weekly event from 1 June, the override of 1 June is taken and that
    // of 8 June is skipped. An override whose repeating event was not noted is taken as an event
    // of its own.
    if (expansion.expand || !replaced || master == found.repeatingStart.end() || *replaced == master->second) {
        return std::nullopt;
    }
    return "skipped: a changed later occurrence of a repeating event; 'import --expand' takes it";
}

std::optional<CalendarDate> dueDay(icalcomponent* component) {
    icalproperty* due = icalcomponent_get_first_property(component, ICAL_DUE_PROPERTY);
    if (due == nullptr) return startDay(component);
    return dayOf(momentOf(due, icalproperty_get_due(due)));
}

}  // namespace

IcsEvent readComponent(icalcomponent* component, const Expansion& expansion, const ItemsSeen& found,
                       WorkUnits& expansionBudget) {
    IcsEvent event;
    event.summary = lineBreaksAsLf(icalcomponent_get_summary(component));
    if (const char* uid = icalcomponent_get_uid(component)) event.uid = uid;
    if (const std::optional<std::string> reason = skipped(component, expansion, found)) {
        // A skipped component still has its summary, UID and day for the reports, while its text
        // and days stay empty.
        event.start = dueDay(component);
        event.notKept.push_back(*reason);
        return event;
    }
    takeDays(component, expansion, found.replaced, expansionBudget, event);
    event.notKept = notKeptOf(component, expansion);
    return event;
}

}  // namespace bm
