// cal: the layout of months at both ends of the calendar and a leap February, compared with
// Python's calendar module, and the days with a message marked in reverse video for a
// terminal and by "*" in plain text.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "commands/command_harness.h"
#include "store/message_files.h"

namespace bm::test {
namespace {

// What Python's calendar prints for the month, weeks starting on Sunday.
std::string pythonMonth(int year, int month) {
    // TextCalendar counts weekdays from Monday as 0, so 6 makes Sunday the first column. LC_ALL=C
    // keeps the month and day names English whatever the tester's locale. The text goes through
    // sys.stdout.write because formatmonth already ends its last line, and print would add a
    // second newline.
    const std::string command = "LC_ALL=C /usr/bin/python3 -c 'import calendar, sys; sys.stdout.write("
                                "calendar.TextCalendar(6).formatmonth(" +
                                std::to_string(year) + ", " + std::to_string(month) + "))'";
    // The pipe must be closed with pclose, not fclose, hence the deleter. If popen fails, the
    // pointer is null, the loop below is skipped and the empty text makes the caller's comparison
    // fail.
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string text;
    char buffer[256];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) text += buffer;
    return text;
}

// The month without its marks: reverse video taken out, "*" as the blank it stands for.
std::string unmarked(const std::string& shown) {
    // The trailing blanks have to go last: "27 28 29*" first becomes "27 28 29 " and then "27 28
    // 29", which is how Python ends that line.
    std::string text = std::regex_replace(shown, std::regex("\x1b\\[(7|27)m"), "");
    text = std::regex_replace(text, std::regex("\\*"), " ");
    return std::regex_replace(text, std::regex(" +\n"), "\n");
}

struct CalCase {
    const char* month;
    bool terminal;
    bool plainOption;
    std::vector<std::string> markedLines;  // the lines that carry a mark, as printed
};

class CalMonths : public ::testing::TestWithParam<CalCase> {};

TEST_P(CalMonths, LayOutTheMonthAsPythonDoesAndMarkTheDaysWithAMessage) {
    const CalCase& c = GetParam();
    CommandHarness harness;
    // 1 and 7 January 1899 fall in the first and last columns of one week. December 2099 is stored
    // out of date order, and the deleted record must add no mark.
    harness.writeFile(recordBytes("January 1, 1899", "New year") + recordBytes("January 7, 1899", "Saturday") +
                      recordBytes("February 29, 2000", "Leap day") + deletedRecordBytes() +
                      recordBytes("December 31, 2099", "The last day") +
                      recordBytes("December 25, 2099", "Christmas"));
    harness.outIsTerminal = c.terminal;
    std::vector<std::string_view> arguments{"cal", c.month};
    if (c.plainOption) arguments.push_back("--plain");
    const Outcome outcome = harness.run(arguments);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    // "1899-01" gives "1899" and, past the hyphen, "01". std::stoi reads base 10 by default, so a
    // leading zero does not turn "08" into a bad octal number.
    const int year = std::stoi(std::string(c.month).substr(0, 4));
    const int month = std::stoi(std::string(c.month).substr(5, 2));
    EXPECT_EQ(unmarked(outcome.out), pythonMonth(year, month)) << outcome.out;
    std::vector<std::string> marked;
    std::istringstream lines(outcome.out);
    for (std::string line; std::getline(lines, line);) {
        // Either kind of mark selects a line, so one of the wrong kind, or one in the heading,
        // shows up as a difference too.
        if (line.find('*') != std::string::npos || line.find('\x1b') != std::string::npos) marked.push_back(line);
    }
    EXPECT_EQ(marked, c.markedLines);
}

// The "*" takes the place of the blank after the day, as in "25*26", while reverse video leaves
// that blank standing. --plain brings back "*" on a terminal. The harness's today lies in 2026-12,
// which has no message, so the empty list shows that today alone gets no mark.
INSTANTIATE_TEST_SUITE_P(
    Commands, CalMonths,
    ::testing::Values(CalCase{"1899-01", false, false, {" 1* 2  3  4  5  6  7*"}},
                      CalCase{"1899-01", true, false, {" \x1b[7m1\x1b[27m  2  3  4  5  6  \x1b[7m7\x1b[27m"}},
                      CalCase{"1899-01", true, true, {" 1* 2  3  4  5  6  7*"}},
                      CalCase{"2000-02", false, false, {"27 28 29*"}},
                      CalCase{"2000-02", true, false, {"27 28 \x1b[7m29\x1b[27m"}},
                      CalCase{"2099-12", false, false, {"20 21 22 23 24 25*26", "27 28 29 30 31*"}},
                      CalCase{"2099-12", true, false, {"20 21 22 23 24 \x1b[7m25\x1b[27m 26", "27 28 29 30 \x1b[7m31\x1b[27m"}},
                      CalCase{"2026-12", false, false, {}}));

// No file is written first, so a missing message file must neither fail the command nor be created
// by it. The output is compared without unmarked, so it may hold no mark and no trailing blank.
TEST(CalCommand, ShowsTodaysMonthWithoutAnOperandAndWithoutAFile) {
    CommandHarness harness;
    const Outcome outcome = harness.run({"cal"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, pythonMonth(kToday.year, kToday.month));
    EXPECT_FALSE(harness.dir.exists("CAL.MSG"));
}

// The first three are refused for their form or month number, the last two for lying one month
// beyond either end of the calendar.
TEST(CalCommand, RefusesWhatIsNoMonthOfTheCalendar) {
    const std::pair<const char*, const char*> cases[] = {
        {"2026-13", "brindlemark: '2026-13' is no month; use YYYY-MM\n"},
        {"2026-1", "brindlemark: '2026-1' is no month; use YYYY-MM\n"},
        {"2026-12-01", "brindlemark: '2026-12-01' is no month; use YYYY-MM\n"},
        {"1898-12", "brindlemark: 1898-12 is outside the years 1899 to 2099\n"},
        {"2100-01", "brindlemark: 2100-01 is outside the years 1899 to 2099\n"},
    };
    for (const auto& [month, problem] : cases) {
        const Outcome outcome = CommandHarness().run({"cal", month});
        EXPECT_EQ(outcome.status, 2) << month;
        EXPECT_EQ(outcome.out, "") << month;
        EXPECT_EQ(outcome.err, problem) << month;
    }
}

}  // namespace
}  // namespace bm::test
