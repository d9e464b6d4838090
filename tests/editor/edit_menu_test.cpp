// The Edit menu: which items the opening enables, the shortcuts that follow those states,
// and Cut, Copy, Paste, Delete and Select All on a table of selections.

#include <array>
#include <string>

#include "message_window_fixture.h"

namespace bm::test {
namespace {

constexpr std::uint8_t kEscape = 27, kDim = 8;
constexpr std::array<const char*, 4> kGuarded = {"mnuEditCut", "mnuEditCopy", "mnuEditPaste", "mnuEditDelete"};
// The pull-down rows of Cut, Copy, Paste and Delete, labels from column 12.
constexpr std::array<int, 4> kGuardedRows = {16, 17, 18, 19};
// The three arrays share one index: entry 2 is Paste, on row 18, with a label of five cells. A
// menu item added to one needs an entry at the same place in the others and in
// MenuStateCase::enabled.
constexpr std::array<int, 4> kGuardedLabelLengths = {3, 4, 5, 6};

class EditMenuTest : public MessageWindowTest {
protected:
    // Every test starts on an empty message file and a day without a message, so the box is empty
    // until prepare or typing fills it.
    void SetUp() override {
        useMessageFile("");
        selectDay(kEmptyDay);
    }
    // Puts text and selection into the box before the next key.
    void prepare(std::string text, int start, int length, std::string clipboard) {
        // The step runs later, while runWindow plays the script, so the arguments are captured by
        // copy; references to them would dangle by then. The text goes in before the selection
        // because the offsets index it.
        check([this, text, start, length, clipboard] {
            box().setText(text);
            box().setSelStart(start);
            box().setSelLength(length);
            toolkit.setClipboardText(clipboard);
        });
    }
};

struct MenuStateCase {
    const char* name;
    std::string text;
    int selStart, selLength;
    std::string clipboard;
    // Same order as kGuarded.
    std::array<bool, 4> enabled;  // Cut, Copy, Paste, Delete
};

class EditMenuStateTest : public EditMenuTest, public ::testing::WithParamInterface<MenuStateCase> {};

// The whole script is queued first and played by runWindow at the end. The check after Alt+E
// therefore sees the window with its menu still open.
TEST_P(EditMenuStateTest, OpeningTheMenuEnablesPasteByTheClipboardAndTheRestByTheSelection) {
    const MenuStateCase& c = GetParam();
    prepare(c.text, c.selStart, c.selLength, c.clipboard);
    pressAlt('E');
    check([&] {
        for (std::size_t i = 0; i < kGuarded.size(); ++i) {
            EXPECT_EQ(window().menuItem(kGuarded[i]).enabled(), c.enabled[i]) << kGuarded[i];
            for (const Cell& cell : cellsAt(screen(), kGuardedRows[i], 12, kGuardedLabelLengths[i])) {
                // Comparing two booleans tests both directions: a label is dim exactly when its
                // item is disabled. In SelectionOnly the five cells of Paste must be dim and the
                // three of Cut must not be.
                EXPECT_EQ(cell.fg == kDim, !c.enabled[i]) << kGuarded[i] << "\n" << pageText(screen());
            }
        }
        EXPECT_TRUE(window().menuItem("mnuEditSelectAll").enabled());
        EXPECT_NE(cellAt(screen(), 21, 12).fg, kDim);
    });
    // The first ESC closes the menu, the second the window. Without the second the script would
    // run dry and runWindow would fail.
    press(kEscape);
    press(kEscape);
    runWindow();
}

// Offsets count CR and LF as one character each. SelectedLineBreak selects offsets 2 and 3 of
// "ab\r\ncd", which is the line break alone, and that still counts as a selection.
INSTANTIATE_TEST_SUITE_P(
    States, EditMenuStateTest,
    ::testing::Values(MenuStateCase{"NothingAnywhere", "Hello", 2, 0, "", {false, false, false, false}},
                      MenuStateCase{"SelectionOnly", "Hello", 1, 3, "", {true, true, false, true}},
                      MenuStateCase{"ClipboardOnly", "Hello", 5, 0, "x", {false, false, true, false}},
                      MenuStateCase{"Both", "Hello", 0, 5, "x", {true, true, true, true}},
                      MenuStateCase{"SelectedLineBreak", "ab\r\ncd", 2, 2, "", {true, true, false, true}}),
    [](const auto& info) { return std::string(info.param.name); });

// The states are worked out when the menu opens and stay as they are until the next opening, even
// if the selection or the clipboard changes in between. The three openings here each see a
// different situation.
TEST_F(EditMenuTest, ShortcutsFollowTheStatesOfTheLastOpening) {
    type("Hello");
    // Opened with nothing selected; Select All is still there to choose.
    pressAlt('E');
    press('A');
    // Five characters are selected by now, but the menu opened with none, so Copy and Cut are
    // still disabled: the text stays and the clipboard remains empty.
    pressCtrl('C');
    pressCtrl('X');
    check([&] {
        EXPECT_EQ(box().text(), "Hello");
        EXPECT_EQ(box().selLength(), 5);
        EXPECT_EQ(toolkit.clipboardText(), "");
        EXPECT_EQ(cellAt(screen(), at::kFirstTextRow, at::kFirstTextColumn), (Cell{'H', 15, 0})) << "shown selected";
    });
    // Opened again with the selection: Cut works, Paste still not (the clipboard was empty then).
    pressAlt('E');
    press(kEscape);
    pressCtrl('X');
    // Cut has just filled the clipboard, but Paste was disabled at the second opening, so the box
    // must stay empty.
    pressCtrl('V');
    check([&] {
        EXPECT_EQ(box().text(), "");
        EXPECT_EQ(toolkit.clipboardText(), "Hello");
    });
    // The third opening finds "Hello" on the clipboard and enables Paste, which then holds for
    // both Ctrl+V presses.
    pressAlt('E');
    press(kEscape);
    pressCtrl('V');
    pressCtrl('V');
    check([&] {
        EXPECT_EQ(box().text(), "HelloHello");
        EXPECT_EQ(textRow(0), "HelloHello");
    });
    press(kEscape);
    runWindow();
}

// Two windows run one after the other. The states disabled in the first must not carry over to the
// second, where Ctrl+C has to work although its menu has not been opened.
TEST_F(EditMenuTest, EveryNewWindowStartsWithAllItemsEnabled) {
    pressAlt('E');  // disables Cut, Copy, Paste and Delete in this window
    press(kEscape);
    press(kEscape);
    runWindow();

    type("abc");
    // Shift+Home selects from the caret back to the start of the line, here all three characters.
    pressExtended(scan::Home, mod::Shift);
    check([&] {
        for (const char* item : {"mnuFileSave", "delmsg", "mnuFileExit", "mnuEditCut", "mnuEditCopy", "mnuEditPaste",
                                 "mnuEditDelete", "mnuEditSelectAll"}) {
            EXPECT_TRUE(window().menuItem(item).enabled()) << item;
        }
    });
    pressCtrl('C');
    check([&] { EXPECT_EQ(toolkit.clipboardText(), "abc"); });
    press(kEscape);
    runWindow();
}

enum class Command { Cut, Copy, Paste, DeleteSelection, SelectAll };

struct CommandCase {
    const char* name;
    Command command;
    std::string text;
    int selStart, selLength;
    std::string clipboard;
    std::string expectedText;
    std::string expectedClipboard;
    // Selection after the command, in offsets of expectedText; a length of 0 means a plain caret
    // at expectedStart.
    int expectedStart, expectedLength;
};

// The screen cell of the character at `offset` of a text of short lines: each CR LF starts
// the next row.
struct CellPlace {
    int row, column;
};

// Walks the characters before the offset, so an offset equal to the text's size is valid and gives
// the cell after the last character. For "a\r\nb" and offset 3, 'a' moves to column 6, CR moves
// nothing and LF goes to row 17, column 5. Word wrap is not modelled, so lines must fit the box
// width.
CellPlace placeOf(const std::string& text, int offset) {
    CellPlace place{at::kFirstTextRow, at::kFirstTextColumn};
    for (int i = 0; i < offset; ++i) {
        if (text[static_cast<std::size_t>(i)] == '\n') {
            ++place.row;
            place.column = at::kFirstTextColumn;
        } else if (text[static_cast<std::size_t>(i)] != '\r') {
            ++place.column;
        }
    }
    return place;
}

class EditCommandTest : public EditMenuTest, public ::testing::WithParamInterface<CommandCase> {
protected:
    // The shortcuts run without opening the menu, so they meet the all-enabled states of a new
    // window; that is how Cut and Copy can run with nothing selected. Delete and Select All go
    // through the menu, whose opening sets the states from the prepared selection first.
    void run(Command command) {
        switch (command) {
            case Command::Cut: pressCtrl('X'); break;
            case Command::Copy: pressCtrl('C'); break;
            case Command::Paste: pressCtrl('V'); break;
            case Command::DeleteSelection: pressAlt('E'), press('E'); break;
            case Command::SelectAll: pressAlt('E'), press('A'); break;
        }
    }
};

TEST_P(EditCommandTest, CommandChangesTextClipboardAndSelectionAsTheUserSeesIt) {
    const CommandCase& c = GetParam();
    prepare(c.text, c.selStart, c.selLength, c.clipboard);
    run(c.command);
    check([&] {
        EXPECT_EQ(box().text(), c.expectedText);
        EXPECT_EQ(toolkit.clipboardText(), c.expectedClipboard);
        EXPECT_EQ(box().selStart(), c.expectedStart);
        EXPECT_EQ(box().selLength(), c.expectedLength);
        // Every character shows in its cell on its line, the selected ones reversed.
        const std::string& text = c.expectedText;
        for (int i = 0; i < static_cast<int>(text.size()); ++i) {
            const char ch = text[static_cast<std::size_t>(i)];
            // CR and LF have no cell of their own; placeOf turns them into a row change.
            if (ch == '\r' || ch == '\n') continue;
            const CellPlace place = placeOf(text, i);
            const Cell& shown = cellAt(screen(), place.row, place.column);
            EXPECT_EQ(shown.ch, static_cast<std::uint8_t>(ch)) << "character " << i;
            // The selection is a half-open range: start 6 and length 5 cover offsets 6 to 10.
            const bool selected = i >= c.expectedStart && i < c.expectedStart + c.expectedLength;
            EXPECT_EQ(shown.bg, selected ? 0 : 15) << "character " << i;
        }
        // The cursor's cell is compared just where nothing is selected. In PasteAtTheCaret the
        // offset is 6 + 4 = 10, which is row 16, column 15.
        if (c.expectedLength == 0) {
            const CellPlace caret = placeOf(text, c.expectedStart);
            EXPECT_EQ(backend.presentedCursor(), (CursorState{caret.row, caret.column, true}));
        }
    });
    press(kEscape);
    runWindow();
}

// CutAcrossALineBreak takes four characters from offset 1 of "ab\r\ncd": b, CR, LF and c, which
// joins the rest to "ad". PasteNothingRemovesTheSelection shows that an empty clipboard still
// replaces the selection, here "Hello " with nothing.
INSTANTIATE_TEST_SUITE_P(
    Selections, EditCommandTest,
    ::testing::Values(
        CommandCase{"CutFirstWord", Command::Cut, "Hello world", 0, 5, "old", " world", "Hello", 0, 0},
        CommandCase{"CutLastWord", Command::Cut, "Hello world", 6, 5, "old", "Hello ", "world", 6, 0},
        CommandCase{"CutNothingEmptiesTheClipboard", Command::Cut, "Hello world", 3, 0, "old", "Hello world", "", 3, 0},
        CommandCase{"CutAcrossALineBreak", Command::Cut, "ab\r\ncd", 1, 4, "", "ad", "b\r\nc", 1, 0},
        CommandCase{"CopyKeepsTextAndSelection", Command::Copy, "Hello world", 6, 5, "old", "Hello world", "world", 6, 5},
        CommandCase{"CopyNothingEmptiesTheClipboard", Command::Copy, "Hello world", 11, 0, "old", "Hello world", "", 11, 0},
        CommandCase{"PasteAtTheCaret", Command::Paste, "Hello world", 6, 0, "big ", "Hello big world", "big ", 10, 0},
        CommandCase{"PasteOverTheSelection", Command::Paste, "Hello world", 6, 5, "there", "Hello there", "there", 11, 0},
        CommandCase{"PasteNothingRemovesTheSelection", Command::Paste, "Hello world", 0, 6, "", "world", "", 0, 0},
        CommandCase{"PasteALineBreak", Command::Paste, "ab", 1, 0, "\r\n", "a\r\nb", "\r\n", 3, 0},
        CommandCase{"DeleteTheSelection", Command::DeleteSelection, "Hello world", 0, 6, "old", "world", "old", 0, 0},
        CommandCase{"DeleteInTheMiddle", Command::DeleteSelection, "Hello world", 2, 3, "", "He world", "", 2, 0},
        CommandCase{"SelectAll", Command::SelectAll, "Hello world", 4, 0, "old", "Hello world", "old", 0, 11},
        CommandCase{"SelectAllInAnEmptyBox", Command::SelectAll, "", 0, 0, "", "", "", 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bm::test
