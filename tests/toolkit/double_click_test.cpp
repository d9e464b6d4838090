// A double click in the text box selects the word under the pointer, as the user sees it.

#include <string>

#include "toolkit/toolkit_fixture.h"

namespace bm::test {
namespace {

// The note window's text starts at row 16, column 5: "one two" on row 16, the rest on row 17.
constexpr const char* kText = "one two\r\nthree  four";
// Counted from 1, like the rows and columns of the mouse events; the Page array is indexed from 0.
constexpr int kFirstRow = 16, kFirstColumn = 5;

struct DoubleClickCase {
    const char* label;
    int row, column;  // where the pointer is, on the screen
    int clicks;
    // An offset from 0 that counts the line break as two characters: "one two" is 0 to 6, CR LF 7
    // and 8, "three" starts at 9, its two blanks are 14 and 15, "four" starts at 16.
    int wantStart;
    const char* wantSelected;
};

// GoogleTest finds this overload by argument-dependent lookup and shows the label in a failure
// instead of the bytes of the struct.
void PrintTo(const DoubleClickCase& c, std::ostream* out) { *out << c.label; }

class DoubleClick : public ToolkitTest, public ::testing::WithParamInterface<DoubleClickCase> {};

TEST_P(DoubleClick, SelectsTheWordUnderThePointer) {
    const DoubleClickCase& c = GetParam();
    defineNoteWindow();
    noteText().setText(kText);
    // Each press carries its place in the series, so a triple click arrives as presses with clicks
    // 1, 2 and 3, each followed by its release.
    for (int press = 1; press <= c.clicks; ++press) {
        MouseEvent down{MouseEvent::Action::Press, 0, c.row, c.column, 0};
        down.clicks = press;
        screen.backend.push(down);
        screen.backend.push(MouseEvent{MouseEvent::Action::Release, 0, c.row, c.column, 0});
    }
    const Page page = screenAfterKeys();
    EXPECT_EQ(noteText().selStart(), c.wantStart);
    EXPECT_EQ(noteText().selText(), c.wantSelected);

    // The selection shows in reversed colours, the character after it in the box's own.
    const std::string selected = c.wantSelected;
    // The second line starts at offset 9. For "four", 16 gives row 17 and column 5 + 16 - 9 = 12.
    const bool secondLine = c.wantStart > 8;
    const int row = kFirstRow + (secondLine ? 1 : 0);
    const int column = kFirstColumn + c.wantStart - (secondLine ? 9 : 0);
    if (!selected.empty()) {
        EXPECT_TRUE(runIs(page, row, column, selected, 15, 0));
    }
    const int after = column + static_cast<int>(selected.size());
    // With nothing selected, this is the cell at the caret itself: a start of 5 gives column 10.
    EXPECT_EQ(page[row - 1][after - 1].bg, 15) << "column " << after;
}

// A pointer past the end of a line takes that line's last word, and one below the text takes the
// last word of all. Column 11 on row 17 is offset 15, the second of two blanks, yet the selection
// starts at 14 with the whole run.
INSTANTIATE_TEST_SUITE_P(Cases, DoubleClick,
                         ::testing::Values(DoubleClickCase{"FirstLetterOfAWord", 16, 5, 2, 0, "one"},
                                           DoubleClickCase{"LastLetterOfAWord", 16, 7, 2, 0, "one"},
                                           DoubleClickCase{"MiddleOfAWord", 16, 10, 2, 4, "two"},
                                           DoubleClickCase{"OnABlank", 16, 8, 2, 3, " "},
                                           DoubleClickCase{"OnARunOfBlanks", 17, 11, 2, 14, "  "},
                                           DoubleClickCase{"PastTheLineEnd", 16, 40, 2, 4, "two"},
                                           DoubleClickCase{"WordOnTheNextLine", 17, 6, 2, 9, "three"},
                                           DoubleClickCase{"BelowTheText", 20, 60, 2, 16, "four"},
                                           DoubleClickCase{"TripleClickKeepsTheWord", 17, 18, 3, 16, "four"},
                                           DoubleClickCase{"SingleClickOnlyPlacesTheCaret", 16, 10, 1, 5, ""}));

// The double click lands inside "three", at offset 11, but the selection is anchored at 9, where
// the word starts. Column 13 is offset 17, so the selection ends before that character and takes
// in just the "f" of "four".
TEST_F(ToolkitTest, ADragAfterADoubleClickExtendsFromTheWordsStart) {
    defineNoteWindow();
    noteText().setText(kText);
    MouseEvent second{MouseEvent::Action::Press, 0, 17, 7, 0};
    second.clicks = 2;
    screen.backend.push(MouseEvent{MouseEvent::Action::Press, 0, 17, 7, 0});
    screen.backend.push(second);
    screen.backend.push(MouseEvent{MouseEvent::Action::Drag, 0, 17, 13, 0});
    screen.backend.push(MouseEvent{MouseEvent::Action::Release, 0, 17, 13, 0});
    runModal();
    EXPECT_EQ(noteText().selText(), "three  f");
}

TEST_F(ToolkitTest, ADoubleClickOnAnEmptyBoxSelectsNothing) {
    defineNoteWindow();
    MouseEvent second{MouseEvent::Action::Press, 0, 16, 9, 0};
    second.clicks = 2;
    screen.backend.push(second);
    runModal();
    EXPECT_EQ(noteText().selStart(), 0);
    EXPECT_EQ(noteText().selLength(), 0);
}

}  // namespace
}  // namespace bm::test
