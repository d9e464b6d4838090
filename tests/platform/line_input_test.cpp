// Line input: echo, editing, the length limit, Ctrl+C, and the one-item rule.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/console/line_item.h"
#include "platform/errors/run_error.h"
#include "support/headless_console.h"

namespace bm {
namespace {

using test::cellAt;
using test::cellsAt;
using test::cellsOf;

// `item` is empty (`nullopt`) when the line does not hold exactly one item. That differs from an
// empty string, which is a valid item, as for a blank line.
struct ItemCase {
    const char* line;
    std::optional<std::string> item;
};

class LineItem : public ::testing::TestWithParam<ItemCase> {};

TEST_P(LineItem, IsTheOneItemOfTheLine) {
    EXPECT_EQ(singleLineItem(GetParam().line), GetParam().item) << '[' << GetParam().line << ']';
}

// Blanks around an item go, but blanks inside quotes stay. A quote counts only as the first
// character after the blanks: in `ab"c,d"` it is plain text, so the comma still splits the line.
// After a closing quote only blanks may follow, and an unclosed quote runs to the end of the line.
INSTANTIATE_TEST_SUITE_P(
    Console, LineItem,
    ::testing::Values(ItemCase{"1995", "1995"}, ItemCase{"  1995  ", "1995"}, ItemCase{"\t \t12\t", "12"},
                      ItemCase{"", ""}, ItemCase{"   ", ""}, ItemCase{"a b", "a b"}, ItemCase{"ab\"c", "ab\"c"},
                      ItemCase{"\"a,b\"", "a,b"}, ItemCase{"  \"x y \"  ", "x y "}, ItemCase{"\"\"", ""},
                      ItemCase{"\"open", "open"}, ItemCase{"1995,5", std::nullopt}, ItemCase{",", std::nullopt},
                      ItemCase{"12 ,", std::nullopt}, ItemCase{"\"12\"x", std::nullopt},
                      ItemCase{"\"12\",3", std::nullopt}, ItemCase{"ab\"c,d\"", std::nullopt}));

// Each test queues its whole script before calling `readItem`, which then consumes it. Checkpoints
// therefore run in the middle of the read and see the screen as it stood once the keys before them
// were handled.
class LineInput : public ::testing::Test {
protected:
    // Input begins where the year prompt leaves the cursor, in the prompt's colours.
    void SetUp() override {
        console.setColor(15, 1);
        console.locate(21, 23);
    }
    const Page& page() const { return console.page(0); }
    const Page& shown() const { return keys.presentedPage(); }

    // Declared ahead of `keys` and `console`, because members are initialised in declaration order
    // and both references bind to parts of this object.
    test::HeadlessConsole headless;
    HeadlessBackend& keys = headless.backend;
    Console& console = headless.console;
};

TEST_F(LineInput, EchoesAtTheCursorAndEndsWithTheCursorOnTheNextRow) {
    keys.pushText("19");
    keys.pushCheckpoint([&] {
        EXPECT_EQ(cellsAt(shown(), 21, 23, 2), cellsOf("19", 15, 1));
        // Two characters echoed from column 23 fill 23 and 24, which leaves the cursor on 25.
        EXPECT_EQ(keys.presentedCursor().column, 25);
    });
    keys.pushText("95\r");

    EXPECT_EQ(console.readItem(), "1995");
    EXPECT_EQ(cellsAt(page(), 21, 23, 4), cellsOf("1995", 15, 1));
    EXPECT_EQ(console.cursorRow(), 22);
    EXPECT_EQ(console.cursorColumn(), 1);
}

TEST_F(LineInput, LeadingAndTrailingBlanksAreDropped) {
    keys.pushText("   42  \r");
    EXPECT_EQ(console.readItem(), "42");
}

// Runs the same edit with byte 8 and byte 127, since either may arrive for the Backspace key.
class LineInputBackspace : public LineInput, public ::testing::WithParamInterface<std::uint8_t> {};

TEST_P(LineInputBackspace, RemovesTheLastCharacterAndBlanksItsCell) {
    keys.pushText("19x");
    keys.pushKey(GetParam());
    keys.pushCheckpoint([&] {
        // The erased cell keeps the input colours 15 on 1; it does not go back to a default cell.
        EXPECT_EQ(cellAt(shown(), 21, 25), (Cell{' ', 15, 1, false}));
        EXPECT_EQ(keys.presentedCursor().column, 25);
    });
    keys.pushText("95\r");
    EXPECT_EQ(console.readItem(), "1995");
}

INSTANTIATE_TEST_SUITE_P(Console, LineInputBackspace, ::testing::Values(std::uint8_t{8}, std::uint8_t{127}));

// With nothing typed there is nothing to erase, so the cursor must not step left into the prompt.
// The 5 has to land on column 23.
TEST_F(LineInput, BackspaceOnAnEmptyLineDoesNothing) {
    keys.pushKey(8);
    keys.pushText("5\r");
    EXPECT_EQ(console.readItem(), "5");
    EXPECT_EQ(cellAt(page(), 21, 23).ch, '5');
    EXPECT_EQ(cellAt(page(), 21, 22).ch, ' ');
}

TEST_F(LineInput, ExtendedKeysMouseAndControlCharactersAreIgnored) {
    keys.pushKey('1');
    keys.pushExtended(scan::Left);
    keys.push(MouseEvent{});
    keys.pushKey(9);
    keys.pushKey(27);
    keys.pushText("2\r");
    EXPECT_EQ(console.readItem(), "12");
    EXPECT_EQ(cellsAt(page(), 21, 23, 2), cellsOf("12", 15, 1));
    // A default `Cell` proves the position was never written, whereas an echoed and erased
    // character would leave a blank in 15 on 1.
    EXPECT_EQ(cellAt(page(), 21, 25), Cell{}) << "nothing echoed for the ignored keys";
}

// The pasted CR and LF are dropped and do not end the line, so 19 and 95 join up and only the
// typed Enter finishes the read.
TEST_F(LineInput, PastedTextIsTypedWithoutItsLineBreaks) {
    keys.push(PasteEvent{"19\r\n95"});
    keys.pushKey('\r');
    EXPECT_EQ(console.readItem(), "1995");
}

// The line holds at most 255 characters. The refused Z is neither echoed nor stored, and the
// cursor stays put.
TEST_F(LineInput, The256thCharacterRingsTheBellAndIsRefused) {
    console.locate(1, 1);
    keys.pushText(std::string(255, 'a') + "Z");
    keys.pushCheckpoint([&] {
        EXPECT_EQ(cellAt(shown(), 4, 15).ch, 'a');  // 255 = 3 rows of 80 and 15
        EXPECT_EQ(cellAt(shown(), 4, 16).ch, ' ');
        EXPECT_EQ(keys.presentedCursor(), (CursorState{4, 16, false}));
    });
    // Erasing one of the 255 makes room again, so the b is accepted without a second tone: 254 a's
    // and one b.
    keys.pushKey(8);
    keys.pushText("b\r");

    EXPECT_EQ(console.readItem(), std::string(254, 'a') + "b");
    ASSERT_EQ(keys.tones().size(), 1u);
    EXPECT_EQ(keys.tones()[0].hertz, 800);
    EXPECT_EQ(keys.tones()[0].ticks, 1);
}

// The 80 a's fill row 1 and the b lands on row 2, column 1. The first Backspace erases the b, the
// second must go back over the row end to column 80, leaving 79 a's.
TEST_F(LineInput, BackspaceFollowsTheEchoBackAcrossTheWrap) {
    console.locate(1, 1);
    keys.pushText(std::string(80, 'a') + "b");
    keys.pushKey(8);
    keys.pushKey(8);
    keys.pushCheckpoint([&] {
        EXPECT_EQ(cellAt(shown(), 2, 1), (Cell{' ', 15, 1, false}));
        EXPECT_EQ(cellAt(shown(), 1, 80), (Cell{' ', 15, 1, false}));
        EXPECT_EQ(cellAt(shown(), 1, 79).ch, 'a');
        EXPECT_EQ(keys.presentedCursor(), (CursorState{1, 80, false}));
    });
    keys.pushKey('\r');
    EXPECT_EQ(console.readItem(), std::string(79, 'a'));
}

TEST_F(LineInput, BackspaceFindsItsCellsAfterTheRowsMovedUp) {
    console.locate(24, 75);
    keys.pushText("abcdefghij");  // six on row 24, then the wrap moves them up to row 23
    keys.pushCheckpoint([&] {
        EXPECT_EQ(test::textAt(shown(), 23, 75, 6), "abcdef");
        EXPECT_EQ(test::textAt(shown(), 24, 1, 4), "ghij");
    });
    // Five erasures take j, i, h and g from row 24 and then f from row 23. The f was typed on row
    // 24, so a remembered screen position would be one row too low after the scroll.
    for (int i = 0; i < 5; ++i) keys.pushKey(8);
    keys.pushCheckpoint([&] {
        EXPECT_EQ(test::textAt(shown(), 23, 75, 6), "abcde ");
        EXPECT_EQ(test::textAt(shown(), 24, 1, 4), "    ");
        EXPECT_EQ(keys.presentedCursor(), (CursorState{23, 80, false}));
    });
    keys.pushKey('\r');
    EXPECT_EQ(console.readItem(), "abcde");
}

// Here the echo continues on the row above, from row 25 to row 24, so Backspace has to go from row
// 24, column 1 down to row 25, column 80.
TEST_F(LineInput, EchoOnRow25WrapsAboveItWithoutMovingRow25) {
    console.locate(25, 1);
    keys.pushText(std::string(80, 'r') + "s");
    keys.pushCheckpoint([&] {
        EXPECT_EQ(test::textAt(shown(), 25, 1, 80), std::string(80, 'r'));
        EXPECT_EQ(cellAt(shown(), 24, 1).ch, 's');
    });
    keys.pushKey(8);
    keys.pushKey(8);
    keys.pushCheckpoint([&] {
        EXPECT_EQ(cellAt(shown(), 24, 1).ch, ' ');
        EXPECT_EQ(cellAt(shown(), 25, 80).ch, ' ');
        EXPECT_EQ(cellAt(shown(), 25, 79).ch, 'r');
    });
    keys.pushKey('\r');
    EXPECT_EQ(console.readItem(), std::string(79, 'r'));
}

TEST_F(LineInput, CtrlCPrintsBreakEndsTheLineAndEndsTheProgram) {
    keys.pushText("12");
    keys.pushKey(3);
    // If Ctrl+C were ignored, these keys would complete the line as 123 and `readItem` would
    // return instead of throwing.
    keys.pushText("3\r");
    EXPECT_THROW(console.readItem(), ProgramEnd);
    EXPECT_EQ(cellsAt(page(), 21, 23, 9), cellsOf("12*Break*", 15, 1));
    EXPECT_EQ(console.cursorRow(), 22);
    EXPECT_EQ(console.cursorColumn(), 1);
    EXPECT_EQ(test::textAt(shown(), 21, 25, 7), "*Break*");
    EXPECT_EQ(keys.linesAfterEnd(), std::vector<std::string>{"*Break*"}) << "for the screen after the end";
}

// Enter moves from row 10 to row 11, which stays blank; the message takes row 12 and the new read
// starts on row 13. The second bad line repeats the pattern: input on 13, message on 15, input
// again on 16.
TEST_F(LineInput, SeveralItemsShowRedoFromStartAndReadAgainBelowIt) {
    console.locate(10, 5);
    keys.pushText("1995,5\r");
    keys.pushCheckpoint([&] {
        EXPECT_EQ(test::textAt(shown(), 10, 5, 6), "1995,5");
        EXPECT_EQ(test::rowText(shown(), 11), std::string(80, ' '));
        EXPECT_EQ(cellsAt(shown(), 12, 1, 15), cellsOf("Redo from start", 15, 1));
        EXPECT_EQ(keys.presentedCursor(), (CursorState{13, 1, false}));
    });
    keys.pushText("\"12\"x\r");
    keys.pushText("1995\r");

    EXPECT_EQ(console.readItem(), "1995");
    EXPECT_EQ(test::textAt(page(), 13, 1, 5), "\"12\"x");
    EXPECT_EQ(test::textAt(page(), 15, 1, 15), "Redo from start");
    EXPECT_EQ(cellsAt(page(), 16, 1, 4), cellsOf("1995", 15, 1));
    EXPECT_EQ(console.cursorRow(), 17);
}

// The line is typed on row 22 and the message is written on row 24. Moving on from there scrolls
// rows up by one, so the checkpoint finds them on 21 and 23, with the cursor on the fresh row 24
// and the help line untouched.
TEST_F(LineInput, RedoFromStartNearTheBottomScrollsRowsAboveRow25) {
    console.locate(25, 1);
    console.print("help line");
    console.locate(22, 19);  // the month prompt's input column
    keys.pushText("1,2\r");
    keys.pushCheckpoint([&] {
        EXPECT_EQ(test::textAt(shown(), 21, 19, 3), "1,2");
        EXPECT_EQ(test::textAt(shown(), 23, 1, 15), "Redo from start");
        EXPECT_EQ(test::rowText(shown(), 24), std::string(80, ' '));
        EXPECT_EQ(test::textAt(shown(), 25, 1, 9), "help line");
        EXPECT_EQ(keys.presentedCursor(), (CursorState{24, 1, false}));
    });
    keys.pushText("7\r");
    EXPECT_EQ(console.readItem(), "7");
}

}  // namespace
}  // namespace bm
