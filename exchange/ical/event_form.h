#pragma once
// What one day's message looks like in iCalendar: one all-day VEVENT, and a VCALENDAR
// holding such events. Texts here are UTF-8 with LF line breaks.

#include <ctime>
#include <span>
#include <string>
#include <string_view>

#include "calendar/calendar_date.h"
#include "exchange/ical/ical_handle.h"

namespace bm {

struct DayMessage {
    CalendarDate date;
    std::string text;
};

// How an event's UID is made. From the date and the text, an exported message keeps its
// UID across runs for as long as it is unchanged; from the date alone, one day's event
// keeps its UID whatever its text becomes.
enum class UidRule { DateAndText, DateOnly };

std::string eventUid(const DayMessage& message, UidRule rule);

// DTSTART;VALUE=DATE the day, DTEND the next day, SUMMARY the first line, DESCRIPTION the
// lines after it (none for a one-line text; the whole text where the lines after the first
// would not read back as the text), UID by the rule, DTSTAMP the given moment.
IcalComponentPtr messageEvent(const DayMessage& message, UidRule rule, std::time_t stamp);

// The events of many messages one after another, through one VEVENT whose properties take
// each message's values in turn: the text of icalText(messageEvent(...)) without building
// and freeing a component and its properties for every event.
class EventWriter {
public:
    EventWriter(UidRule rule, std::time_t stamp);
    ~EventWriter();
    EventWriter(const EventWriter&) = delete;
    EventWriter& operator=(const EventWriter&) = delete;

    // The message's event as RFC 5545 text.
    std::string text(const DayMessage& message);

private:
    UidRule rule_;
    IcalComponentPtr event_;
    icalproperty* uid_;
    icalproperty* start_;
    icalproperty* end_;
    icalproperty* summary_;
    icalproperty* description_;  // in the event only while the text has one
    bool described_ = true;
};

// One VCALENDAR (VERSION 2.0, PRODID naming the program) with one event per message.
std::string calendarText(std::span<const DayMessage> messages, UidRule rule, std::time_t stamp);
// The same in pieces, for a calendar written as it is made: its lines before the first
// event, each event's text (icalText of messageEvent), then the closing line.
std::string calendarOpening();
inline constexpr std::string_view kCalendarClosing = "END:VCALENDAR\r\n";

}  // namespace bm
