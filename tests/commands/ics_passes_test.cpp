// The .ics text read in passes: lines of a file in blocks, the text cut into its top-level
// components, and events that need another component of the text (a zone defined later, a
// zone of the same name in another calendar, an override before its master).
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "commands/ical/ics_file_lines.h"
#include "exchange/ical/ics_components.h"
#include "exchange/ical/ics_events.h"
#include "support/ics_lines.h"
#include "support/temp_directory.h"

namespace bm::test {
namespace {

struct SplitCase {
    const char* name;
    std::string text;
    std::vector<std::string> components;  // each as "NAME@calendar"
    int deepest;
    std::string firstText;  // the first component's text
};

std::ostream& operator<<(std::ostream& os, const SplitCase& c) { return os << c.name; }

class IcsComponentSplit : public testing::TestWithParam<SplitCase> {};

TEST_P(IcsComponentSplit, HandsEachTopLevelComponentWithItsCalendar) {
    TextLines lines(GetParam().text);
    std::vector<std::string> found;
    std::string firstText;
    const int deepest = splitComponents(lines, [&](ComponentText&& component) {
        if (found.empty()) firstText = component.text;
        found.push_back(component.name + "@" + std::to_string(component.calendar));
    });
    EXPECT_EQ(found, GetParam().components);
    EXPECT_EQ(deepest, GetParam().deepest);
    EXPECT_EQ(firstText, GetParam().firstText);
}

const std::string kAlarmed = icsLines({"BEGIN:VEVENT", "UID:a", "BEGIN:VALARM", "ACTION:DISPLAY", "END:VALARM", "END:VEVENT"});

INSTANTIATE_TEST_SUITE_P(
    Texts, IcsComponentSplit,
    testing::Values(
        SplitCase{"zoneEventAndToDoOfOneCalendar",
                  icsLines({"BEGIN:VCALENDAR", "VERSION:2.0", "BEGIN:VTIMEZONE", "TZID:X", "END:VTIMEZONE", "BEGIN:VEVENT",
                        "UID:a", "END:VEVENT", "BEGIN:VTODO", "END:VTODO", "END:VCALENDAR"}),
                  {"VTIMEZONE@1", "VEVENT@1", "VTODO@1"}, 2, icsLines({"BEGIN:VTIMEZONE", "TZID:X", "END:VTIMEZONE"})},
        SplitCase{"anAlarmStaysInsideItsEvent", icsLines({"BEGIN:VCALENDAR"}) + kAlarmed + icsLines({"END:VCALENDAR"}),
                  {"VEVENT@1"}, 3, kAlarmed},
        SplitCase{"twoCalendarsNumberedInTurn",
                  icsLines({"BEGIN:VCALENDAR", "BEGIN:VEVENT", "END:VEVENT", "END:VCALENDAR", "BEGIN:VCALENDAR",
                        "BEGIN:VEVENT", "END:VEVENT", "BEGIN:VEVENT", "END:VEVENT", "END:VCALENDAR"}),
                  {"VEVENT@1", "VEVENT@2", "VEVENT@2"}, 2, icsLines({"BEGIN:VEVENT", "END:VEVENT"})},
        SplitCase{"anEventOutsideAnyCalendarAndLowerCase", "begin:vevent\nuid:a\nend:vevent\n", {"VEVENT@0"}, 1,
                  "begin:vevent\nuid:a\nend:vevent\n"},
        SplitCase{"anEndTooManyCountsBelowNoneButSplitsFromNone",
                  icsLines({"END:VEVENT", "BEGIN:VCALENDAR", "BEGIN:VEVENT", "END:VEVENT", "END:VCALENDAR"}),
                  {"VEVENT@1"}, 1, icsLines({"BEGIN:VEVENT", "END:VEVENT"})},
        SplitCase{"aComponentLeftOpenGoesAsFarAsTheText",
                  "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:cut", {"VEVENT@1"}, 2, "BEGIN:VEVENT\r\nSUMMARY:cut"}),
    [](const auto& info) { return std::string(info.param.name); });

struct LinesCase {
    const char* name;
    std::string text;
};

std::ostream& operator<<(std::ostream& os, const LinesCase& c) { return os << c.name; }

std::vector<std::string> linesOf(IcsLines& lines) {
    std::vector<std::string> found;
    while (const auto line = lines.next()) found.emplace_back(*line);
    return found;
}

class IcsFileLinesRead : public testing::TestWithParam<LinesCase> {};

// Lines across the 64 KiB blocks, longer than a block, the last without a line end: each
// pass hands the same lines as the text held in memory does.
TEST_P(IcsFileLinesRead, HandsTheLinesOfTheTextInEveryPass) {
    TempDirectory dir;
    dir.write("in.ics", GetParam().text);
    TextLines expected(GetParam().text);
    const std::vector<std::string> lines = linesOf(expected);
    IcsFileLines file(dir.file("in.ics"), GetParam().text.size());
    EXPECT_EQ(linesOf(file), lines);
    file.rewind();
    EXPECT_EQ(linesOf(file), lines);
    EXPECT_FALSE(file.tooLarge());
    std::string joined;
    for (const std::string& line : lines) joined += line;
    EXPECT_EQ(joined, GetParam().text);
}

std::string manyLines() {
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "DESCRIPTION:line " + std::to_string(i) + "\r\n";
    return text;
}

INSTANTIATE_TEST_SUITE_P(Texts, IcsFileLinesRead,
                         testing::Values(LinesCase{"empty", ""}, LinesCase{"noLineEndAtAll", "BEGIN:VEVENT"},
                                         LinesCase{"manyAcrossBlocks", manyLines()},
                                         LinesCase{"longerThanTwoBlocks",
                                                   "A\n" + std::string(150000, 'x') + "\nB\r\nlast"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(IcsFileLines, AFileAboveTheLimitIsToldAndReadNoFurther) {
    TempDirectory dir;
    const std::string text = manyLines();
    dir.write("in.ics", text);
    IcsFileLines file(dir.file("in.ics"), text.size() - 1);
    const std::vector<std::string> lines = linesOf(file);
    EXPECT_TRUE(file.tooLarge());
    EXPECT_LT(lines.size(), 20000u);
}

// A pass that finds the file's length or time of change other than at the opening tells it.
TEST(IcsFileLines, AFileWrittenAfterItWasOpenedIsChanged) {
    TempDirectory dir;
    const std::string text = manyLines();
    dir.write("in.ics", text);
    IcsFileLines file(dir.file("in.ics"), text.size() + 100);
    linesOf(file);
    EXPECT_FALSE(file.changed());
    std::ofstream(dir.file("in.ics"), std::ios::app) << "END:VCALENDAR\r\n";
    EXPECT_TRUE(file.changed());
}

// Local dates are UTC here; each event's day tells which zone it was read in.
class IcsEventsAcrossComponents : public testing::Test {
protected:
    void SetUp() override {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
    void TearDown() override {
        ::unsetenv("TZ");
        ::tzset();
    }
};

// A zone no system knows, 14 hours ahead of UTC or 12 behind.
std::string zone(const char* offset) {
    return icsLines({"BEGIN:VTIMEZONE", "TZID:Test/Far", "BEGIN:STANDARD", "DTSTART:19700101T000000",
                 std::string("TZOFFSETFROM:") + offset, std::string("TZOFFSETTO:") + offset, "END:STANDARD",
                 "END:VTIMEZONE"});
}

// 15 March 2027 at noon in that zone: 14 March in UTC ahead of it, 16 March behind it.
std::string farEvent(const char* uid) {
    return icsLines({"BEGIN:VEVENT", std::string("UID:") + uid, "DTSTART;TZID=Test/Far:20270315T000100",
                 "SUMMARY:far", "END:VEVENT"});
}

std::vector<CalendarDate> firstDays(const IcsEvents& read) {
    std::vector<CalendarDate> days;
    for (const IcsEvent& event : read.events) days.push_back(event.days.empty() ? CalendarDate{} : event.days.front().date);
    return days;
}

TEST_F(IcsEventsAcrossComponents, EachEventTakesTheZoneOfItsOwnCalendarWhereverTheZoneStands) {
    const std::string text = "BEGIN:VCALENDAR\r\n" + farEvent("a") + zone("+1400") + "END:VCALENDAR\r\n" +
                             "BEGIN:VCALENDAR\r\n" + zone("-1100") + farEvent("b") + "END:VCALENDAR\r\n";
    const IcsEvents read = readIcsEvents(text, {});
    ASSERT_TRUE(read.refused.empty()) << read.refused;
    EXPECT_EQ(firstDays(read), (std::vector<CalendarDate>{{2027, 3, 14}, {2027, 3, 15}}));
}

// An override read before its master still replaces the master's day and, not expanded,
// is skipped as a later occurrence.
TEST_F(IcsEventsAcrossComponents, AnOverrideBeforeItsMasterCountsAsOne) {
    const std::string override = icsLines({"BEGIN:VEVENT", "UID:r", "RECURRENCE-ID;VALUE=DATE:20270302",
                                       "DTSTART;VALUE=DATE:20270310", "SUMMARY:moved", "END:VEVENT"});
    const std::string master = icsLines({"BEGIN:VEVENT", "UID:r", "DTSTART;VALUE=DATE:20270301", "RRU",
                                     " LE:FREQ=DAILY;COUNT=3", "SUMMARY:daily", "END:VEVENT"});
    const std::string text = "BEGIN:VCALENDAR\r\n" + override + master + "END:VCALENDAR\r\n";
    const IcsEvents plain = readIcsEvents(text, {});
    ASSERT_EQ(plain.events.size(), 2u);
    EXPECT_TRUE(plain.events[0].days.empty());
    const IcsEvents expanded = readIcsEvents(text, {true, std::nullopt, std::nullopt});
    ASSERT_EQ(expanded.events.size(), 2u);
    EXPECT_EQ(firstDays(expanded), (std::vector<CalendarDate>{{2027, 3, 10}, {2027, 3, 1}}));
    std::vector<CalendarDate> masterDays;
    for (const EventDay& day : expanded.events[1].days) masterDays.push_back(day.date);
    EXPECT_EQ(masterDays, (std::vector<CalendarDate>{{2027, 3, 1}, {2027, 3, 3}}));
}

}  // namespace
}  // namespace bm::test
