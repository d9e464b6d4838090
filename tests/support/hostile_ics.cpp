#include "support/hostile_ics.h"

namespace bm::test {

namespace {

constexpr const char* kCalendarOpening = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//x//x//EN\r\n";
constexpr const char* kSecondlyZone =
    "BEGIN:VTIMEZONE\r\nTZID:Hostile\r\nBEGIN:STANDARD\r\nDTSTART:19000101T000000\r\nRRULE:FREQ=SECONDLY\r\n"
    "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0000\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
constexpr const char* kEventInTheSecondlyZone =
    "BEGIN:VEVENT\r\nUID:hostile-zone\r\nDTSTAMP:20260101T000000Z\r\nDTSTART;TZID=Hostile:20270105T090000\r\n"
    "SUMMARY:Zone\r\nEND:VEVENT\r\n";

}  // namespace

std::string secondlyZoneIcs() {
    return std::string(kCalendarOpening) + kSecondlyZone + kEventInTheSecondlyZone + "END:VCALENDAR\r\n";
}

std::string lateSecondlyZoneIcs() {
    std::string text = secondlyZoneIcs();
    text.replace(text.find("19000101T000000"), 15, "21041231T230000");
    text.replace(text.find("20270105T090000"), 15, "25800105T090000");
    return text;
}

std::string secondlyZoneInsideAZoneIcs() {
    return std::string(kCalendarOpening) +
           "BEGIN:X-FOLDER\r\nBEGIN:VTIMEZONE\r\nTZID:Plain\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\n"
           "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\n" +
           kSecondlyZone + kEventInTheSecondlyZone + "END:VTIMEZONE\r\nEND:X-FOLDER\r\nEND:VCALENDAR\r\n";
}

std::string zoneNamedByAPathIcs(const std::string& file) {
    return std::string(kCalendarOpening) + "BEGIN:VEVENT\r\nUID:zone-path\r\nDTSTAMP:20260101T000000Z\r\n" +
           "DTSTART;TZID=../../../../../../../.." + file + ":20270105T090000\r\nSUMMARY:Zone\r\nEND:VEVENT\r\n" +
           "END:VCALENDAR\r\n";
}

namespace {

std::string everyDayOfTheYear() {
    std::string days = "1";
    for (int day = 2; day <= 366; ++day) {
        days += ',';
        days += std::to_string(day);
    }
    return days;
}

}  // namespace

std::string everyDayZonesIcs(int zones) {
    std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//x//x//EN\r\n";
    for (int zone = 1; zone <= zones; ++zone) {
        text += "BEGIN:VTIMEZONE\r\nTZID:Daily " + std::to_string(zone) +
                "\r\nBEGIN:STANDARD\r\nDTSTART:16010101T000000\r\nRRULE:FREQ=YEARLY;BYYEARDAY=" +
                everyDayOfTheYear() + "\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0000\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
    }
    return text + "BEGIN:VEVENT\r\nUID:daily-zones\r\nDTSTAMP:20260101T000000Z\r\n"
                  "DTSTART;TZID=Daily 1:20270105T090000\r\nSUMMARY:Zone\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

std::string everyDayRulesIcs(int events) {
    std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//x//x//EN\r\n";
    for (int event = 1; event <= events; ++event) {
        text += "BEGIN:VEVENT\r\nUID:daily-rule-" + std::to_string(event) +
                "\r\nDTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:16010101\r\nRRULE:FREQ=YEARLY;BYYEARDAY=" +
                everyDayOfTheYear() + "\r\nSUMMARY:Rule " + std::to_string(event) + "\r\nEND:VEVENT\r\n";
    }
    return text + "END:VCALENDAR\r\n";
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
    const char* const zoneSkipped = "changes more often than real zones do";
    return {{"secondlyZone", secondlyZoneIcs(), "", zoneSkipped},
            {"twentyZonesOfEveryDay", everyDayZonesIcs(20), "", zoneSkipped},
            {"nested50000Deep", nestedIcs(50000), "components nested more than 16 deep", ""},
            {"lowercaseNesting", [] {
                 std::string text = nestedIcs(40);
                 for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
                 return text;
             }(), "components nested more than 16 deep", ""},
            {"secondlyZoneInsideAComponentOfNoKnownName", [] {
                 // The zone and the event inside an unknown component: the calendar's name garbled.
                 std::string text = secondlyZoneIcs();
                 text.replace(0, std::string("BEGIN:VCALENDAR").size(), "BEGIN:VCALENDAX");
                 return text;
             }(), "time zones (VTIMEZONE) whose rules change more often than real zones' do", ""},
            {"secondlyZoneInsideAPlainZone", secondlyZoneInsideAZoneIcs(),
             "time zones (VTIMEZONE) whose rules change more often than real zones' do", ""},
            {"secondlyZoneFromItsLastHour", lateSecondlyZoneIcs(), "", "1 of its dates outside 1899 to 2099 skipped"},
            {"zoneNamedByAPathToADevice", zoneNamedByAPathIcs("/dev/zero"),
             "a time zone name (TZID) that leads out of the system's zone folder", ""},
            {"longLine8MB", longLineIcs(8u << 20), "", ""}};
}

}  // namespace bm::test
