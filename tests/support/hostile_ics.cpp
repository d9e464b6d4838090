#include "support/hostile_ics.h"

namespace bm::test {

std::string secondlyZoneIcs() {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//x//x//EN\r\nBEGIN:VTIMEZONE\r\nTZID:Hostile\r\n"
           "BEGIN:STANDARD\r\nDTSTART:19000101T000000\r\nRRULE:FREQ=SECONDLY\r\nTZOFFSETFROM:+0100\r\n"
           "TZOFFSETTO:+0000\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\nBEGIN:VEVENT\r\nUID:hostile-zone\r\n"
           "DTSTAMP:20260101T000000Z\r\nDTSTART;TZID=Hostile:20270105T090000\r\nSUMMARY:Zone\r\nEND:VEVENT\r\n"
           "END:VCALENDAR\r\n";
}

std::string nestedIcs(int depth) {
    std::string text = "BEGIN:VCALENDAR\r\n";
    for (int i = 0; i < depth; ++i) text += "BEGIN:X-NEST\r\n";
    for (int i = 0; i < depth; ++i) text += "END:X-NEST\r\n";
    return text + "END:VCALENDAR\r\n";
}

std::string longLineIcs(std::size_t length) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//x//x//EN\r\nBEGIN:VEVENT\r\nUID:long-line\r\n"
           "DTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:20270105\r\nSUMMARY:Long\r\nDESCRIPTION:" +
           std::string(length, 'a') + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

std::vector<HostileIcs> hostileIcsCases() {
    return {{"secondlyZone", secondlyZoneIcs(), "a time zone (VTIMEZONE) whose rule repeats more often than once a year"},
            {"nested50000Deep", nestedIcs(50000), "components nested more than 16 deep"},
            {"lowercaseNesting", [] {
                 std::string text = nestedIcs(40);
                 for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
                 return text;
             }(), "components nested more than 16 deep"},
            {"secondlyRuleOnDaysThatNeverCome",
             "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VEVENT\r\nUID:never\r\n"
             "DTSTART:20270105T000000\r\nRRULE:FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=30\r\nSUMMARY:never\r\n"
             "END:VEVENT\r\nEND:VCALENDAR\r\n",
             "a rule (RRULE) by the second or minute limited to certain days"},
            {"secondlyRuleOutsideAnyCalendar",
             "BEGIN:VEVENT\r\nUID:never\r\nDTSTART:20270105T000000\r\n"
             "RRULE:FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=30\r\nSUMMARY:never\r\nEND:VEVENT\r\n",
             "a rule (RRULE) by the second or minute limited to certain days"},
            {"secondlyZoneInsideAComponentOfNoKnownName", [] {
                 // The zone and the event inside an unknown component: the calendar's name garbled.
                 std::string text = secondlyZoneIcs();
                 text.replace(0, std::string("BEGIN:VCALENDAR").size(), "BEGIN:VCALENDAX");
                 return text;
             }(), "a time zone (VTIMEZONE) whose rule repeats more often than once a year"},
            {"longLine8MB", longLineIcs(8u << 20), ""}};
}

}  // namespace bm::test
