#include "exchange/ical/event_time.h"

#include <cstdio>

#include "exchange/ical/bounded_parse.h"

namespace bm {

namespace {

// The zone of that TZID among the VTIMEZONEs of the calendar the property stands in: the
// outermost component above it, where a zone of the text is found whatever its name.
icaltimezone* zoneOfText(icalproperty* property, const char* tzid) {
    icalcomponent* top = icalproperty_get_parent(property);
    if (top == nullptr) return nullptr;
    while (icalcomponent* parent = icalcomponent_get_parent(top)) top = parent;
    return icalcomponent_get_timezone(top, tzid);
}

// The time's fields as if they were UTC, by the C library, which counts any year (libical's
// count stops before 1902).
std::time_t asUtc(icaltimetype time) {
    std::tm fields{};
    fields.tm_year = time.year - 1900;
    fields.tm_mon = time.month - 1;
    fields.tm_mday = time.day;
    if (!time.is_date) fields.tm_hour = time.hour, fields.tm_min = time.minute, fields.tm_sec = time.second;
    return timegm(&fields);
}

}  // namespace

const icaltimezone* zoneOf(icalproperty* property, icaltimetype time) {
    if (time.is_date) return nullptr;
    if (time.zone != nullptr) return time.zone;
    icalparameter* tzidParameter = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
    const char* tzid = tzidParameter ? icalparameter_get_tzid(tzidParameter) : nullptr;
    if (tzid == nullptr) return nullptr;
    if (const icaltimezone* own = zoneOfText(property, tzid)) return own;
    return icaltimezone_get_builtin_timezone(tzid);
}

Moment momentOf(icaltimetype time, const icaltimezone* zone) {
    if (time.is_date || zone == nullptr) return {asUtc(time), true};
    if (time.year <= kLastCalendarYear) return {icaltime_as_timet_with_zone(time, zone), false};
    // libical expands a zone's changes up to the year it is asked about, and the budget holds
    // a text's zones only to kZoneLastYear: a later time, on no day of the calendar anyway,
    // takes the offset the zone has at the end of kLastCalendarYear.
    icaltimetype yearEnd = icaltime_null_time();
    yearEnd.year = kLastCalendarYear;
    yearEnd.month = 12;
    yearEnd.day = 31;
    yearEnd.hour = 23;
    yearEnd.minute = 59;
    yearEnd.second = 59;
    int daylight = 0;
    const int offset = icaltimezone_get_utc_offset(const_cast<icaltimezone*>(zone), &yearEnd, &daylight);
    return {asUtc(time) - offset, false};
}

Moment momentOf(icalproperty* property, icaltimetype time) { return momentOf(time, zoneOf(property, time)); }

namespace {

std::tm fieldsOf(const Moment& moment) {
    std::tm fields{};
    if (moment.floating) {
        gmtime_r(&moment.seconds, &fields);
    } else {
        localtime_r(&moment.seconds, &fields);
    }
    return fields;
}

// The end a component gives: DTEND, or DTSTART and DURATION, as libical works it out.
std::optional<Moment> endOf(icalcomponent* component, const EventSpan& span) {
    icalproperty* end = icalcomponent_get_first_property(component, ICAL_DTEND_PROPERTY);
    if (end != nullptr) return momentOf(end, icalproperty_get_dtend(end));
    if (icalcomponent_get_first_property(component, ICAL_DURATION_PROPERTY) == nullptr) return std::nullopt;
    return momentOf(icalcomponent_get_dtend(component), span.zone);
}

}  // namespace

CalendarDate dayOf(const Moment& moment) {
    const std::tm fields = fieldsOf(moment);
    return {fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday};
}

std::string clockOf(const Moment& moment) {
    const std::tm fields = fieldsOf(moment);
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", fields.tm_hour, fields.tm_min);
    return text;
}

std::optional<EventSpan> spanOf(icalcomponent* component) {
    icalproperty* startProperty = icalcomponent_get_first_property(component, ICAL_DTSTART_PROPERTY);
    const icaltimetype start = icalcomponent_get_dtstart(component);
    if (startProperty == nullptr || icaltime_is_null_time(start)) return std::nullopt;
    EventSpan span{start, zoneOf(startProperty, start), start.is_date == 1, std::nullopt};
    const Moment begins = momentOf(start, span.zone);
    const std::optional<Moment> ends = endOf(component, span);
    if (ends && ends->seconds > begins.seconds) {
        span.length = ends->seconds - begins.seconds;
    } else if (span.allDay) {
        span.length = 86400;
    }
    return span;
}

}  // namespace bm
