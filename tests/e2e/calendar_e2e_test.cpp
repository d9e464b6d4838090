// The real brindlemark in a pseudo-terminal, its screen read through a terminal emulator.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "e2e/calendar_screen.h"
#include "e2e/calendar_session.h"
#include "store/message_store.h"
#include "support/pty_session.h"
#include "support/temp_directory.h"

namespace bm::test {
namespace {

// A CAL.MSG with a message on day 3 of this month and of the next, so the run finds one
// whichever side of a month's end it starts.
std::string messagesOnTheThird() {
    // In December 2026 the keys are "December 3, 2026" and "January 3, 2027", since next() carries
    // the year over; the file is two records of 420 bytes.
    const CalendarMonth now = CalendarMonth::today();
    return messageRecordBytes(now.dateKey(3), "a message") + messageRecordBytes(now.next().dateKey(3), "a message");
}

TEST(Brindlemark, GoesFromTheTitleScreenToTheMonthViewAndEndsOnEsc) {
    TempDirectory directory;
    directory.write(kMessageFileName, messagesOnTheThird());
    PtySession session = startCalendarIn(directory);

    // textIs looks at the screen once and does not wait, so the text has to be awaited before its
    // colours are compared.
    ASSERT_TRUE(session.waitForText(25, 2, " Instructions (y/N?) ")) << session.screen().text();
    EXPECT_TRUE(textIs(session.screen(), 25, 2, " Instructions (y/N?) ", ansi::LightRed, ansi::Black));
    EXPECT_TRUE(textIs(session.screen(), 16, 29, " Brindlemark  v1.0 ", ansi::LightCyan, ansi::Red));
    session.send("n");

    ASSERT_TRUE(session.waitForText(1, 32, "Brindlemark v1.0")) << session.screen().text();
    // The help line must be there before monthOnScreen reads the clock panel: it passes the digits
    // to std::stoi, which throws on blank cells.
    ASSERT_TRUE(session.waitForText(25, 2, "[ARROW ")) << session.screen().text();
    // The month comes from the program's own clock panel, so every position below follows what the
    // program believes today is.
    const CalendarMonth month = monthOnScreen(session.screen());
    EXPECT_TRUE(textIs(session.screen(), 1, 32, "Brindlemark v1.0", ansi::Blue, ansi::LightGrey));
    EXPECT_EQ(session.cell(1, 1), cell(U' ', ansi::Blue, ansi::LightGrey));
    EXPECT_TRUE(textIs(session.screen(), 3, month.titleColumn(), month.title(), ansi::Yellow, ansi::Blue));
    EXPECT_TRUE(textIs(session.screen(), 5, 1, "Su    M   Tu    W   Th    F   Sa", ansi::BrightWhite, ansi::Blue));
    EXPECT_EQ(session.cell(6, 40), cell(U'─', ansi::BrightWhite, ansi::Blue));
    EXPECT_EQ(session.cell(8, 38), cell(U'│', ansi::BrightWhite, ansi::Blue));
    EXPECT_TRUE(textIs(session.screen(), 9, 44, "Total:", ansi::LightGrey, ansi::Blue));
    // Both records count, although only one of them falls in the month on view.
    EXPECT_TRUE(textIs(session.screen(), 9, 50, " 2 ", ansi::BrightWhite, ansi::Blue));
    // The arrows are compared cell by cell because textIs takes one byte per cell, and these
    // glyphs are longer than one byte in UTF-8.
    EXPECT_EQ(textAt(session, 25, 1, 8), " [ARROW ");
    EXPECT_EQ(session.cell(25, 9), cell(U'←', ansi::Black, ansi::LightGrey));
    EXPECT_EQ(session.cell(25, 12), cell(U'↓', ansi::Black, ansi::LightGrey));
    for (int c : {79, 80}) {
        EXPECT_EQ(session.cell(25, c).glyph, U'█') << c;
        EXPECT_EQ(session.cell(25, c).fg, ansi::LightGrey) << c;
    }

    // The view opens with day 1 selected. In a month beginning on a Friday, day 1 stands at row 7,
    // column 26, and day 3 at row 8, column 1.
    EXPECT_TRUE(textIs(session.screen(), month.dayRow(1), month.dayColumn(1), " 1   ", ansi::Yellow, ansi::Black));
    EXPECT_TRUE(textIs(session.screen(), month.dayRow(3), month.dayColumn(3), " 3   ", ansi::Blue, ansi::LightGrey));

    // Two steps right: the selected day with a message blinks.
    session.send("\x1b[C\x1b[C");
    // Moving the selection alters only colours and blinking, not the text, so a text wait would
    // succeed too early. Column + 1 holds the digit of a one-digit day.
    ASSERT_TRUE(session.waitFor([&](const TerminalScreen& screen) {
        return screen.cell(month.dayRow(3), month.dayColumn(3) + 1).blink;
    })) << session.screen().text();
    EXPECT_TRUE(
        textIs(session.screen(), month.dayRow(3), month.dayColumn(3), " 3   ", ansi::Yellow, ansi::Black, true));
    // Day 1 has no message, so it falls back to the plain colours once the selection leaves it.
    EXPECT_TRUE(textIs(session.screen(), month.dayRow(1), month.dayColumn(1), " 1   ", ansi::LightGrey, ansi::Blue));

    session.send("\x1b");
    EXPECT_TRUE(exitedWith(session.waitExit(), 0));
    // Compared only after the exit: the terminal modes must be back as they were before the
    // program ran.
    EXPECT_TRUE(sameModes(session.modes(), session.initialModes()));
    EXPECT_FALSE(session.screen().altScreen());
    // Browsing without editing must leave every byte of the file as it was.
    EXPECT_EQ(directory.read(kMessageFileName), messagesOnTheThird());
}

TEST(Brindlemark, InAnEmptyDirectoryCreatesAnEmptyMessageFile) {
    TempDirectory directory;
    PtySession session = startCalendarIn(directory);
    ASSERT_TRUE(reachMonthView(session));
    // The wait makes sure the file has been counted before ESC ends the run.
    ASSERT_TRUE(session.waitForText(9, 44, "Total: 0 messages in file")) << session.screen().text();
    session.send("\x1b");
    EXPECT_TRUE(exitedWith(session.waitExit(), 0));
    ASSERT_TRUE(directory.exists(kMessageFileName));
    EXPECT_EQ(directory.read(kMessageFileName), "");
}

struct Invocation {
    std::string arguments;  // as typed after the program's name
    int status;
    // Both are prefixes, and an empty one matches any output.
    std::string_view stdoutBegins;
    std::string_view stderrBegins;
};

class WithoutATerminal : public ::testing::TestWithParam<Invocation> {};

// Standard input and output are files here, never a terminal.
TEST_P(WithoutATerminal, AnswersOnStandardStreamsAndLeavesTheDirectoryAlone) {
    const Invocation& c = GetParam();
    TempDirectory directory;
    // The paths are quoted but the arguments are not, so the shell splits "a b" into two
    // arguments.
    const std::string command = "cd '" + directory.path() + "' && '" + brindlemarkBinary() + "' " + c.arguments +
                                " </dev/null >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    // system() returns a wait status, so the exit code has to be taken out of it; the shell passes
    // on the code of the last command it ran.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.status);
    const std::string out = directory.read("out.txt");
    const std::string err = directory.read("err.txt");
    EXPECT_TRUE(out.starts_with(c.stdoutBegins)) << out;
    EXPECT_TRUE(err.starts_with(c.stderrBegins)) << err;
    if (!err.empty()) {
        // The first newline must also be the last character. A message with no newline fails as
        // well, since find then gives npos.
        EXPECT_EQ(err.find('\n'), err.size() - 1) << "more than one line: " << err;
    }
    EXPECT_FALSE(directory.exists(kMessageFileName));
}

// The cases tell four exit codes apart: 0 for help and version, 1 for the calendar started without
// a terminal, 2 for arguments it does not accept, and 3 for a missing message file.
INSTANTIATE_TEST_SUITE_P(Brindlemark, WithoutATerminal,
                         ::testing::Values(Invocation{"", 1, "", "brindlemark: "},
                                           Invocation{"--help", 0, "Usage: brindlemark", ""},
                                           Invocation{"--version", 0, "brindlemark 1.0\n", ""},
                                           Invocation{"--frobnicate", 2, "", "brindlemark: unexpected argument"},
                                           Invocation{"a b", 2, "", "brindlemark: unknown command 'a'"},
                                           // Reading commands never create the message file.
                                           Invocation{"today", 3, "", "brindlemark: no message file CAL.MSG here"},
                                           Invocation{"list 2026-01-01", 3, "", "brindlemark: no message file CAL.MSG here"},
                                           Invocation{"export", 3, "", "brindlemark: no message file CAL.MSG here"}));

}  // namespace
}  // namespace bm::test
