/*
 * Checks what the terminal is put into and brought back from: the raw termios modes, the sequences
 * sent on entering and leaving, the smallest size the page fits, and the notice shown below that
 * size. The termios tests compare flags without a terminal. The sequences and the notice are
 * written to an emulated screen, whose modes, cells and cursor are then read.
 */
#include "platform/terminal/terminal_modes.h"

#include <gtest/gtest.h>

#include "platform/terminal/screen_placement.h"
#include "platform/terminal/size_notice.h"
#include "support/terminal_screen.h"

namespace bm {
namespace {

// A starting point unlike raw mode: the input, output and local flags that raw mode must clear are
// set here, and VMIN and VTIME differ from the 1 and 0 expected later. IUTF8, CREAD and VINTR are
// set to show that they survive.
termios cooked() {
    termios modes{};
    modes.c_iflag = ICRNL | IXON | IXOFF | BRKINT | IUTF8;
    modes.c_oflag = OPOST | ONLCR;
    modes.c_cflag = CS7 | CREAD | HUPCL;
    modes.c_lflag = ISIG | ICANON | IEXTEN | ECHO | ECHOE;
    modes.c_cc[VMIN] = 4;
    modes.c_cc[VTIME] = 3;
    modes.c_cc[VINTR] = 3;
    return modes;
}

struct FlagCase {
    const char* what;
    // A pointer to member, so that one test can look at the input, output, control and local flags
    // alike.
    tcflag_t termios::*field;
    tcflag_t flag;
    bool set;
};

void PrintTo(const FlagCase& c, std::ostream* out) { *out << c.what; }

class RawModeTest : public ::testing::TestWithParam<FlagCase> {};

TEST_P(RawModeTest, FlagIsAsRawModeNeedsIt) {
    const termios raw = rawModeOf(cooked());
    EXPECT_EQ((raw.*GetParam().field & GetParam().flag) != 0, GetParam().set) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Flags, RawModeTest,
    ::testing::Values(FlagCase{"no flow control: Ctrl+S/Ctrl+Q are keys", &termios::c_iflag, IXON, false},
                      FlagCase{"no input flow control", &termios::c_iflag, IXOFF, false},
                      FlagCase{"ENTER stays 13", &termios::c_iflag, ICRNL, false},
                      FlagCase{"break sends no signal", &termios::c_iflag, BRKINT, false},
                      FlagCase{"no signals: Ctrl+C/Ctrl+Z are keys", &termios::c_lflag, ISIG, false},
                      FlagCase{"bytes arrive at once", &termios::c_lflag, ICANON, false},
                      FlagCase{"no echo", &termios::c_lflag, ECHO, false},
                      FlagCase{"Ctrl+V is a key", &termios::c_lflag, IEXTEN, false},
                      FlagCase{"output as written", &termios::c_oflag, OPOST, false},
                      FlagCase{"eight bits", &termios::c_cflag, CS8, true},
                      FlagCase{"receiver left on", &termios::c_cflag, CREAD, true},
                      FlagCase{"UTF-8 setting kept", &termios::c_iflag, IUTF8, true}));

// VMIN 1 with VTIME 0 makes read() block until at least one byte is there, with no timer. The 4
// and 3 of cooked() would hold back a single key until more bytes came or the time between bytes
// ran out.
TEST(RawModeTest, ReadReturnsAfterOneByte) {
    const termios raw = rawModeOf(cooked());
    EXPECT_EQ(raw.c_cc[VMIN], 1);
    EXPECT_EQ(raw.c_cc[VTIME], 0);
    EXPECT_EQ(raw.c_cc[VINTR], 3);  // the characters themselves stay as they were
}

TEST(TerminalSequencesTest, EnterAndLeaveSetAndUndoEveryMode) {
    test::TerminalScreen screen(25, 80);
    screen.write(kEnterWithMouse);
    EXPECT_TRUE(screen.altScreen());
    EXPECT_FALSE(screen.cursor().visible);
    // 7 is automatic wrapping, 25 the cursor, 1002 mouse presses and drags, 1006 the SGR form of
    // mouse reports, 2004 bracketed paste and 1049 the alternate screen.
    const std::pair<int, int> entered[] = {{7, 0}, {25, 0}, {1002, 1}, {1006, 1}, {2004, 1}, {1049, 1}};
    for (const auto& [mode, value] : entered) EXPECT_EQ(screen.decMode(mode), value) << mode;
    screen.write(kLeaveSequence);
    EXPECT_FALSE(screen.altScreen());
    EXPECT_TRUE(screen.cursor().visible);
    // Leaving must turn each mode the other way: 7 goes from 0 to 1, and 1002 from 1 to 0.
    for (const auto& [mode, value] : entered) EXPECT_EQ(screen.decMode(mode), 1 - value) << mode;
}

TEST(TerminalSequencesTest, EnterWithoutMouseSetsNoMouseMode) {
    test::TerminalScreen screen(25, 80);
    screen.write(kEnterSequence);
    EXPECT_EQ(screen.decMode(2004), 1);
    // -1 is a mode that was neither set nor reset, so even switching one of these off would fail
    // here.
    for (const int mode : {9, 1000, 1002, 1003, 1006}) EXPECT_EQ(screen.decMode(mode), -1) << mode;
}

// On a terminal that refuses the alternate screen, leaving gives the shell a cleared screen
// in the default colours with the cursor home.
TEST(TerminalSequencesTest, LeavingWithoutAlternateScreenClearsToDefaultColours) {
    test::TerminalScreen screen(25, 80, {.altScreen = false});
    screen.write(kEnterWithMouse);
    // Leaves the screen hard to tidy: filled with blue, text in the middle, the cursor near the
    // bottom right corner and red as the current background. Erasing uses the current background,
    // so the colours have to be reset before the screen is cleared.
    screen.write("\x1b[44;93m\x1b[2J\x1b[5;5HBlue all over\x1b[25;70H\x1b[41m  ");
    screen.write(kLeaveSequence);
    EXPECT_FALSE(screen.altScreen());
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            const test::ScreenCell cell = screen.cell(row, column);
            // ASSERT stops at the first wrong cell instead of reporting up to 2000 of them.
            ASSERT_EQ(cell, test::ScreenCell{}) << row << ", " << column;
            ASSERT_EQ(cell.fg, test::ScreenCell::kDefaultColour) << row << ", " << column;
        }
    }
    EXPECT_EQ(screen.cursor(), (test::ScreenCursor{1, 1, true}));
    // Cleared cells do not show which colours are current; newly written text does, as the shell's
    // prompt would.
    screen.write("$ ");
    EXPECT_EQ(screen.cell(1, 1).bg, test::ScreenCell::kDefaultColour);
    EXPECT_EQ(screen.cell(1, 1).fg, test::ScreenCell::kDefaultColour);
}

struct SizeCase {
    int rows;
    int columns;
    bool fits;
};

// Printed with the columns first, the other way round from the fields.
void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.columns << " x " << c.rows; }

class SizeCheckTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SizeCheckTest, PageNeedsEightyByTwentyThree) {
    EXPECT_EQ(pageFits(GetParam().rows, GetParam().columns), GetParam().fits);
}

// 80 x 23 is the smallest size that fits, and one row or one column less does not. Plenty of rows
// cannot make up for missing columns, as 40 x 60 shows.
INSTANTIATE_TEST_SUITE_P(Sizes, SizeCheckTest,
                         ::testing::Values(SizeCase{25, 80, true}, SizeCase{24, 80, true}, SizeCase{23, 80, true},
                                           SizeCase{22, 80, false}, SizeCase{23, 79, false},
                                           SizeCase{24, 79, false}, SizeCase{25, 79, false}, SizeCase{50, 200, true},
                                           SizeCase{1, 1, false}, SizeCase{60, 40, false}));

TEST(SizeNoticeTest, AsksForALargerWindowAndNamesTheSize) {
    test::TerminalScreen screen(20, 60);
    screen.write(kEnterSequence);
    // Something for the notice to clear away.
    screen.write("old content");
    screen.write(sizeNotice(20, 60));
    // The trailing space in each expected text shows that the sentence ends there, with nothing of
    // the old content behind it.
    EXPECT_EQ(screen.rowText(1).substr(0, 24), "Please make this window ");
    EXPECT_EQ(screen.rowText(2).substr(0, 18), "at least 80 x 23. ");
    // sizeNotice() takes rows before columns, but the text names the columns first.
    EXPECT_EQ(screen.rowText(3).substr(0, 19), "It is now 60 x 20. ");
    EXPECT_EQ(screen.cell(1, 1).fg, test::ScreenCell::kDefaultColour);
    // The notice takes three rows; the others must be blank over the full 60 columns.
    for (int row = 4; row <= 20; ++row) EXPECT_EQ(screen.rowText(row), std::string(60, ' ')) << row;
}

}  // namespace
}  // namespace bm
