/*
 * Turns day messages into iCalendar text, one all-day event for each, with libical building the
 * components. calendarText joins three parts: the opening of a calendar without events, the text
 * of each messageEvent, and the closing. The time stamp comes from the caller, as no clock is read
 * here.
 */
#include "shell/ical/event_form.h"

#include <cinttypes>
#include <cstdio>

#include "platform/text/stable_hash.h"
#include "shell/version.h"

namespace bm {

namespace {

const std::string kProductId = "-//Brindlemark//Brindlemark " + std::string(kProgramVersion) + "//EN";

// libical's null date already carries the is_date flag, so the value is a plain DATE without time
// or zone.
icaltimetype allDay(const CalendarDate& date) {
    icaltimetype time = icaltime_null_date();
    time.year = date.year;
    time.month = date.month;
    time.day = date.day;
    return time;
}

// Without a line break, find gives npos and the whole text is the line.
std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

}  // namespace

std::string eventUid(const DayMessage& message, UidRule rule) {
    std::string day = isoDateText(message.date);
    std::erase(day, '-');
    // 2024-03-09 becomes 20240309, which makes the DateOnly UID 20240309@brindlemark. The other
    // rule adds the text's hash, so there a changed text gets a new UID.
    if (rule == UidRule::DateOnly) return day + "@brindlemark";
    // Sixteen hex digits and the terminating zero.
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016" PRIx64, stableHash(message.text));
    return day + "-" + hash + "@brindlemark";
}

IcalComponentPtr messageEvent(const DayMessage& message, UidRule rule, std::time_t stamp) {
    IcalComponentPtr event(icalcomponent_new_vevent());
    // A property added to the event belongs to it and is freed with it.
    icalcomponent_add_property(event.get(), icalproperty_new_uid(eventUid(message, rule).c_str()));
    icalcomponent_add_property(event.get(),
                               icalproperty_new_dtstamp(icaltime_from_timet_with_zone(
                                   stamp, 0, icaltimezone_get_utc_timezone())));
    icalcomponent_add_property(event.get(), icalproperty_new_dtstart(allDay(message.date)));
    // iCalendar's DTEND is exclusive: an event for 31 December ends on 1 January.
    icalcomponent_add_property(event.get(), icalproperty_new_dtend(allDay(nextDay(message.date))));
    icalcomponent_add_property(event.get(), icalproperty_new_summary(firstLine(message.text).c_str()));
    icalcomponent_add_property(event.get(), icalproperty_new_description(message.text.c_str()));
    return event;
}

// Each event is written and freed on its own, in the place libical writes a calendar's
// components (before its END line): one tree of thousands of events costs far more.
std::string calendarOpening() {
    IcalComponentPtr calendar(icalcomponent_new_vcalendar());
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid(kProductId.c_str()));
    std::string text = icalText(calendar.get());
    // The empty calendar's text ends with kCalendarClosing; without it the calendar stays open for
    // the events, and calendarText puts it back at the end.
    text.resize(text.size() - kCalendarClosing.size());
    return text;
}

std::string calendarText(std::span<const DayMessage> messages, UidRule rule, std::time_t stamp) {
    std::string text = calendarOpening();
    for (const DayMessage& message : messages) text += icalText(messageEvent(message, rule, stamp).get());
    text += kCalendarClosing;
    return text;
}

}  // namespace bm
