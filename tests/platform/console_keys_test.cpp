// Keys compared, polling, waiting for one key, and the page shown before each wait.

#include <gtest/gtest.h>

#include <string>

#include "platform/errors/run_error.h"
#include "support/headless_console.h"

namespace bm {
namespace {

using test::textAt;

// Scripts keys, mouse events and pastes for a console on a headless backend and checks what each
// kind of wait returns, skips or shows. The script is played in order while the console waits,
// with checkpoints run between the events, so whatever a wait should meet has to be pushed before
// the call. A wait that finds the script empty throws ProgramEnd. Key comparison and the mapping
// between letters and Alt scan codes are checked from tables, without a console.
struct SameKeyCase {
    KeyEvent a, b;
    bool same;
};

class SameKey : public ::testing::TestWithParam<SameKeyCase> {};

// Keys tell apart as the console's key read does: a character by its code, an extended key
// by its scan code, modifiers not at all.
TEST_P(SameKey, ComparesTheCharacterOrTheScanCode) {
    const SameKeyCase& c = GetParam();
    EXPECT_EQ(sameKey(c.a, c.b), c.same);
    // The comparison has to give the same answer with its arguments swapped.
    EXPECT_EQ(sameKey(c.b, c.a), c.same);
}

// Code 13 matches even with another scan code and Shift held, since a character goes by its code.
// The Left entry uses one number as a scan code and as a character code, and these must stay two
// different keys.
INSTANTIATE_TEST_SUITE_P(Console, SameKey,
                         ::testing::Values(SameKeyCase{charKey('n'), charKey('n'), true},
                                           SameKeyCase{charKey('n'), charKey('N'), false},
                                           SameKeyCase{charKey(13), KeyEvent{13, 28, mod::Shift}, true},
                                           SameKeyCase{extendedKey(scan::Up), extendedKey(scan::Up, mod::Ctrl), true},
                                           SameKeyCase{extendedKey(scan::Up), extendedKey(scan::Down), false},
                                           SameKeyCase{extendedKey(scan::Left), charKey(scan::Left), false},
                                           SameKeyCase{extendedKey(scan::Delete), charKey(127), false}));

class ConsoleKeys : public ::testing::Test {
protected:
    // The two references below bind to members of this object, so it must be declared before them.
    // Each test gets a new fixture and so starts with an empty script.
    test::HeadlessConsole headless;
    HeadlessBackend& keys = headless.backend;
    Console& console = headless.console;
};

TEST_F(ConsoleKeys, WaitKeyGivesZeroForAnExtendedKeyAndConsumesItWhole) {
    keys.pushExtended(scan::F1);
    keys.pushKey('y');
    EXPECT_EQ(console.waitKey(), '\0');
    // If the extended key were handed out as a zero followed by its scan code, this second wait
    // would return the scan code instead of 'y'.
    EXPECT_EQ(console.waitKey(), 'y');
}

TEST_F(ConsoleKeys, AwaitKeySkipsMouseEvents) {
    keys.push(MouseEvent{MouseEvent::Action::Press, 0, 3, 4, 0});
    keys.pushExtended(scan::Right);
    // The press queued first is dropped, and the key comes back whole, with the scan code that
    // waitKey leaves out.
    EXPECT_EQ(console.awaitKey(), extendedKey(scan::Right));
}

TEST_F(ConsoleKeys, WaitingOnADryScriptEndsTheRun) {
    EXPECT_THROW(console.waitKey(), ProgramEnd);
    EXPECT_THROW(console.awaitKey(), ProgramEnd);
    EXPECT_THROW(console.waitEvent(), ProgramEnd);
    EXPECT_THROW(console.readItem(), ProgramEnd);
}

TEST_F(ConsoleKeys, WaitEventDeliversEveryKindOfEvent) {
    const MouseEvent click{MouseEvent::Action::Release, 2, 10, 20, mod::Ctrl};
    keys.push(click);
    keys.push(PasteEvent{"x"});
    // Events arrive in the order they were pushed, the mouse event with its button, position and
    // modifiers unchanged.
    EXPECT_EQ(console.waitEvent(), InputEvent{click});
    EXPECT_EQ(console.waitEvent(), InputEvent{PasteEvent{"x"}});
}

TEST_F(ConsoleKeys, EveryWaitShowsTheVisiblePageFirst) {
    console.locate(25, 2);
    console.print(" Instructions (y/N?) ");
    std::string seen;
    CursorState cursorSeen;
    // Runs inside the wait, before 'y' is delivered, so it sees what a user would see when asked
    // for the key.
    keys.pushCheckpoint([&] {
        seen = textAt(keys.presentedPage(), 25, 2, 21);
        cursorSeen = keys.presentedCursor();
    });
    keys.pushKey('y');
    EXPECT_EQ(console.waitKey(), 'y');
    EXPECT_EQ(seen, " Instructions (y/N?) ");
    // The 21 characters start in column 2 and end in column 22, which leaves the cursor in column
    // 23, still hidden.
    EXPECT_EQ(cursorSeen, (CursorState{25, 23, false}));
}

TEST_F(ConsoleKeys, CellsChangedByTheToolkitArePresentedByTheNextWait) {
    const Cell written{'T', 7, 0, false};
    console.writeCells(5, 10, std::span<const Cell>(&written, 1));
    // Starts at zero so that the test also fails if the checkpoint is not run. There is no flush
    // here: the wait itself must present the cell.
    std::uint8_t seen = 0;
    keys.pushCheckpoint([&] { seen = test::cellAt(keys.presentedPage(), 5, 10).ch; });
    keys.pushKey('k');
    EXPECT_EQ(console.waitKey(), 'k');
    EXPECT_EQ(seen, 'T');
}

TEST_F(ConsoleKeys, PauseShowsThePageAndToneReachesTheBackend) {
    console.print("bar");
    console.pause(std::chrono::milliseconds(30));
    EXPECT_EQ(textAt(keys.presentedPage(), 1, 1, 3), "bar");
    console.tone(800, 1);
    // Stops the test before the indexing below would read from an empty list.
    ASSERT_EQ(keys.tones().size(), 1u);
    EXPECT_EQ(keys.tones()[0].hertz, 800);
    EXPECT_EQ(keys.tones()[0].ticks, 1);
}

TEST_F(ConsoleKeys, DateAndTimeComeFromTheClock) {
    // These strings are what the headless console's clock gives and have to change along with it.
    EXPECT_EQ(console.dateText(), "03-15-1995");
    EXPECT_EQ(console.timeText(), "10:20:30");
}

struct AltLetterCase {
    char letter;
    std::uint8_t code;
};

class AltLetter : public ::testing::TestWithParam<AltLetterCase> {};

TEST_P(AltLetter, MapsBothWaysInEitherCase) {
    const auto [letter, code] = GetParam();
    EXPECT_EQ(scan::altLetter(letter), code);
    // Turns the capital into its small letter, 'Q' (81) into 'q' (113), so the table must hold
    // capitals. The way back from the code gives the capital in both cases.
    EXPECT_EQ(scan::altLetter(static_cast<char>(letter - 'A' + 'a')), code);
    EXPECT_EQ(scan::letterOfAltScan(code), letter);
}

// Codes run along the keyboard rows, not the alphabet: Q to P are 16-25, A to L 30-38 and Z to M
// 44-50. The table takes both ends of each row and two letters from within.
INSTANTIATE_TEST_SUITE_P(Console, AltLetter,
                         ::testing::Values(AltLetterCase{'Q', 16}, AltLetterCase{'E', 18}, AltLetterCase{'P', 25},
                                           AltLetterCase{'A', 30}, AltLetterCase{'F', 33}, AltLetterCase{'L', 38},
                                           AltLetterCase{'Z', 44}, AltLetterCase{'M', 50}));

TEST(AltLetterGaps, KeysThatAreNoLettersHaveNoLetter) {
    // Most of these codes lie just outside a letter row, such as 15 and 26 around 16-25, where a
    // range check that is off by one would show.
    for (std::uint8_t code : {0, 15, 26, 29, 39, 43, 51, 72}) EXPECT_EQ(scan::letterOfAltScan(code), 0) << int{code};
    for (char c : {'1', ' ', '[', '\0'}) EXPECT_EQ(scan::altLetter(c), 0) << int{c};
}

TEST(AltLetterRoundTrip, EveryLetterHasItsOwnCode) {
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        // Two letters sharing a code could not both come back, so this also proves that the codes
        // are distinct.
        EXPECT_EQ(scan::letterOfAltScan(scan::altLetter(letter)), letter);
    }
}

}  // namespace
}  // namespace bm
