#include "exchange/ical/event_form.h"

#include <cinttypes>
#include <cstdio>
#include <optional>
#include <string_view>

#include "platform/text/stable_hash.h"
#include "exchange/ical/event_text.h"
#include "calendar/version.h"

namespace bm {

namespace {

const std::string kProductId = "-//Brindlemark//Brindlemark " + std::string(kProgramVersion) + "//EN";

icaltimetype allDay(const CalendarDate& date) {
    icaltimetype time = icaltime_null_date();
    time.year = date.year;
    time.month = date.month;
    time.day = date.day;
    return time;
}

std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// A property's value as libical reads it back: without the blanks around it, and none at
// all when nothing is left.
std::optional<std::string> asReadBack(std::string_view value) {
    const std::size_t first = value.find_first_not_of(" \t");
    if (first == std::string_view::npos) return std::nullopt;
    return std::string(value.substr(first, value.find_last_not_of(" \t") - first + 1));
}

// The DESCRIPTION of a message: the lines after the first, none for a one-line text. When
// those would not read back as the text (a first line in blanks or empty, a second line
// repeating the first, a text ending in its first line break), the whole text, which the
// reader knows by its first line being the SUMMARY.
std::optional<std::string> descriptionOf(const std::string& text) {
    const std::size_t lineBreak = text.find('\n');
    if (lineBreak == std::string::npos) return std::nullopt;
    const std::optional<std::string> rest = asReadBack(std::string_view(text).substr(lineBreak + 1));
    if (rest && eventText({asReadBack(firstLine(text)).value_or(""), "", rest}) == text) return rest;
    return text;
}

}  // namespace

std::string eventUid(const DayMessage& message, UidRule rule) {
    std::string day = isoDateText(message.date);
    std::erase(day, '-');
    if (rule == UidRule::DateOnly) return day + "@brindlemark";
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016" PRIx64, stableHash(message.text));
    return day + "-" + hash + "@brindlemark";
}

IcalComponentPtr messageEvent(const DayMessage& message, UidRule rule, std::time_t stamp) {
    IcalComponentPtr event(icalcomponent_new_vevent());
    icalcomponent_add_property(event.get(), icalproperty_new_uid(eventUid(message, rule).c_str()));
    icalcomponent_add_property(event.get(),
                               icalproperty_new_dtstamp(icaltime_from_timet_with_zone(
                                   stamp, 0, icaltimezone_get_utc_timezone())));
    icalcomponent_add_property(event.get(), icalproperty_new_dtstart(allDay(message.date)));
    icalcomponent_add_property(event.get(), icalproperty_new_dtend(allDay(nextDay(message.date))));
    icalcomponent_add_property(event.get(), icalproperty_new_summary(firstLine(message.text).c_str()));
    if (const std::optional<std::string> description = descriptionOf(message.text)) {
        icalcomponent_add_property(event.get(), icalproperty_new_description(description->c_str()));
    }
    return event;
}

// A text of two lines, so that the event has every property a message can give it.
EventWriter::EventWriter(UidRule rule, std::time_t stamp)
    : rule_(rule),
      event_(messageEvent({{2000, 1, 1}, "-\n-"}, rule, stamp)),
      uid_(icalcomponent_get_first_property(event_.get(), ICAL_UID_PROPERTY)),
      start_(icalcomponent_get_first_property(event_.get(), ICAL_DTSTART_PROPERTY)),
      end_(icalcomponent_get_first_property(event_.get(), ICAL_DTEND_PROPERTY)),
      summary_(icalcomponent_get_first_property(event_.get(), ICAL_SUMMARY_PROPERTY)),
      description_(icalcomponent_get_first_property(event_.get(), ICAL_DESCRIPTION_PROPERTY)) {}

EventWriter::~EventWriter() {
    if (!described_) icalproperty_free(description_);
}

std::string EventWriter::text(const DayMessage& message) {
    icalproperty_set_uid(uid_, eventUid(message, rule_).c_str());
    icalproperty_set_dtstart(start_, allDay(message.date));
    icalproperty_set_dtend(end_, allDay(nextDay(message.date)));
    icalproperty_set_summary(summary_, firstLine(message.text).c_str());
    const std::optional<std::string> description = descriptionOf(message.text);
    if (description) icalproperty_set_description(description_, description->c_str());
    if (description.has_value() != described_) {
        // Added again it comes last, where messageEvent puts it.
        if (description) icalcomponent_add_property(event_.get(), description_);
        else icalcomponent_remove_property(event_.get(), description_);
        described_ = description.has_value();
    }
    return icalText(event_.get());
}

// Each event is written and freed on its own, in the place libical writes a calendar's
// components (before its END line): one tree of thousands of events costs far more.
std::string calendarOpening() {
    IcalComponentPtr calendar(icalcomponent_new_vcalendar());
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid(kProductId.c_str()));
    std::string text = icalText(calendar.get());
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
