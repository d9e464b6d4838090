// The text box: its properties and Change as the handlers see them, and typing, the
// caret and selection keys, wrapping, scrolling, paste, undo and the mouse as the user sees them.

#include <string>
#include <vector>

#include "platform/toolkit/text_rows.h"
#include "toolkit/toolkit_fixture.h"

namespace bm::test {
namespace {

// The tests on this fixture share one window whose text shows on rows 16-22 and columns 5-75,
// seven rows of 71 cells, inside a border on rows 15 and 23 and columns 4 and 76. The expected
// cells below follow from the 73 by 9 box that noteWindow() describes, so resizing it there moves
// them.
class TextBoxTest : public ToolkitTest {
protected:
    // Tests that need another handler or property define a changed copy of the window over this
    // one, and do so before their first noteText() or runModal().
    void SetUp() override { defineNoteWindow(); }

    // Loads the window with this text and selection, then runs the keys pushed so far.
    void editWith(std::string_view text, int start, int length = 0) {
        // The order matters: setText puts the caret back to 0, so the selection must be set after
        // it. Clearing the events last drops the Change that setText raised, so the tests count
        // only what the queued input causes. Input must be pushed before this call, because
        // runModal() returns once the script has run dry.
        TextBox& box = noteText();
        box.setText(std::string(text));
        box.setSelStart(start);
        box.setSelLength(length);
        events.clear();
        runModal();
    }
};

// Of the three calls only the first and the last alter the text, so two events are expected. The
// clear comes after noteText() to leave out what was logged before.
TEST_F(TextBoxTest, SettingTheSameTextRunsNoChange) {
    TextBox& box = noteText();
    events.clear();
    box.setText("abc");
    box.setText("abc");
    box.setText("");
    EXPECT_EQ(events, (std::vector<std::string>{"Change 0", "Change 0"}));
}

// The handler reads the text back through the window, so "one" ahead of "after" proves two things:
// the event ran inside setText, and the new text was already in place when it did.
TEST_F(TextBoxTest, ChangeRunsBeforeTheSetterReturns) {
    auto definition = noteWindow();
    std::vector<std::string> seen;
    definition.bindings.push_back(
        {"txtEdit", EventKind::Change, [&](Window& w, EventArgs&) { seen.push_back(w.textBox("txtEdit").text()); }});
    toolkit.define(definition);
    TextBox& box = noteText();
    box.setText("one");
    seen.push_back("after");
    EXPECT_EQ(seen, (std::vector<std::string>{"one", "after"}));
}

// The first text gets a selection of 3 and 4 so that the zeros at the end come from the second
// setText and not from a fresh box.
TEST_F(TextBoxTest, SetTextPutsTheCaretAtTheStartWithNothingSelected) {
    TextBox& box = noteText();
    box.setText("old text");
    box.setSelStart(3);
    box.setSelLength(4);
    box.setText("some text");
    EXPECT_EQ(box.selStart(), 0);
    EXPECT_EQ(box.selLength(), 0);
}

// The first pair is what the test sets, the second what the box must report after clamping.
struct SelectionCase {
    const char* label;
    int start, length;
    int wantStart, wantLength;
    const char* selected;
};

class Selection : public TextBoxTest, public ::testing::WithParamInterface<SelectionCase> {};

// The start is clamped before the length is set, and the length is then cut to what is left of the
// 11 characters. A start of 6 with length 50 gives 11 - 6 = 5, and a start of 50 becomes 11, which
// leaves 0. A start of -4 becomes 0 without shortening the length, so length 2 still selects "he".
TEST_P(Selection, StartAndLengthClampToTheText) {
    TextBox& box = noteText();
    box.setText("hello world");
    box.setSelStart(GetParam().start);
    box.setSelLength(GetParam().length);
    EXPECT_EQ(box.selStart(), GetParam().wantStart);
    EXPECT_EQ(box.selLength(), GetParam().wantLength);
    EXPECT_EQ(box.selText(), GetParam().selected);
}

INSTANTIATE_TEST_SUITE_P(Cases, Selection,
                         ::testing::Values(SelectionCase{"Inside", 6, 5, 6, 5, "world"},
                                           SelectionCase{"Nothing", 3, 0, 3, 0, ""},
                                           SelectionCase{"LengthPastTheEnd", 6, 50, 6, 5, "world"},
                                           SelectionCase{"StartPastTheEnd", 50, 3, 11, 0, ""},
                                           SelectionCase{"NegativeStart", -4, 2, 0, 2, "he"},
                                           SelectionCase{"NegativeLength", 4, -1, 4, 0, ""}),
                         [](const auto& info) { return std::string(info.param.label); });

// The text is the whole content expected after the insert, and changes is the number of Change
// events, 0 where the result equals the old text.
struct SelTextCase {
    const char* label;
    int start, length;
    const char* insert;
    const char* text;
    int changes;
};

class SelText : public TextBoxTest, public ::testing::WithParamInterface<SelTextCase> {};

// The caret stays before the inserted text: replacing "world" at 6 with "there" leaves it at 6,
// not 11. A paste differs, as it leaves the caret behind what it inserted. The events are cleared
// just before setSelText so that the Change from setText isn't counted.
TEST_P(SelText, ReplacesTheSelectionAndLeavesTheCaretAtItsStart) {
    const SelTextCase& c = GetParam();
    TextBox& box = noteText();
    box.setText("hello world");
    box.setSelStart(c.start);
    box.setSelLength(c.length);
    events.clear();
    box.setSelText(c.insert);
    EXPECT_EQ(box.text(), c.text);
    EXPECT_EQ(box.selStart(), c.start);
    EXPECT_EQ(box.selLength(), 0);
    EXPECT_EQ(count("Change 0"), c.changes);
}

INSTANTIATE_TEST_SUITE_P(Cases, SelText,
                         ::testing::Values(SelTextCase{"Replace", 6, 5, "there", "hello there", 1},
                                           SelTextCase{"InsertAtCaret", 5, 0, ",", "hello, world", 1},
                                           SelTextCase{"Remove", 0, 6, "", "world", 1},
                                           SelTextCase{"SameTextIsNoChange", 6, 5, "world", "hello world", 0},
                                           SelTextCase{"NothingForNothing", 3, 0, "", "hello world", 0},
                                           SelTextCase{"LineBreak", 5, 1, "\r\n", "hello\r\nworld", 1}),
                         [](const auto& info) { return std::string(info.param.label); });

// Five characters give five Change events, one a key. The blank in "hello " checks that the cell
// after the text is empty, and the cursor stands there, at column 5 + 5 = 10.
TEST_F(TextBoxTest, TypingInsertsShowsAndMovesTheCursor) {
    pushKeys("hello");
    const Page page = screenAfterKeys();
    EXPECT_EQ(noteText().text(), "hello");
    EXPECT_EQ(count("Change 0"), 5);
    EXPECT_TRUE(runIs(page, 16, 5, "hello ", 0, 15));
    EXPECT_EQ(screen.backend.presentedCursor(), (CursorState{16, 10, true}));
}

// The Enter key arrives as CR alone but is stored as CR LF, which makes the text "ab\r\ncd". The
// three backspaces take d, c and then the pair in one go; if the pair needed two keys, "ab\r"
// would be left.
TEST_F(TextBoxTest, EnterInsertsCrLfAndBackspaceRemovesItWhole) {
    pushKeys("ab\rcd");
    Page page{};
    // The checkpoint is queued between the two groups of keys, so the page shows both lines before
    // the backspaces are run.
    checkpoint([&] { page = shown(); });
    pushKeys("\b\b\b");
    runModal();
    EXPECT_TRUE(runIs(page, 16, 5, "ab ", 0, 15));
    EXPECT_TRUE(runIs(page, 17, 5, "cd ", 0, 15));
    EXPECT_EQ(noteText().text(), "ab");
}

TEST_F(TextBoxTest, WordsWrapAtTheRightEdge) {
    // 71 cells of content: 14 words of five fill 70, the next word goes down.
    std::string typed;
    // The 70 characters leave one of the 71 cells free, too little for the eight letters of
    // "wrapping", so the word moves down whole and the cursor ends at column 5 + 8 = 13.
    for (int i = 0; i < 14; ++i) typed += "word ";
    pushKeys(typed + "wrapping");
    const Page page = screenAfterKeys();
    EXPECT_TRUE(runIs(page, 16, 5, typed.substr(0, 70) + " ", 0, 15));
    EXPECT_TRUE(runIs(page, 17, 5, "wrapping ", 0, 15));
    EXPECT_EQ(screen.backend.presentedCursor(), (CursorState{17, 13, true}));
    EXPECT_EQ(noteText().text(), typed + "wrapping") << "wrapping adds no characters";
}

// With no blank to break at, the row is filled to its 71 cells and the other 4 letters go on the
// next one.
TEST_F(TextBoxTest, ALongWordBreaksAtTheWidth) {
    pushKeys(std::string(75, 'x'));
    const Page page = screenAfterKeys();
    EXPECT_TRUE(runIs(page, 16, 5, std::string(71, 'x'), 0, 15));
    EXPECT_TRUE(runIs(page, 17, 5, "xxxx ", 0, 15));
}

// The selection starts at offset 4, so it shows from column 5 + 4 = 9 with the two colours
// swapped. The runs on both sides are checked to show that the swap stops at its edges.
TEST_F(TextBoxTest, SelectionShowsInReverseColours) {
    TextBox& box = noteText();
    box.setText("one two three");
    box.setSelStart(4);
    box.setSelLength(3);
    const Page page = screenAfterKeys();
    EXPECT_TRUE(runIs(page, 16, 5, "one ", 0, 15));
    EXPECT_TRUE(runIs(page, 16, 9, "two", 15, 0));
    EXPECT_TRUE(runIs(page, 16, 12, " three", 0, 15));
}

// The wanted start is the lower end of the selection, whichever end the caret is on, since
// selStart() reports it that way.
struct CaretCase {
    const char* label;
    int start, length;  // before the key
    KeyEvent key;
    int wantStart, wantLength;
};

const std::uint8_t kShift = mod::Shift;
// Two lines: "one two" (0-6), CR LF (7-8), "three four" (9-18).
constexpr const char* kTwoLines = "one two\r\nthree four";

class CaretKeys : public TextBoxTest, public ::testing::WithParamInterface<CaretCase> {};

// The single key is queued first because editWith() runs the window. The events must stay empty,
// so a stray Change from a caret move fails the case.
TEST_P(CaretKeys, MoveAndExtend) {
    const CaretCase& c = GetParam();
    screen.backend.push(c.key);
    editWith(kTwoLines, c.start, c.length);
    EXPECT_EQ(noteText().selStart(), c.wantStart);
    EXPECT_EQ(noteText().selLength(), c.wantLength);
    EXPECT_TRUE(events.empty()) << "moving the caret is no change";
}

// Offsets count CR and LF as two characters, though the caret passes them in one step, from 7 to
// 9. Down from 2 keeps column 2 and lands on 9 + 2 = 11; with Shift that selects 11 - 2 = 9
// characters, line break included. Up from 18 is column 9, but the first line has only 7
// characters, so it stops at 7. Shift+Left from 9 gives start 7 and length 2, because the anchor
// stays at 9.
INSTANTIATE_TEST_SUITE_P(
    Cases, CaretKeys,
    ::testing::Values(CaretCase{"RightSkipsCrLf", 7, 0, extendedKey(scan::Right), 9, 0},
                      CaretCase{"LeftSkipsCrLf", 9, 0, extendedKey(scan::Left), 7, 0},
                      CaretCase{"LeftAtTheStartStays", 0, 0, extendedKey(scan::Left), 0, 0},
                      CaretCase{"RightAtTheEndStays", 19, 0, extendedKey(scan::Right), 19, 0},
                      CaretCase{"LeftCollapsesToTheStart", 4, 3, extendedKey(scan::Left), 4, 0},
                      CaretCase{"RightCollapsesToTheEnd", 4, 3, extendedKey(scan::Right), 7, 0},
                      CaretCase{"HomeOfTheLine", 13, 0, extendedKey(scan::Home), 9, 0},
                      CaretCase{"EndOfTheLine", 1, 0, extendedKey(scan::End), 7, 0},
                      CaretCase{"CtrlHome", 13, 0, extendedKey(scan::CtrlHome), 0, 0},
                      CaretCase{"CtrlEnd", 2, 0, extendedKey(scan::CtrlEnd), 19, 0},
                      CaretCase{"DownKeepsTheColumn", 2, 0, extendedKey(scan::Down), 11, 0},
                      CaretCase{"UpKeepsTheColumn", 13, 0, extendedKey(scan::Up), 4, 0},
                      CaretCase{"UpToAShorterLineStopsAtItsEnd", 18, 0, extendedKey(scan::Up), 7, 0},
                      CaretCase{"DownOnTheLastRowStays", 13, 0, extendedKey(scan::Down), 13, 0},
                      CaretCase{"CtrlRightToTheNextWord", 0, 0, extendedKey(scan::CtrlRight), 4, 0},
                      CaretCase{"CtrlRightOverTheLineBreak", 4, 0, extendedKey(scan::CtrlRight), 9, 0},
                      CaretCase{"CtrlLeftToTheWordStart", 6, 0, extendedKey(scan::CtrlLeft), 4, 0},
                      CaretCase{"CtrlLeftOverTheLineBreak", 9, 0, extendedKey(scan::CtrlLeft), 4, 0},
                      CaretCase{"ShiftRightSelects", 0, 0, extendedKey(scan::Right, kShift), 0, 1},
                      CaretCase{"ShiftEndSelectsTheLine", 0, 0, extendedKey(scan::End, kShift), 0, 7},
                      CaretCase{"ShiftDownSelectsTheLineBreak", 2, 0, extendedKey(scan::Down, kShift), 2, 9},
                      CaretCase{"ShiftLeftBeforeTheAnchor", 9, 0, extendedKey(scan::Left, kShift), 7, 2},
                      CaretCase{"ShiftCtrlRightByWord", 0, 0, extendedKey(scan::CtrlRight, kShift), 0, 4},
                      CaretCase{"ShiftCtrlHome", 13, 0, extendedKey(scan::CtrlHome, kShift), 0, 13},
                      CaretCase{"PageDownToTheLastRow", 1, 0, extendedKey(scan::PageDown), 10, 0},
                      CaretCase{"PageUpToTheFirstRow", 12, 0, extendedKey(scan::PageUp), 3, 0}),
    [](const auto& info) { return std::string(info.param.label); });

// The keys run in order on kTwoLines; caret is the place expected after the last one, with nothing
// selected.
struct EditCase {
    const char* label;
    int start, length;
    std::vector<KeyEvent> keys;
    const char* text;
    int caret;
    int changes;
};

class EditKeys : public TextBoxTest, public ::testing::WithParamInterface<EditCase> {};

// Undo and redo raise a Change like typing does, while a key with nothing to act on raises none.
// That makes the count a check that no key reports twice.
TEST_P(EditKeys, ChangeTheTextOncePerKey) {
    const EditCase& c = GetParam();
    for (const KeyEvent& key : c.keys) screen.backend.push(key);
    editWith(kTwoLines, c.start, c.length);
    EXPECT_EQ(noteText().text(), c.text);
    EXPECT_EQ(noteText().selStart(), c.caret);
    EXPECT_EQ(noteText().selLength(), 0);
    EXPECT_EQ(count("Change 0"), c.changes);
}

// In ASCII 8 is backspace, and 26 and 25 are the control codes of Ctrl+Z and Ctrl+Y. Delete has no
// character here and comes as an extended key.
const KeyEvent kBackspace = charKey(8), kDelete = extendedKey(scan::Delete), kUndo = charKey(26),
               kRedo = charKey(25);

// Each typed character is an undo step of its own: after ! and ?, one undo leaves the ! with the
// caret back at 20, and the count is 2 + 1 = 3. In the last case the full stop typed after the
// undo discards the step that could be redone, so the redo adds no fourth Change.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditKeys,
    ::testing::Values(
        EditCase{"TypingReplacesTheSelection", 4, 3, {charKey('2')}, "one 2\r\nthree four", 5, 1},
        EditCase{"BackspaceDeletesTheSelection", 4, 3, {kBackspace}, "one \r\nthree four", 4, 1},
        EditCase{"BackspaceJoinsTheLines", 9, 0, {kBackspace}, "one twothree four", 7, 1},
        EditCase{"DeleteJoinsTheLines", 7, 0, {kDelete}, "one twothree four", 7, 1},
        EditCase{"DeleteAtTheEndDoesNothing", 19, 0, {kDelete}, kTwoLines, 19, 0},
        EditCase{"BackspaceAtTheStartDoesNothing", 0, 0, {kBackspace}, kTwoLines, 0, 0},
        EditCase{"UndoTakesBackOneStep", 19, 0, {charKey('!'), charKey('?'), kUndo}, "one two\r\nthree four!", 20, 3},
        EditCase{"UndoSeveralSteps", 19, 0, {charKey('!'), charKey('?'), kUndo, kUndo}, kTwoLines, 19, 4},
        EditCase{"RedoAfterUndo", 19, 0, {charKey('!'), kUndo, kRedo}, "one two\r\nthree four!", 20, 3},
        EditCase{"UndoWithNothingToUndo", 3, 0, {kUndo}, kTwoLines, 3, 0},
        EditCase{"TypingAfterUndoDropsTheRedo", 19, 0, {charKey('!'), kUndo, charKey('.'), kRedo},
                 "one two\r\nthree four.", 20, 3}),
    [](const auto& info) { return std::string(info.param.label); });

// The handler runs before the character is inserted, and the box uses whatever keyCode it leaves
// behind. So "azc" ends as "bc": a is logged as 97 and goes in as b, z is logged as 122 but causes
// no Change, and c passes untouched.
TEST_F(TextBoxTest, KeyPressSeesTheKeyFirstAndMaySwallowOrChangeIt) {
    auto definition = noteWindow();
    definition.bindings.push_back({"txtEdit", EventKind::KeyPress, [this](Window&, EventArgs& args) {
                                       events.push_back("KeyPress " + std::to_string(args.keyCode));
                                       // A keyCode of 0 tells the box to drop the key.
                                       if (args.keyCode == 'z') args.keyCode = 0;
                                       if (args.keyCode == 'a') args.keyCode = 'b';
                                   }});
    toolkit.define(definition);
    pushKeys("azc");
    pushExtended(scan::Left);
    runModal();
    EXPECT_EQ(noteText().text(), "bc");
    // Load and Resize head the list because this test doesn't touch noteText() first, so the
    // window is loaded inside runModal().
    EXPECT_EQ(events, (std::vector<std::string>{"Load", "Resize 73x9", "KeyPress 97", "Change 0", "KeyPress 122",
                                                "KeyPress 99", "Change 0"}))
        << "extended keys raise no KeyPress";
}

// The 12 pasted characters, CR LF included, replace "two" at 4 and leave the caret behind them at
// 4 + 12 = 16. They count as one Change, where typing them would raise one a key.
TEST_F(TextBoxTest, ThePasteReplacesTheSelectionInOneChange) {
    screen.backend.push(PasteEvent{"pasted\r\ntext"});
    editWith(kTwoLines, 4, 3);
    EXPECT_EQ(noteText().text(), "one pasted\r\ntext\r\nthree four");
    EXPECT_EQ(noteText().selStart(), 16);
    EXPECT_EQ(count("Change 0"), 1);
}

TEST_F(TextBoxTest, TheViewScrollsToKeepTheCaretInSight) {
    std::string lines;
    // The break goes before each line but the first, so the text doesn't end in an empty eleventh
    // row that would shift the view.
    for (int i = 0; i < 10; ++i) lines += (i ? "\r\nline " : "line ") + std::to_string(i);
    TextBox& box = noteText();
    box.setText(lines);
    box.setSelStart(static_cast<int>(lines.size()));
    Page bottom{};
    // This page is taken before Ctrl+Home is run, and screenAfterKeys() queues the second one
    // behind that key; a single run fills both.
    checkpoint([&] { bottom = shown(); });
    pushExtended(scan::CtrlHome);
    const Page top = screenAfterKeys();
    // Seven rows of content: lines 3-9 at the end, lines 0-6 at the start.
    EXPECT_TRUE(runIs(bottom, 16, 5, "line 3 ", 0, 15));
    EXPECT_TRUE(runIs(bottom, 22, 5, "line 9 ", 0, 15));
    // The bar covers rows 16-22 with an arrow at each end, so the thumb can move between rows 17
    // and 21.
    EXPECT_TRUE(cellIs(bottom, 21, 76, 219, 0, 15)) << "the thumb at the bottom of the bar";
    EXPECT_TRUE(runIs(top, 16, 5, "line 0 ", 0, 15));
    EXPECT_TRUE(runIs(top, 22, 5, "line 6 ", 0, 15));
    EXPECT_TRUE(cellIs(top, 17, 76, 219, 0, 15));
}

struct WheelCase {
    const char* label;
    std::vector<MouseEvent> turns;
    int firstLine;  // the line on the box's top text row afterwards
};

// The default position, row 18 and column 20, lies inside the box's text; a case that wants the
// pointer elsewhere passes its own.
MouseEvent wheel(MouseEvent::Action action, int row = 18, int column = 20) { return {action, 0, row, column, 0}; }
const MouseEvent kWheelDown = wheel(MouseEvent::Action::WheelDown), kWheelUp = wheel(MouseEvent::Action::WheelUp);

class TextBoxWheel : public TextBoxTest, public ::testing::WithParamInterface<WheelCase> {};

// Twenty lines in a box of seven text rows: the wheel scrolls three rows a turn, never past
// the last line, and leaves the caret where it was.
TEST_P(TextBoxWheel, ScrollsTheViewAndLeavesTheCaret) {
    std::string lines;
    for (int i = 0; i < 20; ++i) lines += (i ? "\r\nline " : "line ") + std::to_string(i);
    // The turns go in ahead of the checkpoint, so the page shows the view after the last turn.
    for (const MouseEvent& turn : GetParam().turns) screen.backend.push(turn);
    Page seen{};
    checkpoint([&] { seen = shown(); });
    editWith(lines, 0);
    const int first = GetParam().firstLine;
    EXPECT_TRUE(runIs(seen, 16, 5, "line " + std::to_string(first) + " ", 0, 15)) << pageText(seen);
    EXPECT_TRUE(runIs(seen, 22, 5, "line " + std::to_string(first + 6) + " ", 0, 15));
    EXPECT_EQ(noteText().selStart(), 0);
    EXPECT_EQ(noteText().text(), lines);
}

// Two turns down give 2 * 3 = 6. Five would give 15, but the view stops at 20 - 7 = 13, where the
// last line is on the bottom row. The case outside the window points at row 5, above the window.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextBoxWheel,
    ::testing::Values(WheelCase{"DownOnce", {kWheelDown}, 3}, WheelCase{"DownTwice", {kWheelDown, kWheelDown}, 6},
                      WheelCase{"StopsAtTheLastLine", {kWheelDown, kWheelDown, kWheelDown, kWheelDown, kWheelDown}, 13},
                      WheelCase{"UpAtTheTopStays", {kWheelUp}, 0},
                      WheelCase{"DownThenUp", {kWheelDown, kWheelDown, kWheelUp}, 3},
                      WheelCase{"OutsideTheWindowDoesNothing", {wheel(MouseEvent::Action::WheelDown, 5, 20)}, 0}),
    [](const auto& info) { return std::string(info.param.label); });

// Column 7 is the third cell of the row, so the press puts the anchor at 9 + 2 = 11. The drag to
// column 11 moves the caret to 9 + 6 = 15, and the character under the pointer isn't included:
// offsets 11 to 14 are "ree ".
TEST_F(TextBoxTest, AClickPlacesTheCaretAndADragSelects) {
    // Content starts at row 16, column 5: "three four" is on row 17.
    screen.backend.push(MouseEvent{MouseEvent::Action::Press, 0, 17, 7, 0});
    screen.backend.push(MouseEvent{MouseEvent::Action::Drag, 0, 17, 11, 0});
    screen.backend.push(MouseEvent{MouseEvent::Action::Release, 0, 17, 11, 0});
    editWith(kTwoLines, 0);
    EXPECT_EQ(noteText().selStart(), 11);
    EXPECT_EQ(noteText().selText(), "ree ");
}

// A box without wrapping, like the hidden element of the message window: a long line
// scrolls sideways and the bottom border carries a horizontal scroll bar.
TEST_F(TextBoxTest, WithoutWrapALongLineScrollsSideways) {
    auto definition = noteWindow();
    // The text box is the only control in the definition, hence index 0.
    definition.controls[0].wordWrap = false;
    definition.controls[0].horizontalScrollBar = true;
    toolkit.define(definition);
    std::string typed;
    // The letters run through the alphabet so that a view shifted by a few cells shows different
    // text and fails the comparison.
    for (int i = 0; i < 80; ++i) typed += static_cast<char>('a' + i % 26);
    pushKeys(typed);
    const Page atTheEnd = screenAfterKeys();
    // The window is still loaded after the first run, so the second one goes on with the same text
    // and caret.
    pushExtended(scan::Home);
    const Page atTheStart = screenAfterKeys();

    // 71 cells of content: with the caret after the 80th character the view starts at the 11th.
    EXPECT_TRUE(runIs(atTheEnd, 16, 5, typed.substr(10) + " ", 0, 15));
    EXPECT_TRUE(runIs(atTheEnd, 17, 5, std::string(71, ' '), 0, 15)) << "nothing wraps";
    EXPECT_EQ(screen.backend.presentedCursor().row, 16);
    EXPECT_TRUE(runIs(atTheStart, 16, 5, typed.substr(0, 71), 0, 15));
    // Both bars: the vertical one on the right border, the horizontal one on the bottom border
    // with its thumb at the right end, then back at the left.
    EXPECT_TRUE(cellIs(atTheEnd, 16, 76, 24, 0, 15));
    // The horizontal bar has its arrows at columns 5 and 75, which leaves 6 to 74 for the thumb
    // (219) and the track (177).
    EXPECT_TRUE(cellIs(atTheEnd, 23, 5, 27, 0, 15));
    EXPECT_TRUE(cellIs(atTheEnd, 23, 75, 26, 0, 15));
    EXPECT_TRUE(cellIs(atTheEnd, 23, 74, 219, 0, 15));
    EXPECT_TRUE(cellIs(atTheEnd, 23, 6, 177, 0, 15));
    EXPECT_TRUE(cellIs(atTheStart, 23, 6, 219, 0, 15));
    EXPECT_TRUE(cellIs(atTheStart, 23, 74, 177, 0, 15));
    EXPECT_EQ(noteText().text(), typed);
}

TEST_F(TextBoxTest, TheMoveMakesTheBoxRewrap) {
    TextBox& box = noteText();
    box.setText("aaaa bbbb cccc");
    // The width of 12 includes both borders. "aaaa bbbb " fills the 10 cells exactly, so "cccc"
    // goes down, and the top right corner moves to column 4 + 11 = 15.
    box.move(0, 0, 12, 5);  // 10 cells of content
    const Page page = screenAfterKeys();
    EXPECT_TRUE(runIs(page, 16, 5, "aaaa bbbb ", 0, 15));
    EXPECT_TRUE(runIs(page, 17, 5, "cccc ", 0, 15));
    EXPECT_TRUE(cellIs(page, 15, 15, 191, 0, 15));
    EXPECT_TRUE(cellIs(page, 16, 16, ' ', 0, 7)) << "the window's grey beside the moved box";
}

// The box is the only control, so with it hidden the typed keys reach no text and no cursor shows.
// The cell checked is where its top left corner would be.
TEST_F(TextBoxTest, AHiddenBoxIsNotDrawnNorFocused) {
    noteText().setVisible(false);
    pushKeys("typed");
    const Page page = screenAfterKeys();
    EXPECT_EQ(noteText().text(), "");
    EXPECT_TRUE(cellIs(page, 15, 4, ' ', 0, 7));
    EXPECT_FALSE(screen.backend.presentedCursor().visible);
}

// The rows are the text of each expected row, blanks at the end kept and line breaks left out.
struct RowsCase {
    const char* label;
    std::string text;
    int width;
    std::vector<std::string> rows;
};

// These cases call textRows() directly and need no window, so they don't use the toolkit fixture.
class Rows : public ::testing::TestWithParam<RowsCase> {};

TEST_P(Rows, BreakAtLineBreaksAndWrapAfterTheLastFittingBlank) {
    const RowsCase& c = GetParam();
    std::vector<std::string> rows;
    for (const TextRow& row : textRows(c.text, c.width, true)) rows.push_back(c.text.substr(row.start, row.length()));
    EXPECT_EQ(rows, c.rows);
}

// A blank that follows a full row stays on it, so "abcde " has 6 characters at width 5, and the
// next row starts with a word. When such a blank ends the text, as in "abc " at width 3, an empty
// row follows. Empty text still gives one row, and CR LF counts as one break, not two.
INSTANTIATE_TEST_SUITE_P(
    Cases, Rows,
    ::testing::Values(RowsCase{"Empty", "", 5, {""}}, RowsCase{"Fits", "abcde", 5, {"abcde"}},
                      RowsCase{"BlankHangsAtTheEdge", "abcde fg", 5, {"abcde ", "fg"}},
                      RowsCase{"BreakAfterTheLastBlank", "ab cd efgh", 6, {"ab cd ", "efgh"}},
                      RowsCase{"LongWordBreaksAtTheWidth", "abcdefgh", 3, {"abc", "def", "gh"}},
                      RowsCase{"CrLfCrAndLf", "a\r\nb\rc\nd", 5, {"a", "b", "c", "d"}},
                      RowsCase{"TrailingBreakGivesAnEmptyRow", "a\r\n", 5, {"a", ""}},
                      RowsCase{"FullRowThenBlank", "abc ", 3, {"abc ", ""}}),
    [](const auto& info) { return std::string(info.param.label); });

struct CaretRowCase {
    const char* label;
    std::string text;
    int width;
    bool wrap;
    int caret;
    int row;
};

class CaretRow : public ::testing::TestWithParam<CaretRowCase> {};

// A caret written into the middle of a CR LF pair (SelStart may be set anywhere) must still
// land in a row that starts at or before it, or drawing reads before the text.
TEST_P(CaretRow, IsTheLastRowStartingAtOrBeforeTheCaret) {
    const CaretRowCase& c = GetParam();
    const auto rows = textRows(c.text, c.width, c.wrap);
    const int row = rowOfCaret(rows, c.caret);
    EXPECT_EQ(row, c.row);
    // The at() throws on a row outside the list, so a wrong result fails the test instead of
    // reading past the rows.
    EXPECT_LE(rows.at(static_cast<std::size_t>(row)).start, c.caret);
}

// The rows of "ab\r\ncd" start at 0 and 4, so caret 3, between CR and LF, belongs to row 0. At
// width 4 "abc def" splits at 4, and caret 4 counts as the start of row 1 rather than the end of
// row 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, CaretRow,
    ::testing::Values(CaretRowCase{"Start", "ab\r\ncd", 10, false, 0, 0},
                      CaretRowCase{"BeforeTheBreak", "ab\r\ncd", 10, false, 2, 0},
                      CaretRowCase{"InsideCrLfWithoutWrap", "ab\r\ncd", 10, false, 3, 0},
                      CaretRowCase{"InsideCrLfWithWrap", "ab\r\ncd", 10, true, 3, 0},
                      CaretRowCase{"AfterTheBreak", "ab\r\ncd", 10, false, 4, 1},
                      CaretRowCase{"EndOfAWrappedRowBelongsToTheNext", "abc def", 4, true, 4, 1},
                      CaretRowCase{"EndOfText", "abc def", 4, true, 7, 1}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace bm::test
