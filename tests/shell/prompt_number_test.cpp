// The year and month prompt: what each typed line gives, the screen it writes, and the
// field that is cleared before every new try.

#include "shell/prompt_number.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/errors/run_error.h"
#include "support/headless_console.h"

namespace bm::test {
namespace {

// One way of calling the prompt, together with the column where its answer should appear. ask()
// passes on the text, the row and the two bounds; inputColumn is only an expected value, so a
// change to a prompt's text needs a new count here.
struct PromptUse {
    std::string_view text;
    int row;
    std::int16_t lowest, highest;
    int inputColumn;  // counted by hand: column 2 plus the prompt's length
};

// The year text is 21 characters long, its last blank included, so the answer starts in column 2 +
// 21 = 23. The month text has 17, which gives 19.
const PromptUse kYear{"Year (1899 to 2099): ", 21, 1899, 2099, 23};
const PromptUse kMonth{"Month (1 to 12): ", 22, 1, 12, 19};
// The widest bounds the 16-bit answer allows, to show the limits that hold before rounding.
const PromptUse kAnyNumber{"Number: ", 10, -32768, 32767, 10};

// Accepted ends the call with a value, Refused waits again in the same field, and Redo writes a
// message and reads on further down the screen.
enum class Outcome { Accepted, Refused, Redo };

// One line typed at one prompt. The value is compared only for Outcome::Accepted, so the other
// cases leave it at 0.
struct TypedLine {
    const char* label;
    PromptUse use;
    std::string line;
    Outcome outcome;
    std::int16_t value = 0;  // the answer when accepted
};

// googletest finds this overload through the argument's namespace and uses it to print the
// parameter of a failing case; without it the report would fall back on a dump of the struct's
// bytes.
void PrintTo(const TypedLine& c, std::ostream* out) { *out << c.label << " \"" << c.line << '"'; }

// Queues the characters and then ENTER (key 13) without running anything. A line must therefore be
// queued before the ask() that is to read it.
void typeLine(HeadlessConsole& hc, std::string_view line) {
    hc.backend.pushText(line);
    hc.backend.pushKey(13);
}

std::int16_t ask(HeadlessConsole& hc, const PromptUse& use) {
    return promptNumber(hc.console, use.text, use.row, use.lowest, use.highest);
}

class PromptAnswers : public ::testing::TestWithParam<TypedLine> {};

// A refused line leaves the prompt waiting for the next one; the script then runs dry,
// which ends the run, and the screen shows where it waited.
TEST_P(PromptAnswers, GiveTheirValueOrWaitForAnotherLine) {
    const TypedLine& c = GetParam();
    HeadlessConsole hc;
    typeLine(hc, c.line);
    // An accepted line ends the call, so no waiting screen is left to examine here; the
    // PromptScreen tests look at the echo.
    if (c.outcome == Outcome::Accepted) {
        EXPECT_EQ(ask(hc, c.use), c.value);
        return;
    }
    EXPECT_THROW(ask(hc, c.use), ProgramEnd);
    const Page& page = hc.backend.presentedPage();
    const CursorState& cursor = hc.backend.presentedCursor();
    SCOPED_TRACE(pageText(page));
    if (c.outcome == Outcome::Redo) {
        // The typed line ends on the row under the prompt, so the message stands two rows down and
        // the next read starts in column 1 of the third. For the year on row 21 these are rows 23
        // and 24.
        EXPECT_EQ(textAt(page, c.use.row + 2, 1, 16), "Redo from start ");
        EXPECT_EQ(cursor, (CursorState{c.use.row + 3, 1, true}));
    } else {
        // Blanks where the message would stand tell a refusal from a redo; the cursor is back at
        // the start of the field, on the prompt's own row.
        EXPECT_EQ(textAt(page, c.use.row + 2, 1, 15), std::string(15, ' '));
        EXPECT_EQ(cursor, (CursorState{c.use.row, c.use.inputColumn, true}));
        // Cleared cells hold character 0 and not a blank, so comparing them with spaces would
        // fail.
        EXPECT_EQ(textAt(page, c.use.row, c.use.inputColumn, 10), std::string(10, '\0'));
    }
}

// The label becomes the last part of the test's name, so it may hold only letters, digits and
// underscores and must be unique within its suite.
std::string caseName(const ::testing::TestParamInfo<TypedLine>& info) { return info.param.label; }

// Blanks and tabs are skipped even between digits, and letters after the number are ignored, while
// letters before it get the line refused. A comma, or text after a closing quote, makes a second
// item and leads to Redo; inside quotes the comma only ends the number, so "1995,5" in quotes
// gives 1995.
INSTANTIATE_TEST_SUITE_P(Reading, PromptAnswers,
                         ::testing::Values(TypedLine{"Plain", kYear, "1995", Outcome::Accepted, 1995},
                                           TypedLine{"TrailingLetters", kYear, "1995x", Outcome::Accepted, 1995},
                                           TypedLine{"BlankBetweenDigits", kYear, "19 95", Outcome::Accepted, 1995},
                                           TypedLine{"TabBetweenDigits", kYear, "19\t95", Outcome::Accepted, 1995},
                                           TypedLine{"SurroundingBlanks", kYear, "   1995   ", Outcome::Accepted, 1995},
                                           TypedLine{"PlusSign", kYear, "+1995", Outcome::Accepted, 1995},
                                           TypedLine{"Quoted", kYear, "\"1995\"", Outcome::Accepted, 1995},
                                           TypedLine{"Letters", kYear, "abc", Outcome::Refused},
                                           TypedLine{"Empty", kYear, "", Outcome::Refused},
                                           TypedLine{"LettersBeforeDigits", kYear, "x1995", Outcome::Refused},
                                           TypedLine{"Negative", kMonth, "-5", Outcome::Refused},
                                           TypedLine{"TwoItems", kYear, "1995,5", Outcome::Redo},
                                           TypedLine{"AfterTheQuote", kYear, "\"1995\"5", Outcome::Redo},
                                           TypedLine{"CommaInQuotes", kYear, "\"1995,5\"", Outcome::Accepted,
                                                     1995}),
                         caseName);

// Both bounds belong to the range, so each is tried with its nearest neighbour outside: 1899
// passes and 1898 does not, 12 passes and 13 does not.
INSTANTIATE_TEST_SUITE_P(Bounds, PromptAnswers,
                         ::testing::Values(TypedLine{"LowestYear", kYear, "1899", Outcome::Accepted, 1899},
                                           TypedLine{"HighestYear", kYear, "2099", Outcome::Accepted, 2099},
                                           TypedLine{"BeforeLowestYear", kYear, "1898", Outcome::Refused},
                                           TypedLine{"AfterHighestYear", kYear, "2100", Outcome::Refused},
                                           TypedLine{"FirstMonth", kMonth, "1", Outcome::Accepted, 1},
                                           TypedLine{"LastMonth", kMonth, "12", Outcome::Accepted, 12},
                                           TypedLine{"MonthZero", kMonth, "0", Outcome::Refused},
                                           TypedLine{"MonthThirteen", kMonth, "13", Outcome::Refused}),
                         caseName);

// The answer is rounded first, halves going to the even neighbour, and only then held against the
// bounds. So 12.5 becomes 12 and passes although it is above the highest month, while 0.5 becomes
// 0 and is refused. At the years, 1898.5 goes down to 1898 and 2099.5 up to 2100, both outside.
INSTANTIATE_TEST_SUITE_P(Rounding, PromptAnswers,
                         ::testing::Values(TypedLine{"HalfDownToEven", kMonth, "12.5", Outcome::Accepted, 12},
                                           TypedLine{"HalfUpToEven", kMonth, "1.5", Outcome::Accepted, 2},
                                           TypedLine{"TwoAndAHalf", kMonth, "2.5", Outcome::Accepted, 2},
                                           TypedLine{"HalfToZero", kMonth, "0.5", Outcome::Refused},
                                           TypedLine{"UpIntoTheYears", kYear, "1898.6", Outcome::Accepted, 1899},
                                           TypedLine{"HalfBelowTheYears", kYear, "1898.5", Outcome::Refused},
                                           TypedLine{"HalfAboveTheYears", kYear, "2099.5", Outcome::Refused},
                                           TypedLine{"DownIntoTheYears", kYear, "2099.4", Outcome::Accepted, 2099},
                                           TypedLine{"FractionWithoutDigitsBefore", kMonth, ".6", Outcome::Accepted,
                                                     1}),
                         caseName);

// 30000 and more, and anything below -32768, are refused before rounding could bring them in.
INSTANTIATE_TEST_SUITE_P(Limits, PromptAnswers,
                         ::testing::Values(TypedLine{"JustBelowTheTop", kAnyNumber, "29999.6", Outcome::Accepted,
                                                     30000},
                                           TypedLine{"TheTop", kAnyNumber, "30000", Outcome::Refused},
                                           TypedLine{"AboveTheTop", kAnyNumber, "32767", Outcome::Refused},
                                           TypedLine{"HugeNumber", kAnyNumber, std::string(40, '9'),
                                                     Outcome::Refused},
                                           TypedLine{"TheBottom", kAnyNumber, "-32768", Outcome::Accepted, -32768},
                                           TypedLine{"RoundsToTheBottom", kAnyNumber, "-32767.6", Outcome::Accepted,
                                                     -32768},
                                           TypedLine{"BelowTheBottom", kAnyNumber, "-32768.4", Outcome::Refused}),
                         caseName);

// The screen while the prompt waits is the golden year prompt; the answer echoes at the input column.
TEST(PromptScreen, EchoesTheAnswerAtTheInputColumn) {
    HeadlessConsole hc;
    typeLine(hc, "1995");
    EXPECT_EQ(ask(hc, kYear), 1995);
    EXPECT_EQ(cellsAt(hc.console.page(0), 21, 23, 4), cellsOf("1995", 15, 1));
}

TEST(PromptScreen, ClearsTenCellsBeforeEachTryAndLeavesWhatStandsBeyondThem) {
    HeadlessConsole hc;
    // Fourteen letters fill columns 23 to 36, four more than the ten cells the prompt clears, and
    // having no digits they are refused.
    typeLine(hc, "abcdefghijklmn");
    // The checkpoint stands between the two lines in the script, so it runs when the prompt waits
    // for the second try: after the field was cleared and before 1996 is echoed.
    hc.backend.pushCheckpoint([&] {
        const Page& page = hc.backend.presentedPage();
        SCOPED_TRACE(pageText(page));
        EXPECT_EQ(cellsAt(page, 21, 23, 10), cellsOf(std::string(10, '\0'), 15, 1));
        EXPECT_EQ(cellsAt(page, 21, 33, 4), cellsOf("klmn", 15, 1));
        EXPECT_EQ(hc.backend.presentedCursor(), (CursorState{21, 23, true}));
    });
    typeLine(hc, "1996");
    EXPECT_EQ(ask(hc, kYear), 1996);
    const Page& page = hc.console.page(0);
    // From column 2 on: 21 cells of prompt, 4 of the new answer, 6 still cleared and the 4 letters
    // left over, 35 in all.
    EXPECT_EQ(textAt(page, 21, 2, 35), std::string("Year (1899 to 2099): 1996") + std::string(6, '\0') + "klmn");
    EXPECT_EQ(textAt(page, 25, 1, 44), " Input new Year and month then press [ENTER]");
}

// Asked on row 10, so that nothing scrolls while the rows below fill.
TEST(PromptScreen, RedoReadsTheNextLineBelowTheMessage) {
    HeadlessConsole hc;
    typeLine(hc, "1995,5");
    typeLine(hc, "1997");
    // One call consumes both lines: the first leads to the message, the second gives the return
    // value.
    EXPECT_EQ(ask(hc, kAnyNumber), 1997);
    const Page& page = hc.console.page(0);
    SCOPED_TRACE(pageText(page));
    EXPECT_EQ(textAt(page, 10, 10, 6), "1995,5");
    EXPECT_EQ(textAt(page, 11, 1, 80), std::string(80, ' ')) << "the row the line ended on";
    EXPECT_EQ(cellsAt(page, 12, 1, 15), cellsOf("Redo from start", 15, 1));
    // The second answer echoes from column 1 of the row below the message, without the prompt's
    // text before it.
    EXPECT_EQ(cellsAt(page, 13, 1, 4), cellsOf("1997", 15, 1));
}

TEST(PromptScreen, KeepsTheYearLineWhileTheMonthIsAsked) {
    HeadlessConsole hc;
    typeLine(hc, "1995");
    // The first ask() uses up the year line, so this runs inside the second one, once the month
    // prompt is written and waiting.
    hc.backend.pushCheckpoint([&] {
        const Page& page = hc.backend.presentedPage();
        SCOPED_TRACE(pageText(page));
        EXPECT_EQ(cellsAt(page, 21, 2, 25), cellsOf("Year (1899 to 2099): 1995", 15, 1));
        EXPECT_EQ(cellsAt(page, 22, 2, 17), cellsOf("Month (1 to 12): ", 15, 1));
        EXPECT_EQ(hc.backend.presentedCursor(), (CursorState{22, 19, true}));
    });
    typeLine(hc, "12");
    EXPECT_EQ(ask(hc, kYear), 1995);
    EXPECT_EQ(ask(hc, kMonth), 12);
    EXPECT_TRUE(hc.console.cursor().visible) << "left for the month view to hide";
}

}  // namespace
}  // namespace bm::test
