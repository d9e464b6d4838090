// import of hand-written .ics files: each case's events, the messages the file then holds
// (as `list` prints them), the exit status and what stderr says was lost.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>
#include <regex>
#include <string>

#include "commands/command_harness.h"
#include "store/message_files.h"
#include "commands/ical/import_events.h"
#include "exchange/ical/ics_components.h"
#include "support/hostile_ics.h"
#include "support/ics_lines.h"
#include "support/other_calendars.h"

namespace bm::test {
namespace {

// One VEVENT inside a VCALENDAR, from its own lines.
std::string oneEvent(std::initializer_list<std::string_view> lines) {
    // The calendar header and the opening of the event are written here and closed below, so a
    // caller gives only what stands between them. That may include a whole nested component, such
    // as the BEGIN:VALARM to END:VALARM lines of the alarm case. No UID is added, so an event has
    // one only if its case names it.
    std::string text = icsLines({"BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//Test//Test//EN", "BEGIN:VEVENT"});
    text += icsLines(lines);
    return text + icsLines({"END:VEVENT", "END:VCALENDAR"});
}

// New York's clock: -0500 from the first Sunday of November, -0400 from the second Sunday of
// March, so January dates are read at -0500. One case puts this zone into its file under another
// name by replacing the text "America/New_York" throughout, so the TZID line has to keep that
// exact spelling.
const std::string kNewYorkZone = icsLines({"BEGIN:VTIMEZONE", "TZID:America/New_York", "BEGIN:STANDARD",
                                      "DTSTART:19701101T020000", "RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU",
                                      "TZOFFSETFROM:-0400", "TZOFFSETTO:-0500", "TZNAME:EST", "END:STANDARD",
                                      "BEGIN:DAYLIGHT", "DTSTART:19700308T020000",
                                      "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU", "TZOFFSETFROM:-0500",
                                      "TZOFFSETTO:-0400", "TZNAME:EDT", "END:DAYLIGHT", "END:VTIMEZONE"});

// The cases fill this by position, so a field put in the middle shifts the values of every case
// below. The name becomes part of the GoogleTest name: it may hold only letters, digits and
// underscores, and must be unique within its instantiation.
struct ImportCase {
    std::string name;
    std::string icsText;
    std::vector<std::string> options;  // before the file's name
    // When this is empty no message file is written at all, so the import starts without one. That
    // is not the same as starting from a file that exists with no records in it.
    std::string fileBefore;            // the message file's bytes before the import
    // In these cases 0 means that everything was taken. 1 means that something was skipped, cut,
    // dropped or not kept, or that there were no events, even when other messages were written. A
    // file refused outright ends with 3, which the separate tests further down check.
    int status;
    std::string listed;  // `list` afterwards
    std::string errHas;  // a part of stderr; empty when stderr must be empty
};

// GoogleTest prints a parameter through this operator when a case fails, so the report gives the
// case's name instead of a dump of the struct's bytes.
std::ostream& operator<<(std::ostream& os, const ImportCase& c) { return os << c.name; }

// Local dates are Berlin's here, so a time with a zone may land on another day.
class ImportOfEvents : public ::testing::TestWithParam<ImportCase> {
private:
    // A member of the fixture, so it is set up before the test body starts and lasts until after
    // it ends: the import and the list that checks it run under the same zone. The expected days
    // rest on it: 23:30 UTC on 5 January 2027 is 00:30 on 6 January in Berlin.
    LocalZone zone_{"Europe/Berlin"};
};

// One body serves all the case lists below. It runs the import in a harness of its own, compares
// status and stderr, then asks the same harness for its whole list, so an event that lands on a
// wrong day, or a second time, fails the case as surely as one that is missing.
TEST_P(ImportOfEvents, BecomeTheMessagesOfTheirLocalStartDays) {
    const ImportCase& c = GetParam();
    CommandHarness harness;
    // Only the cases that join or replace a day's existing message give bytes here; the others
    // leave it to the import to make the message file.
    if (!c.fileBefore.empty()) harness.writeFile(c.fileBefore);
    harness.dir.write("in.ics", c.icsText);
    std::vector<std::string_view> arguments{"import"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    // The arguments are string views, so the path is kept in a named string that lives until the
    // run is over. A view of the temporary that file() may return would dangle before run reads
    // it.
    const std::string path = harness.dir.file("in.ics");
    // The file's name goes last, after the options of the case.
    arguments.push_back(path);

    const Outcome outcome = harness.run(arguments);

    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.out, "");
    // An empty text is found in every string, so a search alone would let unexpected messages
    // through. A case that expects silence therefore gets its own exact comparison, while the
    // others look only for the part they name and tolerate further lines.
    if (c.errHas.empty()) {
        EXPECT_EQ(outcome.err, "");
    } else {
        EXPECT_NE(outcome.err.find(c.errHas), std::string::npos) << outcome.err;
    }
    // The whole listing is compared, not a part of it, so days that should have been skipped or
    // left out by an EXDATE are covered too: if they appeared, the texts would differ.
    EXPECT_EQ(harness.run({"list"}).out, c.listed);
}

// Berlin is at +0100 in January. 20:00 in New York on the 5th is 01:00 UTC on the 6th, so 02:00 on
// the 6th; 07:00 in Tokyo on the 6th is 22:00 UTC on the 5th, so 23:00 on the 5th. An all-day
// DTEND is the day after the last: 30 December to 3 January covers four days, two of them past
// 2099. In cutAt400 the summary's 390 characters, a CR LF and 20 more make 412, so 12 are cut and
// 8 of the second line stay.
INSTANTIATE_TEST_SUITE_P(
    Ics, ImportOfEvents,
    ::testing::Values(
        ImportCase{"allDay", oneEvent({"DTSTART;VALUE=DATE:20270105", "SUMMARY:Dentist"}), {}, "", 0,
                   "2027-01-05  Dentist\n", ""},
        ImportCase{"foldedAndEscaped",
                   oneEvent({"DTSTART;VALUE=DATE:20270105", "SUMMARY:Lunch\\, then\\; a walk\\\\run wi", " th Ann",
                             "DESCRIPTION:Bring:\\ncoat\\, hat"}),
                   {}, "", 0, "2027-01-05  Lunch, then; a walk\\run with Ann\n            Bring:\n            coat, hat\n",
                   ""},
        ImportCase{"descriptionCarryingTheSummary",
                   oneEvent({"DTSTART;VALUE=DATE:20270105", "SUMMARY:Trip", "DESCRIPTION:Trip\\nPack the night before"}),
                   {}, "", 0, "2027-01-05  Trip\n            Pack the night before\n", ""},
        ImportCase{"timeWithTzid",
                   icsLines({"BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//Test//Test//EN"}) + kNewYorkZone +
                       icsLines({"BEGIN:VEVENT", "DTSTART;TZID=America/New_York:20270105T200000", "SUMMARY:Call NY",
                            "END:VEVENT", "END:VCALENDAR"}),
                   {}, "", 0, "2027-01-06  02:00 Call NY\n", ""},
        ImportCase{"timeWithTzidFromTheSystem",
                   oneEvent({"DTSTART;TZID=Asia/Tokyo:20270106T070000", "SUMMARY:Call Tokyo"}), {}, "", 0,
                   "2027-01-05  23:00 Call Tokyo\n", ""},
        ImportCase{"timeInUtc", oneEvent({"DTSTART:20270105T233000Z", "SUMMARY:Late"}), {}, "", 0,
                   "2027-01-06  00:30 Late\n", ""},
        ImportCase{"floatingTime", oneEvent({"DTSTART:20270105T233000", "SUMMARY:Floating"}), {}, "", 0,
                   "2027-01-05  23:30 Floating\n", ""},
        ImportCase{"ruleWithoutExpand",
                   oneEvent({"DTSTART;VALUE=DATE:20270104", "RRULE:FREQ=WEEKLY;COUNT=3", "SUMMARY:Choir"}), {}, "", 1,
                   "2027-01-04  Choir\n",
                   "event 1 on 2027-01-04 \"Choir\": its later days were not taken: 'import --expand' takes every "
                   "occurrence\n"},
        ImportCase{"ruleExpanded",
                   oneEvent({"DTSTART;VALUE=DATE:20270104", "RRULE:FREQ=WEEKLY;COUNT=3", "SUMMARY:Choir"}),
                   {"--expand"}, "", 0, "2027-01-04  Choir\n2027-01-11  Choir\n2027-01-18  Choir\n", ""},
        ImportCase{"ruleExpandedWithoutItsExdates",
                   oneEvent({"DTSTART;TZID=Europe/Berlin:20270104T190000", "RRULE:FREQ=WEEKLY;COUNT=4",
                             "EXDATE;TZID=Europe/Berlin:20270111T190000", "EXDATE:20270125T180000Z",
                             "SUMMARY:Choir"}),
                   {"--expand"}, "", 0, "2027-01-04  19:00 Choir\n2027-01-18  19:00 Choir\n", ""},
        ImportCase{"endlessRuleStopsAt2099",
                   oneEvent({"DTSTART;VALUE=DATE:20980301", "RRULE:FREQ=YEARLY", "SUMMARY:Spring"}), {"--expand"}, "",
                   0, "2098-03-01  Spring\n2099-03-01  Spring\n", ""},
        // A rule every day from 1899 on takes every step there is to 2099: within the budget.
        ImportCase{"dailySince1899WithinTheBudget",
                   oneEvent({"DTSTART;VALUE=DATE:18990101", "RRULE:FREQ=DAILY", "SUMMARY:Daily"}),
                   {"--expand", "--from", "2099-12-29", "--to", "2099-12-31"}, "", 0,
                   "2099-12-29  Daily\n2099-12-30  Daily\n2099-12-31  Daily\n", ""},
        ImportCase{"ruleReachingBefore1899",
                   oneEvent({"DTSTART;VALUE=DATE:18970601", "RRULE:FREQ=YEARLY;COUNT=4", "SUMMARY:Old"}),
                   {"--expand"}, "", 1, "1899-06-01  Old\n1900-06-01  Old\n",
                   "event 1 on 1897-06-01 \"Old\": 2 of its dates outside 1899 to 2099 skipped"},
        ImportCase{"daysReachingPast2099",
                   oneEvent({"DTSTART;VALUE=DATE:20991230", "DTEND;VALUE=DATE:21000103", "SUMMARY:Turn"}), {}, "", 1,
                   "2099-12-30  Turn\n2099-12-31  Turn\n",
                   "event 1 on 2099-12-30 \"Turn\": 2 of its dates outside 1899 to 2099 skipped"},
        ImportCase{"daysReachingBefore1899",
                   oneEvent({"DTSTART;VALUE=DATE:18981230", "DTEND;VALUE=DATE:18990103", "SUMMARY:Turn"}), {}, "", 1,
                   "1899-01-01  Turn\n1899-01-02  Turn\n",
                   "event 1 on 1898-12-30 \"Turn\": 2 of its dates outside 1899 to 2099 skipped"},
        ImportCase{"startOutOfRange", oneEvent({"DTSTART;VALUE=DATE:21000101", "SUMMARY:Future"}), {}, "", 1, "",
                   "event 1 on 2100-01-01 \"Future\": 1 of its dates outside 1899 to 2099 skipped"},
        ImportCase{"noStart",
                   icsLines({"BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//Test//Test//EN", "BEGIN:VEVENT",
                        "SUMMARY:Someday", "END:VEVENT", "BEGIN:VEVENT", "DTSTART;VALUE=DATE:20270105",
                        "SUMMARY:Dentist", "END:VEVENT", "END:VCALENDAR"}),
                   {}, "", 1, "2027-01-05  Dentist\n", "event 1 \"Someday\": skipped: it has no start (DTSTART)"},
        ImportCase{"scriptsBeyondCodePage437",
                   oneEvent({"DTSTART;VALUE=DATE:20270105", "SUMMARY:Γιορτή της Μαρίας", "DESCRIPTION:Привет и π"}),
                   {}, "", 1, "2027-01-05  Giorte tes Marias\n            Privet i \u03c0\n",
                   "event 1 on 2027-01-05 \"Γιορτή της Μαρίας\": written in Latin: \"Γιορτή της Μαρίας\" as "
                   "\"Giorte tes Marias\", \"Привет и\" as \"Privet i\"\n"},
        ImportCase{"beyondCodePage437",
                   oneEvent({"DTSTART;VALUE=DATE:20270105", "SUMMARY:Snow \u2603 day \u2014 Cr\u00e8me"}), {}, "", 1,
                   "2027-01-05  Snow day - Cr\u00e8me\n",
                   "event 1 on 2027-01-05 \"Snow \u2603 day \u2014 Cr\u00e8me\": 1 character without a form in code page 437 "
                   "dropped (\u2603)"},
        ImportCase{"severalEventsOnOneDay",
                   icsLines({"BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//Test//Test//EN", "BEGIN:VEVENT",
                        "DTSTART;VALUE=DATE:20270105", "SUMMARY:First", "END:VEVENT", "BEGIN:VEVENT",
                        "DTSTART:20270105T100000Z", "SUMMARY:Second", "END:VEVENT", "END:VCALENDAR"}),
                   {}, "", 0, "2027-01-05  First\n            11:00 Second\n", ""},
        ImportCase{"appendedToADaysMessage", oneEvent({"DTSTART;VALUE=DATE:20270105", "SUMMARY:Dentist"}), {},
                   recordBytes("January 5, 2027", "Stay in"), 0, "2027-01-05  Stay in\n            Dentist\n", ""},
        ImportCase{"replacingADaysMessage", oneEvent({"DTSTART;VALUE=DATE:20270105", "SUMMARY:Dentist"}),
                   {"--replace"}, recordBytes("January 5, 2027", "Stay in"), 0, "2027-01-05  Dentist\n", ""},
        ImportCase{"cutAt400", oneEvent({"DTSTART;VALUE=DATE:20270105", "SUMMARY:" + std::string(390, 'a'),
                                         "DESCRIPTION:bbbbbbbbbbbbbbbbbbbb"}),
                   {}, "", 1, "2027-01-05  " + std::string(390, 'a') + "\n            bbbbbbbb\n",
                   ": 12 characters beyond 400 cut"},
        ImportCase{"noEvents", icsLines({"BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//Test//Test//EN", "END:VCALENDAR"}),
                   {}, "", 1, "", "holds no events"}),
    [](const auto& info) { return info.param.name; });

// The text form of time, place, several days, repetitions and what is not kept.
const std::string kChoir = icsLines({"BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//Test//Test//EN", "BEGIN:VEVENT",
                                "UID:choir", "DTSTART;VALUE=DATE:20270104", "RRULE:FREQ=WEEKLY;COUNT=3",
                                "SUMMARY:Choir", "END:VEVENT", "BEGIN:VEVENT", "UID:choir",
                                "RECURRENCE-ID;VALUE=DATE:20270111", "DTSTART;VALUE=DATE:20270112",
                                "SUMMARY:Choir moved", "END:VEVENT", "END:VCALENDAR"});

// In eachDayCutAt400 each of two days loses 10 of 410 characters, and the report gives the sum,
// 20. An EXDATE is matched as a moment, not as a written date: 23:00 UTC on 3 January is midnight
// on the 4th in Berlin, so the 4th is the day missing from the listing. With a window from 13
// January the moved choir of the 12th is not taken, and the 11th it replaces does not come back
// either, which leaves the 18th alone.
INSTANTIATE_TEST_SUITE_P(
    Forms, ImportOfEvents,
    ::testing::Values(
        ImportCase{"timedWithEndAndPlace",
                   oneEvent({"DTSTART;TZID=Europe/Berlin:20270105T160000", "DTEND;TZID=Europe/Berlin:20270105T170000",
                             "SUMMARY:Zahnarzt", "LOCATION:Hamburg Hbf", "DESCRIPTION:Bring the card"}),
                   {}, "", 0, "2027-01-05  16:00-17:00 Zahnarzt @ Hamburg Hbf\n            Bring the card\n", ""},
        ImportCase{"timedWithDurationInUtc",
                   oneEvent({"DTSTART:20270105T090000Z", "DURATION:PT1H30M", "SUMMARY:Call"}), {}, "", 0,
                   "2027-01-05  10:00-11:30 Call\n", ""},
        ImportCase{"endAtItsStartIsNoEnd",
                   oneEvent({"DTSTART:20270105T090000", "DTEND:20270105T090000", "SUMMARY:Reminder"}), {}, "", 0,
                   "2027-01-05  09:00 Reminder\n", ""},
        ImportCase{"allDayPlace",
                   oneEvent({"DTSTART;VALUE=DATE:20270105", "SUMMARY:Fair", "LOCATION:Messe\\, Halle 3"}), {}, "", 0,
                   "2027-01-05  Fair @ Messe, Halle 3\n", ""},
        ImportCase{"allDayOverSeveralDays",
                   oneEvent({"DTSTART;VALUE=DATE:20270129", "DTEND;VALUE=DATE:20270202", "SUMMARY:Ski weekend"}), {},
                   "", 0,
                   "2027-01-29  Ski weekend\n2027-01-30  Ski weekend\n2027-01-31  Ski weekend\n2027-02-01  Ski "
                   "weekend\n",
                   ""},
        ImportCase{"timedAcrossMidnight",
                   oneEvent({"DTSTART;TZID=Europe/Berlin:20271231T220000", "DTEND;TZID=Europe/Berlin:20280101T020000",
                             "SUMMARY:Party"}),
                   {}, "", 0, "2027-12-31  22:00-02:00 Party\n2028-01-01  (continued) 22:00-02:00 Party\n", ""},
        ImportCase{"timedOverThreeDays",
                   oneEvent({"DTSTART:20270105T210000", "DTEND:20270107T090000", "SUMMARY:Conference",
                             "DESCRIPTION:Hall 2"}),
                   {}, "", 0,
                   "2027-01-05  21:00-09:00 Conference\n            Hall 2\n2027-01-06  (continued) 21:00-09:00 "
                   "Conference\n            Hall 2\n2027-01-07  (continued) 21:00-09:00 Conference\n            Hall 2\n",
                   ""},
        ImportCase{"timedEndingAtMidnight",
                   oneEvent({"DTSTART:20270105T220000", "DTEND:20270106T000000", "SUMMARY:Late show"}), {}, "", 0,
                   "2027-01-05  22:00-00:00 Late show\n", ""},
        ImportCase{"eachDayCutAt400",
                   oneEvent({"DTSTART;VALUE=DATE:20270105", "DTEND;VALUE=DATE:20270107",
                             "SUMMARY:" + std::string(410, 'a')}),
                   {}, "", 1,
                   "2027-01-05  " + std::string(400, 'a') + "\n2027-01-06  " + std::string(400, 'a') + "\n",
                   "event 1 on 2027-01-05 \"" + std::string(410, 'a') + "\": 20 characters beyond 400 cut"},
        ImportCase{"cancelled",
                   oneEvent({"DTSTART;VALUE=DATE:20270105", "STATUS:CANCELLED", "SUMMARY:Concert"}), {}, "", 1, "",
                   "event 1 on 2027-01-05 \"Concert\": skipped: cancelled (STATUS:CANCELLED)\n"},
        ImportCase{"overrideReplacesItsOccurrence", kChoir, {"--expand"}, "", 0,
                   "2027-01-04  Choir\n2027-01-12  Choir moved\n2027-01-18  Choir\n", ""},
        ImportCase{"overrideOnTheDayItReplaces",
                   icsLines({"BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//Test//Test//EN", "BEGIN:VEVENT", "UID:c",
                        "DTSTART:20270104T100000", "RRULE:FREQ=WEEKLY;COUNT=2", "SUMMARY:Choir", "END:VEVENT",
                        "BEGIN:VEVENT", "UID:c", "RECURRENCE-ID:20270111T100000", "DTSTART:20270111T120000",
                        "SUMMARY:Choir later", "END:VEVENT", "END:VCALENDAR"}),
                   {"--expand"}, "", 0, "2027-01-04  10:00 Choir\n2027-01-11  12:00 Choir later\n", ""},
        ImportCase{"overrideOfALaterDayNotExpanded", kChoir, {}, "", 1, "2027-01-04  Choir\n",
                   "event 2 on 2027-01-12 \"Choir moved\": skipped: a changed later occurrence of a repeating event; "
                   "'import --expand' takes it\n"},
        ImportCase{"overrideOutsideTheWindowNotTaken", kChoir, {"--expand", "--from", "2027-01-13", "--to", "2027-12-31"},
                   "", 0, "2027-01-18  Choir\n", ""},
        ImportCase{"expandedWithinAWindow",
                   oneEvent({"DTSTART;VALUE=DATE:19420315", "RRULE:FREQ=YEARLY", "SUMMARY:Birthday"}),
                   {"--expand", "--from", "2027-01-01", "--to", "2028-12-31"}, "", 0,
                   "2027-03-15  Birthday\n2028-03-15  Birthday\n", ""},
        ImportCase{"exdateInUtcOnItsLocalDay",
                   oneEvent({"DTSTART:20240101T230000Z", "RRULE:FREQ=DAILY;COUNT=6", "EXDATE:20240103T230000Z",
                             "SUMMARY:Night"}),
                   {"--expand"}, "", 0,
                   "2024-01-02  00:00 Night\n2024-01-03  00:00 Night\n2024-01-05  00:00 Night\n2024-01-06  00:00 "
                   "Night\n2024-01-07  00:00 Night\n",
                   ""},
        ImportCase{"exdateInAnotherZoneAcrossMidnight",
                   oneEvent({"DTSTART;TZID=America/New_York:20240101T200000", "RRULE:FREQ=DAILY;COUNT=3",
                             "EXDATE;TZID=America/New_York:20240102T200000", "SUMMARY:Call"}),
                   {"--expand"}, "", 0, "2024-01-02  02:00 Call\n2024-01-04  02:00 Call\n", ""},
        ImportCase{"alarmsAttendeesAttachmentsNamed",
                   oneEvent({"DTSTART;VALUE=DATE:20270105", "SUMMARY:Review", "ATTENDEE:mailto:ann@example.org",
                             "ATTENDEE:mailto:bob@example.org", "ATTACH:https://example.org/a.pdf", "BEGIN:VALARM",
                             "ACTION:DISPLAY", "TRIGGER:-PT15M", "DESCRIPTION:Soon", "END:VALARM"}),
                   {}, "", 1, "2027-01-05  Review\n",
                   "event 1 on 2027-01-05 \"Review\": not kept: 1 alarm (VALARM), 2 attendees (ATTENDEE), 1 "
                   "attachment (ATTACH)\n"},
        ImportCase{"linksCategoriesCommentsContactsResourcesNamed",
                   oneEvent({"DTSTART;VALUE=DATE:20270105", "SUMMARY:Fair", "URL:https://fair.example.org/",
                             "CATEGORIES:Work,Travel", "COMMENT:Bring cards", "COMMENT:Stand 12",
                             "CONTACT:Ann\\, +49 40 123", "RESOURCES:Projector"}),
                   {}, "", 1, "2027-01-05  Fair\n",
                   "event 1 on 2027-01-05 \"Fair\": not kept: 1 link (URL), 2 categories (CATEGORIES), 2 "
                   "comments (COMMENT), 1 contact (CONTACT), 1 resource (RESOURCES)\n"},
        ImportCase{"toDoNamed",
                   icsLines({"BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//Test//Test//EN", "BEGIN:VTODO",
                        "DUE;VALUE=DATE:20270107", "SUMMARY:Taxes", "END:VTODO", "END:VCALENDAR"}),
                   {}, "", 1, "", "event 1 on 2027-01-07 \"Taxes\": skipped: a to-do (VTODO)\n"},
        ImportCase{"htmlDescription",
                   oneEvent({"DTSTART;VALUE=DATE:20270105", "SUMMARY:Meetup",
                             "DESCRIPTION:<b>Join</b> us<br>Room 4 &amp\\; more<br><a href=\"https://x.org/m\">the "
                             "map</a><ul><li>one</li><li>two</li></ul>"}),
                   {}, "", 0, "2027-01-05  Meetup\n            Join us\n            Room 4 & more\n            the "
                   "map (https://x.org/m)\n            - one\n            - two\n", ""},
        ImportCase{"htmlParagraphsWithoutScript",
                   oneEvent({"DTSTART;VALUE=DATE:20270105", "SUMMARY:Notes",
                             "DESCRIPTION:<P>one   two</P><script>alert(1)</script><p>three&nbsp\\;&lt\\;4&gt\\;</p>"}),
                   {}, "", 0, "2027-01-05  Notes\n            one two\n            three <4>\n", ""},
        ImportCase{"entitiesWithoutTagsArePlain",
                   oneEvent({"DTSTART;VALUE=DATE:20270105", "SUMMARY:Show", "DESCRIPTION:Tom &amp\\; Jerry"}), {}, "",
                   0, "2027-01-05  Show\n            Tom &amp; Jerry\n", ""},
        ImportCase{"plainDescriptionWithAngles",
                   oneEvent({"DTSTART;VALUE=DATE:20270105", "SUMMARY:Sizes",
                             "DESCRIPTION:a < 5 &amp b > 3\\n<tbd> stays"}),
                   {}, "", 0, "2027-01-05  Sizes\n            a < 5 &amp b > 3\n            <tbd> stays\n", ""},
        ImportCase{"zoneOfTheFileUnderAWindowsName",
                   icsLines({"BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//Test//Test//EN"}) +
                       std::regex_replace(kNewYorkZone, std::regex("America/New_York"), "Eastern Standard Time") +
                       icsLines({"BEGIN:VEVENT", "DTSTART;TZID=Eastern Standard Time:20270105T090000",
                                 "DTEND;TZID=Eastern Standard Time:20270105T103000", "SUMMARY:Call NY", "END:VEVENT",
                                 "END:VCALENDAR"}),
                   {}, "", 0, "2027-01-05  15:00-16:30 Call NY\n", ""},
        ImportCase{"droppedCharactersLeaveNoBlankBehind",
                   oneEvent({"DTSTART;VALUE=DATE:20270105", "SUMMARY:\U0001F389 Party \U0001F389",
                             "DESCRIPTION:Cake \U0001F382 and \U0001F36A\\n\U0001F36A \U0001F36A end"}),
                   {}, "", 1, "2027-01-05  Party\n            Cake and\n            end\n",
                   "6 characters without a form in code page 437 dropped"}),
    [](const auto& info) { return info.param.name; });

// Files as other programs write them: a web calendar's (HTML description, attendees, a
// repeating event with an override, holidays over twelve days, a cancelled event) and a mail
// client's (VTIMEZONE, alarms, attendees, an attachment, a birthday since 1942, a to-do).
std::string easterHolidays() {
    // The days of one all-day event, in the order in which list prints them. Both web calendar
    // cases expect all twelve, even the one run with --to 2027-03-31, so the window does not trim
    // the April days of this event.
    std::string listed;
    for (const char* day : {"2027-03-29", "2027-03-30", "2027-03-31", "2027-04-01", "2027-04-02", "2027-04-03",
                            "2027-04-04", "2027-04-05", "2027-04-06", "2027-04-07", "2027-04-08", "2027-04-09"}) {
        // The date is followed by two blanks, as list prints the first line of a day's message.
        listed += std::string(day) + "  Osterferien\n";
    }
    return listed;
}

// The date and its two blanks take twelve columns, and list indents the further lines of a message
// by the same twelve. An empty line inside the description therefore shows as twelve blanks and a
// line end, not as a bare line end; an editor that strips blanks at line ends must not touch such
// texts.
const std::string kDentist =
    "2027-03-10  16:00-17:00 Zahnarzt @ Praxis Dr. Weber, Hauptstr. 5, Hamburg\n"
    "            Bring the forms and the card.\n            \n"
    "            Map: Hauptstr. 5 (https://maps.example.com/?q=Hauptstr.+5)\n"
    "            Parking & entrance at the back\n";
// A whole line of stderr with its line end. The cases join such lines into one text that is
// searched for as a piece, so they must follow each other in this order with nothing in between.
// In the expanded case this line stands directly before the one for event 5, which also shows that
// nothing was reported for events 3 and 4.
const std::string kWebNamed = "brindlemark: event 1 on 2027-03-10 \"Zahnarzt\": not kept: 1 attendee (ATTENDEE)\n";
// The number is the event's place in the file, and skipped events are counted too. An event put
// before this one in web_calendar.ics would change the number here and in the lines beside it.
const std::string kCancelled =
    "brindlemark: event 5 on 2027-03-20 \"Flohmarkt\": skipped: cancelled (STATUS:CANCELLED)\n";
// Only the end of the line: the part before it holds the event's number, day and summary, which
// differ between the web calendar and the mail client.
const std::string kNotExpanded = "its later days were not taken: 'import --expand' takes every occurrence\n";

// The same web calendar is read twice. Without --expand the series gives its first day alone and
// its override is reported as skipped; with it, the override at 20:00 on 12 March stands in the
// place of that Friday's 19:00. The listing goes by date and stderr by the order in the file: in
// the mail client's case the birthday of 1942 is listed first although it is event 2, and its
// lines in stderr come after those of event 1.
INSTANTIATE_TEST_SUITE_P(
    OtherCalendars, ImportOfEvents,
    ::testing::Values(
        ImportCase{"webCalendar", otherCalendar("web_calendar.ics"), {}, "", 1,
                   "2027-03-05  19:00-20:30 Chorprobe\n" + kDentist + easterHolidays(),
                   kWebNamed + "brindlemark: event 3 on 2027-03-05 \"Chorprobe\": " + kNotExpanded +
                       "brindlemark: event 4 on 2027-03-12 \"Chorprobe (later)\": skipped: a changed later "
                       "occurrence of a repeating event; 'import --expand' takes it\n" +
                       kCancelled},
        ImportCase{"webCalendarExpandedForMarch", otherCalendar("web_calendar.ics"),
                   {"--expand", "--from", "2027-03-01", "--to", "2027-03-31"}, "", 1,
                   "2027-03-05  19:00-20:30 Chorprobe\n" + kDentist +
                       "2027-03-12  20:00-21:30 Chorprobe (later)\n2027-03-19  19:00-20:30 Chorprobe\n"
                       "2027-03-26  19:00-20:30 Chorprobe\n" +
                       easterHolidays(),
                   kWebNamed + kCancelled},
        // Exchange names its zones as Windows does, a name no zone database knows: every time
        // of the event is read in the zone the file itself defines under that name.
        ImportCase{"exchangeInvitation", otherCalendar("exchange_invitation.ics"), {}, "", 1,
                   "2027-01-12  10:00-11:00 Quartalszahlen @ Besprechungsraum 2\n            Hallo zusammen,\n"
                   "            \n            bitte die Zahlen mitbringen.\n            \n            \n",
                   "not kept: 1 alarm (VALARM), 1 organizer (ORGANIZER), 1 attendee (ATTENDEE)\n"},
        ImportCase{"exchangeSeriesExpanded", otherCalendar("exchange_series.ics"), {"--expand"}, "", 1,
                   "2027-01-12  23:00-00:00 Sydney sync @ Microsoft Teams Meeting\n"
                   "2027-01-27  01:00-02:00 Sydney sync (moved) @ Microsoft Teams Meeting\n"
                   "2027-02-02  23:00-00:00 Sydney sync @ Microsoft Teams Meeting\n",
                   "brindlemark: event 2 on 2027-01-27 \"Sydney sync (moved)\": not kept"},
        ImportCase{"mailClient", otherCalendar("mail_client.ics"), {}, "", 1,
                   "1942-03-16  Geburtstag Oma\n2027-03-15  09:30-11:00 Projekt-Review @ Raum 4.12\n"
                   "            Agenda:\n            1. Zahlen\n            2. Plan f\u00fcr Q2\n",
                   "brindlemark: event 1 on 2027-03-15 \"Projekt-Review\": 1 character without a form in code page "
                   "437 dropped (\U0001F44D)\n"
                   "brindlemark: event 1 on 2027-03-15 \"Projekt-Review\": not kept: 1 alarm (VALARM), 1 organizer "
                   "(ORGANIZER), 2 attendees (ATTENDEE), 1 attachment (ATTACH)\n"
                   "brindlemark: event 2 on 1942-03-16 \"Geburtstag Oma\": not kept: 1 alarm (VALARM)\n"
                   "brindlemark: event 2 on 1942-03-16 \"Geburtstag Oma\": " + kNotExpanded +
                       "brindlemark: event 3 on 2027-03-31 \"Steuererkl\u00e4rung\": skipped: a to-do (VTODO)\n"}),
    [](const auto& info) { return info.param.name; });

// A file that is missing, or above the stated size (which is not read at all): a file
// error naming it, and no message file made.
TEST(ImportFile, AFileMissingOrTooLargeIsAFileErrorNamingIt) {
    // Each entry holds the file's bytes, none for a file that is never written, and the part of
    // the error that comes before its name. A missing file is reported as "Error: File not found:
    // " and the path, one too large as "brindlemark: ", the path and then the reason.
    const std::pair<std::optional<std::string>, std::string> files[] = {
        {std::nullopt, "Error: File not found: "},
        {longLineIcs(kMaxImportFileBytes), "brindlemark: "}};
    for (const auto& [bytes, before] : files) {
        // A new harness for each entry, so that the check for CAL.MSG at the end of the loop
        // cannot be answered by a file left from the entry before.
        CommandHarness harness;
        if (bytes) harness.dir.write("in.ics", *bytes);
        const Outcome outcome = harness.run({"import", harness.dir.file("in.ics")});
        EXPECT_EQ(outcome.status, 3);
        // The path stands in the middle of the message, so the expected text is put together
        // around it. Comparing the whole of stderr also shows that nothing else is said, such as
        // an error about the message file.
        EXPECT_EQ(outcome.err, before + harness.dir.file("in.ics") +
                                   (bytes ? ": larger than 64 MiB; nothing imported\n" : "\n"));
        // The refusal has to come before the message file is opened for writing: a failed import
        // must not leave an empty calendar behind where there was none.
        EXPECT_FALSE(harness.dir.exists("CAL.MSG"));
    }
}

// "-" reads standard input, as add does; a folder is named in the error, not the message file.
TEST(ImportFile, StandardInputAndAFolder) {
    // One harness serves all the steps, and their order matters: the first import writes a
    // message, and the later ones, which bring nothing, are then checked against a file that has
    // something to lose.
    CommandHarness harness;
    const Outcome piped = harness.run({"import", "-"}, oneEvent({"DTSTART;VALUE=DATE:20270105", "SUMMARY:Piped"}));
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(harness.run({"list"}).out, "2027-01-05  Piped\n");
    // Empty input is not an access error. It ends with 1, like a calendar without events, and the
    // message says "standard input" where a path would otherwise stand.
    const Outcome empty = harness.run({"import", "-"}, "");
    EXPECT_EQ(empty.status, 1);
    EXPECT_EQ(empty.err, "brindlemark: standard input holds no events\n");
    // The size limit holds for standard input as well, and the message is the one a file gets,
    // with "standard input" in the place of the path.
    const Outcome large = harness.run({"import", "-"}, longLineIcs(kMaxImportFileBytes));
    EXPECT_EQ(large.status, 3);
    EXPECT_EQ(large.err, "brindlemark: standard input: larger than 64 MiB; nothing imported\n");
    // The message of the first import is still the only one, so neither the empty input nor the
    // refused one changed the file.
    EXPECT_EQ(harness.run({"list"}).out, "2027-01-05  Piped\n");
    // A folder exists and has a name but cannot be read as a file. The error has to carry the
    // folder's path, because the same wording is used for failures on other files.
    ASSERT_EQ(::mkdir(harness.dir.file("folder").c_str(), 0755), 0);
    const Outcome folder = harness.run({"import", harness.dir.file("folder")});
    EXPECT_EQ(folder.status, 3);
    EXPECT_EQ(folder.err, "Error: Path/File access error: " + harness.dir.file("folder") + "\n");
}

// The same through the calendar's binary, which hands import to its helper with standard input.
TEST(ImportFile, StandardInputThroughTheCalendarsBinary) {
    // The variable may be unset, and building a std::string from a null pointer is undefined, so
    // the test stops here before the command is put together.
    const char* binary = std::getenv("BRINDLEMARK_BINARY");
    ASSERT_NE(binary, nullptr) << "run by ctest, which names the binary";
    CommandHarness harness;
    harness.dir.write("in.ics", oneEvent({"DTSTART;VALUE=DATE:20270105", "SUMMARY:Piped"}));
    // The shell that std::system starts does the redirection, so the binary gets the calendar as
    // its own standard input and has to pass that on to the helper. The option -f points it at the
    // harness's message file, which is how the list below can see the result.
    const std::string command = std::string(binary) + " -f " + harness.messageFile + " import - < " +
                                harness.dir.file("in.ics");
    // Zero comes back only when the shell ran and the command itself ended with status 0, so a
    // helper that fails or cannot be started stops the test here.
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(harness.run({"list"}).out, "2027-01-05  Piped\n");
}

// Room for one new day, the import brings two and a day already in the file: nothing is
// written, not even the days that would have fitted.
TEST(ImportFile, WithoutRoomForEveryNewDayItWritesNone) {
    // The numbers: one live record and 32,765 deleted ones make 32,766, one short of the 32,767 a
    // file can hold. The event of 1 March joins the message already there and needs no record, but
    // those of 2 and 3 March need one each, which is one too many.
    CommandHarness harness;
    std::string full = recordBytes("March 1, 2027", "one");
    // The file is filled with deleted records, and the import still ends in an overflow. New days
    // are thus counted as records added at the end, and deleted ones do not count as room for
    // them.
    for (int r = 2; r < 32767; ++r) full += deletedRecordBytes();
    harness.writeFile(full);
    harness.dir.write("in.ics", icsLines({"BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//Test//Test//EN",
                                     "BEGIN:VEVENT", "UID:a", "DTSTART;VALUE=DATE:20270301", "SUMMARY:more", "END:VEVENT",
                                     "BEGIN:VEVENT", "UID:b", "DTSTART;VALUE=DATE:20270302", "SUMMARY:two", "END:VEVENT",
                                     "BEGIN:VEVENT", "UID:c", "DTSTART;VALUE=DATE:20270303", "SUMMARY:three", "END:VEVENT",
                                     "END:VCALENDAR"}));
    const Outcome outcome = harness.run({"import", harness.dir.file("in.ics")});
    EXPECT_EQ(outcome.status, 3);
    EXPECT_EQ(outcome.err, "Error: Overflow: " + harness.messageFile + "\n");
    // The bytes are compared, not the listing, so this also catches the text of 1 March being
    // joined to its message before the lack of room was noticed.
    EXPECT_EQ(harness.fileBytes(), full);
}

// Texts that once hung the import, crashed it or took the square of their size: each ends
// at once, refused with its reason and status 3 and the message file untouched, or read.
class HostileImport : public ::testing::TestWithParam<HostileIcs> {};

// A case tells its expected end by which of its texts is filled: a refusal means the whole file is
// turned away, a skipped reason means only its event is, and with neither the event is read and
// cut to size. The same end is expected with and without --expand, so a case whose result depends
// on that option does not belong in this list.
TEST_P(HostileImport, EndsAtOnceRefusedOrRead) {
    const HostileIcs& c = GetParam();
    for (const bool expand : {false, true}) {
        SCOPED_TRACE(expand ? "with --expand" : "without --expand");
        // Made anew for each of the two runs: where the event is read the file changes, and the
        // second run would otherwise start from what the first one wrote.
        CommandHarness harness;
        const std::string messages = recordBytes("March 1, 2027", "kept");
        harness.writeFile(messages);
        harness.dir.write("in.ics", c.text);
        // Kept in a named string because the argument list below holds only a view of it, and
        // because the expected refusal quotes it.
        const std::string file = harness.dir.file("in.ics");
        const Outcome outcome = harness.run(expand ? std::vector<std::string_view>{"import", "--expand", file}
                                                   : std::vector<std::string_view>{"import", file});
        if (*c.refusal != '\0') {
            EXPECT_EQ(outcome.status, 3);
            // Exact, so a refused file gives this one line and no reports on single events before
            // it. "Nothing imported" is then held to its word by the comparison of the bytes.
            EXPECT_EQ(outcome.err, "brindlemark: " + file + ": " + c.refusal + "; nothing imported\n");
            EXPECT_EQ(harness.fileBytes(), messages);
        } else if (*c.skipped != '\0') {
            // Here the reason may stand anywhere in stderr, since the event's number and summary
            // come before it. The file still has to be unchanged, so the skipped event was the
            // only one that could have given a message.
            EXPECT_EQ(outcome.status, 1) << outcome.err;
            EXPECT_NE(outcome.err.find(c.skipped), std::string::npos) << outcome.err;
            EXPECT_EQ(harness.fileBytes(), messages);
        } else {
            EXPECT_EQ(outcome.status, 1) << outcome.err;
            EXPECT_NE(outcome.err.find("beyond 400 cut"), std::string::npos) << outcome.err;
            // The summary "Long" takes 4 characters and the CR LF 2, so 394 of the description fit
            // into the 400 of a message. The new day is a record of its own after the one already
            // there, which stays as it was.
            EXPECT_EQ(harness.fileBytes(), messages + recordBytes("January 5, 2027", "Long\r\n" + std::string(394, 'a')));
        }
    }
}

// The cases come from the support header, and their names become test names. A case added there
// with neither a refusal nor a skipped reason has to give exactly the message "Long" on 5 January
// 2027 that the last branch above expects.
INSTANTIATE_TEST_SUITE_P(ImportFile, HostileImport, ::testing::ValuesIn(hostileIcsCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Rules whose expansion once took libical seconds or for ever, each in a file with a good
// event after it: expanded, the event goes past the file's budget of work and is skipped
// and named, and the rest of the file is read.
TEST(ImportFile, AnExpansionPastTheBudgetSkipsTheEventAndReadsTheRest) {
    // Comes after the costly events in each file, so finding it in the listing proves that the
    // import read on after skipping them. It has no rule of its own and so needs nothing from the
    // budget they used up.
    const std::string kept = icsLines({"BEGIN:VEVENT", "UID:kept", "DTSTART;VALUE=DATE:20270301", "SUMMARY:Kept",
                                       "END:VEVENT"});
    // Puts one event's lines into a calendar with the good event behind it. The case outside any
    // calendar cannot use this and joins its two bare events by hand.
    const auto calendar = [&](std::initializer_list<std::string_view> event) {
        return icsLines({"BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//Test//Test//EN", "BEGIN:VEVENT"}) +
               icsLines(event) + icsLines({"END:VEVENT"}) + kept + icsLines({"END:VCALENDAR"});
    };
    // The end of the line that follows an event's number, day and summary. The limit is taken from
    // the constant, so a changed budget does not break the comparison.
    const std::string skipped = ": skipped: expanding its rule (RRULE) takes more steps than the " +
                                std::to_string(kExpansionBudget) + " one file may take\n";
    // The first three rules ask for 30 February, a day that never comes, so expanding them finds
    // no occurrence at which to stop and only the budget ends the search. The last case spends the
    // budget in another way: on rules that do give a date at each step, forty of them in one file.
    const struct {
        const char* what;
        std::string text;
        std::string named;  // the lines of stderr that name what was skipped
    } cases[] = {
        {"by the second on days that never come",
         calendar({"UID:never", "DTSTART:20270105T000000", "RRULE:FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=30",
                   "SUMMARY:never"}),
         "brindlemark: event 1 on 2027-01-05 \"never\"" + skipped},
        {"by the hour on days that never come",
         calendar({"UID:never", "DTSTART:20270105T000000", "RRULE:FREQ=HOURLY;BYMONTH=2;BYMONTHDAY=30",
                   "SUMMARY:never"}),
         "brindlemark: event 1 on 2027-01-05 \"never\"" + skipped},
        {"outside any calendar",
         icsLines({"BEGIN:VEVENT", "UID:never", "DTSTART:20270105T000000", "RRULE:FREQ=MINUTELY;BYMONTH=2;BYMONTHDAY=30",
                   "SUMMARY:never", "END:VEVENT"}) + kept,
         "brindlemark: event 1 on 2027-01-05 \"never\"" + skipped},
        {"forty rules of every day since 1601", [&] {
             // The good event goes in before the last END:VCALENDAR, which makes it the 41st
             // event, behind all the rules.
             std::string text = everyDayRulesIcs(40);
             return text.insert(text.rfind("END:VCALENDAR"), kept);
         }(),
         [&] {
             // The first rule is expanded until it is stopped after 73,415 days. Counted from 1
             // January 1601 these end on 2 January 1802, long before 1899, so all of them are
             // reported as outside the range and none becomes a message. What is left of the
             // budget is then too little for the others, and each of the 39 is skipped whole.
             std::string named;
             for (int event = 1; event <= 40; ++event) {
                 const std::string which = "brindlemark: event " + std::to_string(event) + " on 1601-01-01 \"Rule " +
                                           std::to_string(event) + "\"";
                 // The first event has two lines, the dates outside the range and then the
                 // occurrences never reached; each later one has the single line about the budget.
                 named += event == 1 ? which + ": 73415 of its dates outside 1899 to 2099 skipped\n" + which +
                                           ": its occurrences after the first 73415 skipped\n"
                                     : which + skipped;
             }
             return named;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CommandHarness harness;
        harness.dir.write("in.ics", c.text);
        const Outcome outcome = harness.run({"import", "--expand", harness.dir.file("in.ics")});
        EXPECT_EQ(outcome.status, 1);
        // The whole of stderr is compared, so the good event must not be mentioned, and each
        // skipped one is named just as often as the case says.
        EXPECT_EQ(outcome.err, c.named);
        // Only the good event is listed: an event that goes past the budget leaves no part of its
        // days behind.
        EXPECT_EQ(harness.run({"list"}).out, "2027-03-01  Kept\n");
    }
}

// A zone whose changes go past its share of the budget of zones is left out: the event in
// it is skipped and named, and the events in the file's other zones, read first, are read.
TEST(ImportFile, AZoneOfTooManyChangesSkipsItsEventsAndReadsTheRest) {
    // This test has no fixture to set the zone. The expected 10:00 to 11:00 holds because the good
    // event's times are read in a zone that agrees with Berlin's on 1 March, so they come out as
    // written.
    const LocalZone zone("Europe/Berlin");
    std::string text = everyDayZonesIcs(20);
    // A zone definition as a real program writes it is borrowed from the invitation, so the good
    // event has a zone of the file's own to be read in.
    const std::string invitation = otherCalendar("exchange_invitation.ics");
    const std::size_t zoneStart = invitation.find("BEGIN:VTIMEZONE");
    // The end is taken behind the closing line and its CR LF, so the piece can be put between two
    // other lines without joining or splitting either.
    const std::size_t zoneEnd = invitation.find("END:VTIMEZONE\r\n") + std::string("END:VTIMEZONE\r\n").size();
    // The borrowed zone goes in before the first of the many daily ones, so it is read while the
    // budget for zones is still unspent. Behind them it would depend on what they had left over.
    text.insert(text.find("BEGIN:VTIMEZONE"), invitation.substr(zoneStart, zoneEnd - zoneStart));
    // The place is searched for anew because the zone just inserted has moved everything after it.
    // The event lands behind the one already in the text, so that one is still event 1 in the
    // report.
    text.insert(text.rfind("END:VCALENDAR"),
                icsLines({"BEGIN:VEVENT", "UID:kept", "DTSTART;TZID=W. Europe Standard Time:20270301T100000",
                          "DTEND;TZID=W. Europe Standard Time:20270301T110000", "SUMMARY:Kept", "END:VEVENT"}));
    CommandHarness harness;
    harness.dir.write("in.ics", text);
    const Outcome outcome = harness.run({"import", harness.dir.file("in.ics")});
    EXPECT_EQ(outcome.status, 1);
    // One line for the one event whose zone was left out. The other daily zones are used by no
    // reported event and are not mentioned by themselves.
    EXPECT_EQ(outcome.err, "brindlemark: event 1 on 2027-01-05 \"Zone\": skipped: its time zone (Daily 1) changes more "
                           "often than real zones do\n");
    EXPECT_EQ(harness.run({"list"}).out, "2027-03-01  10:00-11:00 Kept\n");
}

// An event of a DURATION of two thousand years lands on its first year of days, and says so,
// as the sync shows another program's event.
TEST(ImportFile, AnEventOverMoreThanAYearTakesItsFirstYearOnly) {
    CommandHarness harness;
    // 99,999 weeks of seven days are the 699,993 days the report names. The end lies far past
    // 2099, yet the report says nothing of dates outside the range: the event is cut to its first
    // 366 days before the rest could be counted as skipped.
    harness.dir.write("in.ics", oneEvent({"DTSTART;VALUE=DATE:20270105", "DURATION:P99999W", "SUMMARY:Forever"}));
    const Outcome outcome = harness.run({"import", harness.dir.file("in.ics")});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "brindlemark: event 1 on 2027-01-05 \"Forever\": it covers 699993 days; taken on its first 366\n");
    std::string listed;
    CalendarDate day{2027, 1, 5};
    // The listing is built from the constant while the message above spells out 366, so a change
    // of the limit has to be made in both. 366 days from 5 January 2027 reach to 5 January 2028,
    // because 2027 has 365.
    for (int taken = 0; taken < kMaxEventDays; ++taken, day = nextDay(day)) listed += isoDateText(day) + "  Forever\n";
    EXPECT_EQ(harness.run({"list"}).out, listed);
}

// A property's lines beyond 256 KiB are not read (the message keeps 400 characters), so one
// long DESCRIPTION costs no more memory than its line; what was left out is named.
TEST(ImportFile, APropertyBeyond256KiBIsCutAndNamed) {
    CommandHarness harness;
    // 300 times 1,024 is 307,200 characters on a single line, well above the 262,144 bytes that
    // are read of one property.
    const std::string description(300u << 10, 'a');
    harness.dir.write("in.ics", oneEvent({"DTSTART:20270105T090000", "SUMMARY:Long", "DESCRIPTION:" + description}));
    const Outcome outcome = harness.run({"import", harness.dir.file("in.ics")});
    EXPECT_EQ(outcome.status, 1);
    // The limit counts the whole line from the property's name on. "DESCRIPTION:" takes 12 bytes
    // of it, so 262,132 characters of the text itself are read.
    const std::size_t read = kMaxPropertyBytes - std::string("DESCRIPTION:").size();
    // Two losses are told one after the other. The bytes not read include the line's own CR LF:
    // 307,200 + 2 - 262,132 = 45,070. Of what was read, 388 characters fit into the message, since
    // "09:00 Long" and a CR LF take 12 of its 400; the other 261,744 are counted as cut.
    EXPECT_EQ(outcome.err,
              "brindlemark: event 1 on 2027-01-05 \"Long\": its DESCRIPTION beyond its first 262144 bytes not read (" +
                  std::to_string(description.size() + 2 - read) + " bytes more)\n"
                  "brindlemark: event 1 on 2027-01-05 \"Long\": " + std::to_string(read - 388) +
                  " characters beyond 400 cut\n");
    // The message holds the 388 characters that fit, so the cut at the property's limit changes
    // nothing in what is kept, only in what is reported.
    EXPECT_EQ(harness.run({"list"}).out, "2027-01-05  09:00 Long\n            " + std::string(388, 'a') + "\n");
}

// What the report quotes of the file goes out with its control characters written out: a
// summary cannot clear the screen or retitle the terminal.
TEST(ImportFile, TheReportShowsControlCharactersOfTheSummary) {
    CommandHarness harness;
    // The summary holds the terminal sequences for setting the title and for clearing the screen.
    // The 400 letters behind them make the text longer than a message can keep, so the import has
    // a loss to report and quotes the summary in doing so.
    harness.dir.write("in.ics", oneEvent({"DTSTART;VALUE=DATE:20270105", "SUMMARY:\x1b]0;owned\x07\x1b[2J" +
                                                                              std::string(400, 'x')}));
    const Outcome outcome = harness.run({"import", harness.dir.file("in.ics")});
    EXPECT_EQ(outcome.status, 1);
    // No raw escape character may be left anywhere in stderr, not only in the quoted part.
    EXPECT_EQ(outcome.err.find('\x1b'), std::string::npos) << outcome.err;
    // Each control character is written as a backslash, an x and two hexadecimal digits, while the
    // printable characters between them stay as they are. A reader of the report can still see
    // what the summary held, which dropping the characters would hide.
    EXPECT_NE(outcome.err.find("\"\\x1b]0;owned\\x07\\x1b[2J"), std::string::npos) << outcome.err;
}

}  // namespace
}  // namespace bm::test
