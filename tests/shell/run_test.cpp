/*
 * Runs the whole calendar headless and checks how it starts, which screens its first turns show,
 * and how it ends. Each test sets up a CalendarRig with a directory, a clock and a script of keys,
 * then makes a single call of runCalendar that plays the script. Checkpoints queued among the keys
 * run when the program next waits for input, so they see the screen that the keys before them
 * produced. Everything must be queued before the call; what the run returned and left in the
 * program and the directory is checked after it.
 */
#include "shell/run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calendar_rig.h"
#include "store/message_store.h"

namespace bm {
namespace {

using test::CalendarRig;
using test::cellsAt;
using test::cellsOf;
using test::textAt;

// A message file's length and the number of messages the start-up screen should report for it.
struct CountCase {
    std::size_t bytes;
    int count;
};

class StartUpCounts : public ::testing::TestWithParam<CountCase> {};

TEST_P(StartUpCounts, ComeFromTheFileLengthRoundedHalfToEven) {
    const CountCase& c = GetParam();
    CalendarRig rig;
    rig.directory.write(kMessageFileName, std::string(c.bytes, ' '));
    rig.backend.pushKey('n');
    const std::string expected = "Total: " + std::to_string(c.count) + " messages in file    ";
    std::string countLine;
    // Reads one cell more than the expected text, so the comparison below also proves that a blank
    // follows it. Should the checkpoint not run, countLine stays empty and the comparison fails.
    rig.backend.pushCheckpoint([&] { countLine = textAt(rig.shown(), 9, 44, static_cast<int>(expected.size()) + 1); });
    // The script holds no ESC, so the run ends when the keys run out and no compression at exit
    // can alter the file before its length is checked.
    EXPECT_EQ(runCalendar(rig.program).exitCode, 0);
    EXPECT_EQ(countLine, expected + " ");
    EXPECT_EQ(rig.program.store.recordCount, c.count);
    EXPECT_EQ(rig.program.store.messageCount, c.count);
    EXPECT_EQ(rig.directory.read(kMessageFileName).size(), c.bytes) << "the file was changed";
}

// A record takes 420 bytes, so the odd lengths are halves: 210 is 0.5 and gives 0, 630 is 1.5 and
// gives 2, 1050 is 2.5 and gives 2 again. 2100 is exactly 5.
INSTANTIATE_TEST_SUITE_P(Shell, StartUpCounts,
                         ::testing::Values(CountCase{0, 0}, CountCase{210, 0}, CountCase{630, 2},
                                           CountCase{1050, 2}, CountCase{2100, 5}));

TEST(StartUp, CreatesAMissingMessageFileEmpty) {
    CalendarRig rig;
    rig.backend.pushKey('n');
    // ESC ends the run through the compression, which must leave the new file there and still
    // empty.
    rig.backend.pushKey(27);
    EXPECT_EQ(runCalendar(rig.program).exitCode, 0);
    ASSERT_TRUE(rig.directory.exists(kMessageFileName));
    EXPECT_EQ(rig.directory.read(kMessageFileName), "");
}

// A text of the user's under the backup's name: one box at start-up, then the calendar runs
// on a new file, compresses it at exit without another word and never touches the text.
TEST(StartUp, TellsOnceOfAnotherFileUnderTheBackupName) {
    CalendarRig rig;
    rig.directory.write(kOldMessageFileName, "Minutes of the meeting\r\n");
    rig.backend.pushKey('n');
    // Each checkpoint adds 1 if the box is on the screen at that moment, so a total of 1 means it
    // showed at the first wait and was gone after ENTER.
    int boxes = 0;
    rig.backend.pushCheckpoint([&] { boxes += test::findText(rig.shown(), "is no backup of Brindlemark's").has_value(); });
    rig.backend.pushKey('\r');
    rig.backend.pushCheckpoint([&] {
        boxes += test::findText(rig.shown(), "is no backup of Brindlemark's").has_value();
        EXPECT_TRUE(test::findText(rig.shown(), "[ENTER]=Open Selection").has_value()) << test::pageText(rig.shown());
    });
    rig.backend.pushKey(27);
    const RunEnd end = runCalendar(rig.program);
    // A second box at exit would wait for a key the script no longer has, and the run would then
    // not end as Quit.
    EXPECT_EQ(end.reason, EndReason::Quit);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(rig.directory.read(kOldMessageFileName), "Minutes of the meeting\r\n");
    EXPECT_EQ(rig.directory.read(kMessageFileName), "");
}

// The weekday counts from Sunday as 0: March 1995 begins on a Wednesday, hence 3. The title is
// centred, starting at column 17 less half its length rounded down: 11 characters start in column
// 12, and 14 in column 10.
struct TodayCase {
    std::string date;
    std::string title;
    int titleColumn;
    int firstWeekday;
};

class FirstTurn : public ::testing::TestWithParam<TodayCase> {};

TEST_P(FirstTurn, ShowsTodaysMonthWithDayOneSelectedAndAsksNothing) {
    const TodayCase& c = GetParam();
    CalendarRig rig(c.date, "23:59:58");
    rig.backend.pushKey('n');
    // The expectations inside the checkpoint count for nothing if it is not reached, so the flag
    // proves after the run that it was.
    bool checked = false;
    rig.backend.pushCheckpoint([&] {
        const Page& page = rig.shown();
        SCOPED_TRACE(test::pageText(page));
        EXPECT_EQ(cellsAt(page, 3, c.titleColumn, static_cast<int>(c.title.size())), cellsOf(c.title, 14, 1));
        EXPECT_EQ(cellsAt(page, 7, 44, 10), cellsOf(c.date, 14, 1));
        EXPECT_EQ(cellsAt(page, 7, 67, 8), cellsOf("23:59:58", 14, 1));
        const auto first = test::gridCellOf(c.firstWeekday, 1);
        // Day 1 carries the highlight colours whatever day the clock gives; only the month is
        // taken from today's date.
        EXPECT_EQ(cellsAt(page, first.row, first.column, 5), test::dayCells(1, 14, 0));
        EXPECT_FALSE(test::findText(page, "Check ALL dates").has_value());
        EXPECT_FALSE(test::findText(page, "Year (1899 to 2099)").has_value());
        checked = true;
    });
    EXPECT_EQ(runCalendar(rig.program).exitCode, 0);
    EXPECT_TRUE(checked);
}

INSTANTIATE_TEST_SUITE_P(Shell, FirstTurn,
                         ::testing::Values(TodayCase{"03-15-1995", "March, 1995", 12, 3},
                                           TodayCase{"02-29-2000", "February, 2000", 10, 2},
                                           TodayCase{"12-31-2099", "December, 2099", 10, 2},
                                           TodayCase{"02-01-2100", "February, 2100", 10, 1}));  // past the prompt's range

// A key pressed at the title question, whether it brings up the instructions, and what the program
// remembers of it.
struct AnswerCase {
    KeyEvent key;
    bool instructions;
    char answer;  // kept in capitals
};

class InstructionsAnswer : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(InstructionsAnswer, ShowsThePagesOnlyForY) {
    const AnswerCase& c = GetParam();
    CalendarRig rig;
    rig.backend.push(c.key);
    std::string firstWait;
    // With the instructions, the first wait after the key has this text on the bottom row; without
    // them, something else stands there.
    rig.backend.pushCheckpoint([&] { firstWait = textAt(rig.shown(), 25, 2, 16); });
    EXPECT_EQ(runCalendar(rig.program).exitCode, 0);
    EXPECT_EQ(firstWait == "Press Any Key...", c.instructions) << firstWait;
    EXPECT_EQ(rig.program.shell.instructionsAnswer, c.answer);
}

// Only Y in either case means yes. Other characters are stored too, letters as capitals and ENTER
// unchanged, while an extended key such as F1 has no character and leaves 0.
INSTANTIATE_TEST_SUITE_P(Shell, InstructionsAnswer,
                         ::testing::Values(AnswerCase{charKey('y'), true, 'Y'}, AnswerCase{charKey('Y'), true, 'Y'},
                                           AnswerCase{charKey('n'), false, 'N'}, AnswerCase{charKey('N'), false, 'N'},
                                           AnswerCase{charKey('\r'), false, '\r'}, AnswerCase{charKey('q'), false, 'Q'},
                                           AnswerCase{extendedKey(scan::F1), false, '\0'}));

TEST(MainLoop, AfterNOffersTheListingThenAsksForAYearAndAMonth) {
    CalendarRig rig;
    rig.backend.pushKey('n');
    rig.backend.pushExtended(scan::Right);  // day 2 is kept into the next month
    rig.backend.pushKey('n');               // leave the month view
    rig.backend.pushKey('n');               // no listing
    // The \r inside the text is the ENTER that ends the line, so the year and the month are two
    // separate answers.
    rig.backend.pushText("1995\r");
    rig.backend.pushText("9\r");
    bool checked = false;
    rig.backend.pushCheckpoint([&] {
        const Page& page = rig.shown();
        SCOPED_TRACE(test::pageText(page));
        EXPECT_EQ(cellsAt(page, 3, 10, 15), cellsOf("September, 1995", 14, 1));
        // September 1995 begins on a Friday, weekday 5. Day 2 is highlighted because the selection
        // moved there in March survives the change of month.
        const auto second = test::gridCellOf(5, 2);
        EXPECT_EQ(cellsAt(page, second.row, second.column, 5), test::dayCells(2, 14, 0));
        checked = true;
    });
    rig.backend.pushKey(27);
    EXPECT_EQ(runCalendar(rig.program).exitCode, 0);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(rig.program.shell.askForMonth);
    EXPECT_EQ(rig.program.shell.shownYear, 1995);
    EXPECT_EQ(rig.program.shell.shownMonth, 9);
}

// A script of keys and the end it should lead to.
struct EndCase {
    const char* name;
    std::vector<KeyEvent> keys;  // after 'n' at the title screen
    bool failFirstFileOperation;
    EndReason reason;
    int exitCode;
};

class RunEnds : public ::testing::TestWithParam<EndCase> {};

// Every end the user chose is a success; the error exit is a failure.
TEST_P(RunEnds, SayWhyTheRunEndedAndWhetherItFailed) {
    const EndCase& c = GetParam();
    CalendarRig rig;
    rig.backend.pushKey('n');
    for (const KeyEvent& key : c.keys) rig.backend.push(key);
    // Armed before the run, so the very first file operation fails and the error comes at
    // start-up.
    if (c.failFirstFileOperation) rig.fs.arm({.failAt = 1, .errorNumber = err::PermissionDenied});
    const RunEnd end = runCalendar(rig.program);
    EXPECT_EQ(end.exitCode, c.exitCode);
    EXPECT_EQ(end.reason, c.reason);
    // Leftover keys would mean that the run ended earlier than the case intends, perhaps with the
    // right reason by chance.
    EXPECT_TRUE(rig.backend.scriptEmpty());
}

// Running out of input is a success even with a message half typed in the window. In the Ctrl+C
// case the first n leaves the month view and the second declines the listing, which brings up the
// year prompt where key 3 strikes.
INSTANTIATE_TEST_SUITE_P(
    Shell, RunEnds,
    ::testing::Values(EndCase{"EscInTheMonthView", {charKey(27)}, false, EndReason::Quit, 0},
                      EndCase{"InputRunsDryInTheMonthView", {}, false, EndReason::ScriptExhausted, 0},
                      EndCase{"InputRunsDryInTheMessageWindow", {charKey(13), charKey('a')}, false,
                              EndReason::ScriptExhausted, 0},
                      EndCase{"CtrlCAtTheYearPrompt", {charKey('n'), charKey('n'), charKey(3)}, false, EndReason::Break, 0},
                      EndCase{"AnErrorAtStartUp", {charKey(13)}, true, EndReason::ErrorExit, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// ESC whose compression fails says so in a box and ends the run failing, the file as it was.
TEST(RunEndsAfterESC, ACompressionThatFailsIsAFailingEnd) {
    for (const int errorNumber : {err::DiskFull, err::DeviceIoError}) {
        SCOPED_TRACE(errorNumber);
        CalendarRig rig;
        // Exactly one record long, so there is something to compress.
        const std::string file = std::string(420, ' ');
        rig.directory.write(kMessageFileName, file);
        rig.backend.pushKey('n');
        // The first file operation after the look for the message file fails.
        rig.backend.pushCheckpoint([&] { rig.fs.arm({.failAt = 2, .errorNumber = errorNumber}); });
        rig.backend.pushKey(27);
        rig.backend.pushKey('\r');  // OK in the box that tells the failure
        const RunEnd end = runCalendar(rig.program);
        EXPECT_EQ(end.exitCode, 3);
        // The exit code is the same 3 as for an error exit; only the reason tells the two apart.
        EXPECT_EQ(end.reason, EndReason::Uncompressed);
        EXPECT_EQ(rig.directory.read(kMessageFileName), file);
        EXPECT_TRUE(rig.backend.scriptEmpty());
    }
}

}  // namespace
}  // namespace bm
