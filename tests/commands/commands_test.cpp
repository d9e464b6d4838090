// Command lines against one small message file: what they print, their exit status, and
// the file's bytes afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "commands/command_harness.h"
#include "store/message_files.h"

namespace bm::test {
namespace {

// Six records: a two-line message today, Christmas Eve twice (the first wins), a deleted
// record, a CP437 é (byte 130) in 1995, and a record whose key names no day.
std::vector<std::string> fixtureRecords() {
    // The positions matter, because the tables below name records by number from 1: today is 1,
    // Christmas Eve 2, the deleted record 3, 1995 is 4, the twin 5 and the foreign one 6. An
    // appended record is therefore number 7. Line breaks inside a message are stored as "\r\n".
    return {recordBytes("December 31, 2026", "Pick up the cake.\r\nCall grandmother before six."),
            recordBytes("December 24, 2026", "Christmas Eve"),
            deletedRecordBytes(),
            recordBytes("January 5, 1995", "Caf\x82 at noon"),
            recordBytes("December 24, 2026", "A later twin"),
            recordBytes("Not a date", "foreign")};
}

// Records follow one another without header or separator, so the same function makes both the file
// at the start and the bytes expected at the end.
std::string joined(const std::vector<std::string>& records) {
    std::string bytes;
    for (const std::string& record : records) bytes += record;
    return bytes;
}

// A record the command wrote: its number (one past the last for an append) and bytes.
struct Written {
    std::size_t record;
    std::string bytes;
};

struct CommandCase {
    // Becomes part of the test's name, so GoogleTest requires it to be unique within its table and
    // made of letters, digits and underscores.
    std::string name;
    // Owned strings rather than views, because some rows build an argument on the spot, such as
    // std::string(401, 'x') + "yz", and a view of that would dangle.
    std::vector<std::string> arguments;
    std::string_view input;
    int status;
    std::string out;
    std::string errHas;  // a part of stderr; empty when stderr must be empty
    // When this is empty, the file must come out byte for byte as it went in.
    std::vector<Written> written;
};

// GoogleTest prints a failing parameter through this operator. It has to be in the type's own
// namespace to be found.
std::ostream& operator<<(std::ostream& os, const CommandCase& c) { return os << c.name; }

// The status and standard output as given; standard error holding `errHas`, or empty.
void expectAnswer(const Outcome& outcome, int status, const std::string& out, const std::string& errHas) {
    EXPECT_EQ(outcome.status, status);
    EXPECT_EQ(outcome.out, out);
    // The two cases need separate checks: searching for an empty string succeeds in any text, so
    // find alone would let unexpected messages pass.
    if (errHas.empty()) {
        EXPECT_EQ(outcome.err, "");
    } else {
        EXPECT_NE(outcome.err.find(errHas), std::string::npos) << outcome.err;
    }
}

class CommandLinesOnAFile : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandLinesOnAFile, PrintAnswerAndWriteAsTheyShould) {
    const CommandCase& c = GetParam();
    CommandHarness harness;
    std::vector<std::string> records = fixtureRecords();
    harness.writeFile(joined(records));

    // The braces build a vector of views from the iterator pair. The views point into the strings
    // of the test parameter, which outlives the call.
    const Outcome outcome = harness.run({c.arguments.begin(), c.arguments.end()}, c.input);

    expectAnswer(outcome, c.status, c.out, c.errHas);
    // The expected file starts as the original records, with the rows' written records put over
    // them.
    for (const Written& w : c.written) {
        // Writing record 7 of six makes the vector one longer. Without this the assignment below
        // would be out of bounds.
        if (w.record > records.size()) records.resize(w.record);
        records[w.record - 1] = w.bytes;
    }
    // Comparing the whole file also proves that the deleted, foreign and other untouched records
    // kept their bytes and places.
    EXPECT_EQ(harness.fileBytes(), joined(records));
}

// The message of record 1 as printed: the stored "\r\n" comes out as "\n", and a newline ends the
// last line. Inside this unnamed namespace the name hides the harness's date of the same name.
const std::string kToday = "Pick up the cake.\nCall grandmother before six.\n";
// Sorted by date, although 1995 is fourth in the file. The later twin and the record without a
// date are left out. A further line of a message is indented by twelve blanks, ten for the date
// and two for the gap.
const std::string kList =
    "1995-01-05  Caf\u00e9 at noon\n"
    "2026-12-24  Christmas Eve\n"
    "2026-12-31  Pick up the cake.\n"
    "            Call grandmother before six.\n";

// Status 1 means nothing was found, 2 that the request itself was wrong. Cutting kList at
// "2026-12-31" leaves its first two entries. "^call" matches at the start of a message's second
// line, yet the whole message is printed. "twin" finds nothing because its record is hidden by the
// earlier one of that day. With --null the message has no indent and no final newline, and the
// '\0' is added separately because a string built from a literal stops at the first one.
INSTANTIATE_TEST_SUITE_P(
    Reading, CommandLinesOnAFile,
    ::testing::Values(
        CommandCase{"today", {"today"}, "", 0, kToday, "", {}},
        CommandCase{"showTheFirstOfTwoRecords", {"show", "2026-12-24"}, "", 0, "Christmas Eve\n", "", {}},
        CommandCase{"showInUtf8", {"show", "1995-01-05"}, "", 0, "Caf\u00e9 at noon\n", "", {}},
        CommandCase{"showADayWithout", {"show", "yesterday"}, "", 1, "", "", {}},
        CommandCase{"showTomorrow", {"show", "tomorrow"}, "", 1, "", "", {}},
        CommandCase{"showBefore1899", {"show", "1898-12-31"}, "", 2, "", "outside the years 1899 to 2099", {}},
        CommandCase{"showAfter2099", {"show", "2100-01-01"}, "", 2, "", "outside the years 1899 to 2099", {}},
        CommandCase{"showNoSuchDay", {"show", "2026-02-29"}, "", 2, "", "'2026-02-29' is no date", {}},
        CommandCase{"showShortForm", {"show", "2026-1-5"}, "", 2, "", "is no date", {}},
        CommandCase{"showWithoutDate", {"show"}, "", 2, "", "too few arguments", {}},
        CommandCase{"listEachDateOnceInDateOrder", {"list"}, "", 0, kList, "", {}},
        CommandCase{"listFrom", {"list", "2026-12-24"}, "", 0, kList.substr(kList.find("2026-12-24")), "", {}},
        CommandCase{"listBothEndsIncluded", {"list", "1995-01-05", "2026-12-24"}, "", 0,
                    kList.substr(0, kList.find("2026-12-31")), "", {}},
        CommandCase{"listEmptyRange", {"list", "2026-12-25", "2026-12-30"}, "", 1, "", "", {}},
        CommandCase{"listNull", {"list", "--null", "2026-12-31"}, "", 0,
                    std::string("2026-12-31  Pick up the cake.\nCall grandmother before six.") + '\0', "", {}},
        CommandCase{"searchAnyCase", {"search", "CAKE"}, "", 0, kList.substr(kList.find("2026-12-31")), "", {}},
        CommandCase{"searchAnyCaseBeyondAscii", {"search", "CAF\u00c9"}, "", 0, "1995-01-05  Caf\u00e9 at noon\n", "", {}},
        CommandCase{"searchLineStart", {"search", "^call"}, "", 0, kList.substr(kList.find("2026-12-31")), "", {}},
        CommandCase{"searchExtendedSyntax", {"search", "(eve|noon)$"}, "", 0,
                    kList.substr(0, kList.find("2026-12-31")), "", {}},
        CommandCase{"searchNoMatch", {"search", "twin"}, "", 1, "", "", {}},
        CommandCase{"searchBadPattern", {"search", "(cake"}, "", 2, "", "bad pattern", {}},
        CommandCase{"unknownCommand", {"frobnicate"}, "", 2, "", "unknown command 'frobnicate'", {}},
        CommandCase{"optionOfAnotherCommand", {"show", "--expand", "today"}, "", 2, "", "has no option '--expand'",
                    {}}),
    [](const auto& info) { return info.param.name; });

// Adding to 24 December rewrites record 2 and leaves the twin, while delete marks both 2 and 5.
// The limit counts stored characters: 401 + 2 is 403, so 3 are cut; "Christmas Eve" has 13, its
// "\r\n" 2 and the new text 390, together 405, so 5 are cut and 385 remain. Newlines at the end of
// standard input are dropped, so "\n\n" appends nothing. Curly quotes become plain ones, an e with
// a combining accent becomes one byte, and just the snowman counts as dropped.
INSTANTIATE_TEST_SUITE_P(
    Writing, CommandLinesOnAFile,
    ::testing::Values(
        CommandCase{"addAppendsANewDay", {"add", "2026-12-25", "Merry"}, "", 0, "", "",
                    {{7, recordBytes("December 25, 2026", "Merry")}}},
        CommandCase{"addReplacesTheFirstRecordOfTheDay", {"add", "2026-12-24", "Eve moved"}, "", 0, "", "",
                    {{2, recordBytes("December 24, 2026", "Eve moved")}}},
        CommandCase{"addFromStandardInput", {"add", "tomorrow", "-"}, "two\nlines\n\n", 0, "", "",
                    {{7, recordBytes("January 1, 2027", "two\r\nlines")}}},
        CommandCase{"addWithoutTextReadsStandardInput", {"add", "1899-01-01"}, "1899", 0, "", "",
                    {{7, recordBytes("January 1, 1899", "1899")}}},
        CommandCase{"addInCodePage437", {"add", "2026-12-25", "\u201cNo\u00ebl\u201d \u2603 e\u0301t\u00e9"}, "", 0, "",
                    "1 character without a form in code page 437 dropped (\u2603)",
                    {{7, recordBytes("December 25, 2026", "\"No\x89l\" \x82t\x82")}}},
        // A dropped control character is written out, so the warning cannot clear the screen.
        CommandCase{"addDropsAnEscapeAndShowsIt", {"add", "2026-12-25", "a\x1b[2Jb"}, "", 0, "",
                    "1 character without a form in code page 437 dropped (\\x1b)",
                    {{7, recordBytes("December 25, 2026", "a[2Jb")}}},
        CommandCase{"addCutAt400", {"add", "2026-12-25", std::string(401, 'x') + "yz"}, "", 0, "",
                    "3 characters beyond 400 cut", {{7, recordBytes("December 25, 2026", std::string(400, 'x'))}}},
        CommandCase{"addTooManyWords", {"add", "today", "two", "words"}, "", 2, "", "too many arguments", {}},
        CommandCase{"addOutOfRange", {"add", "2100-01-01", "late"}, "", 2, "", "outside the years", {}},
        CommandCase{"addAppendPutsANewLineAfterTheMessage", {"add", "--append", "2026-12-24", "Bring wine"}, "", 0, "",
                    "", {{2, recordBytes("December 24, 2026", "Christmas Eve\r\nBring wine")}}},
        CommandCase{"addAppendFromStandardInput", {"add", "-a", "2026-12-31", "-"}, "Buy candles\n", 0, "", "",
                    {{1, recordBytes("December 31, 2026",
                                     "Pick up the cake.\r\nCall grandmother before six.\r\nBuy candles")}}},
        CommandCase{"addAppendKeepsCodePage437", {"add", "-a", "1995-01-05", "D\u00e9j\u00e0 vu"}, "", 0, "", "",
                    {{4, recordBytes("January 5, 1995", "Caf\x82 at noon\r\nD\x82j\x85 vu")}}},
        CommandCase{"addAppendToADayWithoutIsTheTextAlone", {"add", "-a", "2026-12-25", "Merry"}, "", 0, "", "",
                    {{7, recordBytes("December 25, 2026", "Merry")}}},
        CommandCase{"addAppendCutAt400", {"add", "-a", "2026-12-24", std::string(390, 'x')}, "", 0, "",
                    "5 characters beyond 400 cut",
                    {{2, recordBytes("December 24, 2026", "Christmas Eve\r\n" + std::string(385, 'x'))}}},
        CommandCase{"addAppendNothingLeavesTheMessage", {"add", "-a", "2026-12-24", "-"}, "\n\n", 0, "", "", {}},
        CommandCase{"appendIsAddsAlone", {"delete", "-a", "2026-12-24"}, "", 2, "", "has no option '-a'", {}},
        CommandCase{"deleteMarksEveryRecordOfTheDay", {"delete", "2026-12-24"}, "", 0, "", "",
                    {{2, deletedRecordBytes()}, {5, deletedRecordBytes()}}},
        CommandCase{"deleteADayWithout", {"delete", "2026-12-25"}, "", 1, "", "", {}}),
    [](const auto& info) { return info.param.name; });

// upcoming over a file whose days lie around the week ahead of 31 December 2026.
struct UpcomingCase {
    std::string name;
    std::vector<std::string> arguments;
    // Replaces the harness's fixed day, so the same file can be seen from different dates.
    CalendarDate today;
    bool outIsTerminal;
    int status;
    std::string out;
    std::string errHas;
};

// Names the row in a failure report, as the operator for CommandCase does.
std::ostream& operator<<(std::ostream& os, const UpcomingCase& c) { return os << c.name; }

class UpcomingDays : public ::testing::TestWithParam<UpcomingCase> {};

TEST_P(UpcomingDays, ListTheDaysFromTodayOn) {
    const UpcomingCase& c = GetParam();
    CommandHarness harness;
    harness.today = c.today;
    harness.outIsTerminal = c.outIsTerminal;
    // The records are out of date order on purpose of the expected output, which is sorted. 30
    // December lies just before the week and 7 January just after it.
    harness.writeFile(joined({recordBytes("December 30, 2026", "Yesterday"),
                              recordBytes("January 7, 2027", "Eighth day\r\nsecond line"),
                              recordBytes("December 31, 2026", "Today"), recordBytes("January 6, 2027", "Seventh day"),
                              recordBytes("December 31, 2099", "The last day")}));
    const Outcome outcome = harness.run({c.arguments.begin(), c.arguments.end()});
    expectAnswer(outcome, c.status, c.out, c.errHas);
}

// The qualified name is needed: a plain kToday would be the message text defined above, not the
// harness's date.
constexpr CalendarDate kLastDayOf2026 = bm::test::kToday;
// Today counts as the first day, so 31 December is day 1, 6 January day 7 and 7 January day 8.
const std::string kWeek = "2026-12-31  Today\n2027-01-06  Seventh day\n";
const std::string kEighth = "2027-01-07  Eighth day\n            second line\n";

// Five days from 1 January end on the 5th, one short of the next message, hence status 1. On a
// terminal just today's date is reversed, not its text, and --plain turns that off. A count of 400
// from 30 December 2099 stops at the calendar's end instead of being refused, whereas "0" and "7d"
// are usage errors with status 2.
INSTANTIATE_TEST_SUITE_P(
    Upcoming, UpcomingDays,
    ::testing::Values(
        UpcomingCase{"aWeekTodayIncluded", {"upcoming"}, kLastDayOf2026, false, 0, kWeek, ""},
        UpcomingCase{"eightDays", {"upcoming", "8"}, kLastDayOf2026, false, 0, kWeek + kEighth, ""},
        UpcomingCase{"oneDayIsToday", {"upcoming", "1"}, kLastDayOf2026, false, 0, "2026-12-31  Today\n", ""},
        UpcomingCase{"noneAhead", {"upcoming", "5"}, {2027, 1, 1}, false, 1, "", ""},
        UpcomingCase{"nullRecords", {"upcoming", "--null", "8"}, {2027, 1, 7}, false, 0,
                     std::string("2027-01-07  Eighth day\nsecond line") + '\0', ""},
        UpcomingCase{"todayReversedOnATerminal", {"upcoming"}, kLastDayOf2026, true, 0,
                     "\x1b[7m2026-12-31\x1b[27m  Today\n2027-01-06  Seventh day\n", ""},
        UpcomingCase{"plainOnATerminal", {"upcoming", "--plain"}, kLastDayOf2026, true, 0, kWeek, ""},
        UpcomingCase{"stopsAtTheCalendarsLastDay", {"upcoming", "400"}, {2099, 12, 30}, false, 0,
                     "2099-12-31  The last day\n", ""},
        UpcomingCase{"zeroDays", {"upcoming", "0"}, kLastDayOf2026, false, 2, "", "'0' is no number of days"},
        UpcomingCase{"daysNotANumber", {"upcoming", "7d"}, kLastDayOf2026, false, 2, "", "'7d' is no number of days"},
        UpcomingCase{"tooManyOperands", {"upcoming", "7", "8"}, kLastDayOf2026, false, 2, "", "too many arguments"}),
    [](const auto& info) { return info.param.name; });

// Deleting a day stored twice removes both records: no older copy comes back, and a
// second delete finds nothing.
TEST(CommandsOnAFile, DeletingADayStoredTwiceLeavesNoCopyBehind) {
    CommandHarness harness;
    harness.writeFile(joined(fixtureRecords()));
    // The checks below mean something only after a delete that worked, so a failure ends the test
    // here.
    ASSERT_EQ(harness.run({"delete", "2026-12-24"}).status, 0);
    const Outcome shown = harness.run({"show", "2026-12-24"});
    EXPECT_EQ(shown.status, 1);
    EXPECT_EQ(shown.out, "");
    // The same day at both ends makes a range of one day, so list must not turn up the twin
    // either.
    EXPECT_EQ(harness.run({"list", "2026-12-24", "2026-12-24"}).out, "");
    EXPECT_EQ(harness.run({"delete", "2026-12-24"}).status, 1);
}

// A missing file is no empty answer: the name as given is told, status 3, nothing created.
TEST(CommandsOnAFile, ReadingCommandsOnAMissingFileSaySoAndNeverCreateIt) {
    for (const std::vector<std::string_view>& arguments :
         std::vector<std::vector<std::string_view>>{{"today"}, {"show", "2026-01-01"}, {"list"}, {"search", "x"}, {"export"}}) {
        CommandHarness harness;
        harness.messageFile = harness.dir.file("notes/CAL.MGS");
        // The folder is made so that only the file itself is missing; a missing folder is a
        // different case, tested at the end.
        std::filesystem::create_directory(harness.dir.file("notes"));
        const Outcome outcome = harness.run(arguments);
        EXPECT_EQ(outcome.status, 3) << arguments[0];
        EXPECT_EQ(outcome.out, "") << arguments[0];
        EXPECT_EQ(outcome.err, "brindlemark: no message file " + harness.messageFile +
                                   " here; -f FILE or BRINDLEMARK_FILE names another\n")
            << arguments[0];
        EXPECT_FALSE(harness.dir.exists("notes/CAL.MGS")) << arguments[0];
    }
}

// A file of the user's under the backup's name is neither put in place of a missing message
// file nor removed; each writing command says the name is taken and works on its own file.
TEST(CommandsOnAFile, WritingCommandsLeaveAnotherFileUnderTheBackupNameAndSaySo) {
    const std::string report(680, 'r');
    for (const std::vector<std::string_view>& arguments :
         std::vector<std::vector<std::string_view>>{{"add", "2026-12-31", "First"}, {"delete", "2026-12-31"}}) {
        CommandHarness harness;
        // The backup's name is the message file's with ".OLD" added here, so a file called
        // "report" collides with "report.OLD".
        harness.messageFile = harness.dir.file("report");
        harness.dir.write("report.OLD", report);
        const Outcome outcome = harness.run(arguments);
        // The whole of standard error is compared, so the notice must come exactly once and with
        // no other message. The exit status is left out of the comparison.
        EXPECT_EQ(outcome.err, "brindlemark: " + harness.dir.file("report.OLD") +
                                   " is no backup of Brindlemark's; it was left as it is and " +
                                   harness.dir.file("report") + " was made new\n")
            << arguments[0];
        EXPECT_EQ(harness.dir.read("report.OLD"), report) << arguments[0];
        // Holds for delete too: it makes the message file even though there is no record to
        // remove.
        EXPECT_TRUE(harness.dir.exists("report")) << arguments[0];
    }
}

TEST(CommandsOnAFile, WritingCommandsCreateAMissingFile) {
    CommandHarness harness;
    EXPECT_EQ(harness.run({"add", "2026-12-31", "First"}).status, 0);
    // The new file holds the one record and nothing before it, so the first append starts at byte
    // 0.
    EXPECT_EQ(harness.fileBytes(), recordBytes("December 31, 2026", "First"));
}

TEST(CommandsOnAFile, AFileErrorIsReportedWithItsTextAndStatus3) {
    CommandHarness harness;
    // With the folder missing, add cannot create the file as it does in the test above, and the
    // failure reaches the user as status 3. This message begins with "Error: " and not with the
    // program's name.
    harness.messageFile = harness.dir.file("no-such-folder/CAL.MSG");
    const Outcome outcome = harness.run({"add", "today", "x"});
    EXPECT_EQ(outcome.status, 3);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "Error: File not found: " + harness.messageFile + "\n");
}

}  // namespace
}  // namespace bm::test
