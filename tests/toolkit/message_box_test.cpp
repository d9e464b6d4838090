// Message boxes: geometry and cells, line breaking, the buttons and their answers, and
// the screen that comes back when a box closes.

#include <optional>
#include <string>
#include <vector>

#include "platform/toolkit/message_box.h"
#include "toolkit/toolkit_fixture.h"

namespace bm::test {
namespace {

struct BoxCase {
    const char* label;
    std::string message;
    int type;
    // Without a value the box has no title, and the title takes no part in the width.
    std::optional<std::string> title;
    int width;   // worked out by hand from the rule: max(longest line, title + 2, 10 or 22) + 4
    int height;  // lines + 7
};

// The joint goes only between pieces, so three times "abcd" with a blank gives "abcd abcd abcd"
// and no blank at the end.
std::string repeated(std::string_view piece, int times, std::string_view joint) {
    std::string text;
    for (int i = 0; i < times; ++i) text += std::string(i > 0 ? joint : "") + std::string(piece);
    return text;
}

// Broken by CR alone. The first of its four lines is the longest with 40 characters, which gives a
// box 40 + 4 = 44 wide and 4 + 7 = 11 high.
const std::string kWarning =
    "A maximum of 1000 messages can be listed\r    there are over 1000 in the file\r        Please remove some "
    "first\r         then try listing again";

// "Hello" is narrower than the buttons, so the width comes from them: 10 + 4 = 14 for one, 22 + 4
// = 26 for two. Fifteen times "abcd" with blanks is 74 wide and a sixteenth would make 79, past
// the 76 a line may have, so the text wraps there. Eighteen lines give 18 + 7 = 25, the full
// height of the screen, and the other twelve are dropped.
std::vector<BoxCase> boxCases() {
    return {
        {"ShortOk", "Hello", 0, std::nullopt, 14, 8},
        {"ShortOkCancel", "Hello", 1, std::nullopt, 26, 8},
        {"TitleWiderThanText", "x", 0, std::string(30, 'T'), 36, 8},
        {"DeleteQuestion", "  Remove Current Message?", 1, "Delete?", 29, 8},
        {"FourLinesByCr", kWarning, 0, "WARNING!", 44, 11},
        {"CrLfAndLf", "one\r\ntwo\nthree", 0, std::nullopt, 14, 10},
        {"WrapsAtLastBlank", repeated("abcd", 20, " "), 0, std::nullopt, 78, 9},
        {"LongWordBreaksAt76", std::string(100, 'x'), 0, std::nullopt, 80, 9},
        {"AtMost18Lines", repeated("line", 30, "\r"), 1, std::nullopt, 26, 25},
    };
}

class MessageBoxGeometry : public ::testing::TestWithParam<BoxCase> {};

TEST_P(MessageBoxGeometry, SizeFollowsTheTextTitleAndButtons) {
    const BoxCase& c = GetParam();
    const MessageBoxLayout layout = layoutMessageBox(c.message, c.type, c.title);
    EXPECT_EQ(layout.box.width, c.width);
    EXPECT_EQ(layout.box.height, c.height);
    // Position counts from 0, and the division rounds down, so an odd column or row left over goes
    // to the right or below: a width of 29 leaves 51 columns, 25 of them on the left.
    EXPECT_EQ(layout.box.left, (80 - c.width) / 2);
    EXPECT_EQ(layout.box.top, (25 - c.height) / 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, MessageBoxGeometry, ::testing::ValuesIn(boxCases()),
                         [](const auto& info) { return std::string(info.param.label); });

struct LinesCase {
    const char* label;
    std::string message;
    std::vector<std::string> lines;
};

// Lets GoogleTest name the case by its label in a failure instead of printing the struct's bytes.
void PrintTo(const LinesCase& c, std::ostream* out) { *out << c.label; }

class MessageBoxLines : public ::testing::TestWithParam<LinesCase> {};

TEST_P(MessageBoxLines, BreakAtCrLfOrBothAndWrapWithoutTheBlank) {
    // Type and title affect the size of the box, not the breaking of the message, so one fixed
    // pair serves all the cases.
    EXPECT_EQ(layoutMessageBox(GetParam().message, 0, {}).lines, GetParam().lines);
}

// Every line differs, so a comparison shows which lines were kept. The case with thirty equal
// lines can only show how many.
std::vector<std::string> numberedLines(int count) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) lines.push_back("line " + std::to_string(i));
    return lines;
}

std::vector<LinesCase> linesCases() {
    // At exactly 76 characters the line still fits whole, so a blank added to it is the first
    // character past the limit. That blank is dropped, whether the message ends there, a line
    // break follows or more text does.
    const std::string full(76, 'a');  // a line as wide as the wrap
    return {
        {"CrLfLfAndCr", "one\r\ntwo\nthree\rfour", {"one", "two", "three", "four"}},
        {"WrapsAtTheLastBlank", repeated("abcd", 20, " "), {repeated("abcd", 15, " "), repeated("abcd", 5, " ")}},
        {"LongWordBreaksAt76", std::string(100, 'x'), {std::string(76, 'x'), std::string(24, 'x')}},
        // A blank just past column 76 hangs at the wrap and makes no line of its own.
        {"BlankAtTheWrapEndsTheMessage", full + " ", {full}},
        {"BlankAtTheWrapBeforeALineBreak", full + " \r\nnext\rlast", {full, "next", "last"}},
        {"BlankAtTheWrapBeforeMoreText", full + " more", {full, "more"}},
        {"AtMost18Lines", repeated("line", 30, "\r"), std::vector<std::string>(18, "line")},
        {"TheFirst18Lines", [] {
             std::string text;
             for (const std::string& line : numberedLines(20)) text += line + "\r";
             return text;
         }(), numberedLines(18)},
    };
}

INSTANTIATE_TEST_SUITE_P(Cases, MessageBoxLines, ::testing::ValuesIn(linesCases()),
                         [](const auto& info) { return std::string(info.param.label); });

// The layout itself refuses the type, before anything is drawn. The error is caught by hand so
// that its number can be compared, and FAIL is reached only if nothing was thrown.
TEST(MessageBoxType, UnknownTypeIsIllegalFunctionCall) {
    try {
        layoutMessageBox("x", 2, {});
        FAIL() << "type 2 accepted";
    } catch (const RunError& error) {
        EXPECT_EQ(error.number(), err::IllegalFunctionCall);
    }
}

class MessageBoxScreen : public ToolkitTest {
protected:
    // Shows the box and returns the screen as it was while the box waited for its key.
    Page shownBox(std::string_view message, int type, std::optional<std::string_view> title) {
        Page seen{};
        // Queued ahead of the Enter key, because Enter closes the box and brings the old screen
        // back; a copy taken after messageBox returns would no longer show the box.
        checkpoint([&] { seen = shown(); });
        pushKeys("\r");
        toolkit.messageBox(message, type, title);
        return seen;
    }
};

TEST_F(MessageBoxScreen, TypeZeroWithoutTitle) {
    // 14 x 8 at 0-based 33, 8: rows 9-16, columns 34-47.
    const Page page = shownBox("Hello", 0, {});
    EXPECT_TRUE(cellIs(page, 9, 34, 218, 0, 7));
    EXPECT_TRUE(runIs(page, 9, 35, std::string(12, char(196)), 0, 7));
    EXPECT_TRUE(cellIs(page, 9, 47, 191, 0, 7));
    EXPECT_TRUE(cellIs(page, 16, 34, 192, 0, 7));
    EXPECT_TRUE(cellIs(page, 16, 47, 217, 0, 7));
    EXPECT_TRUE(runIs(page, 10, 35, std::string(12, ' '), 0, 7));
    // The text starts two columns in from the frame's corner, after one blank, and the rest of the
    // row is filled with blanks up to the frame.
    EXPECT_TRUE(runIs(page, 11, 35, " Hello      ", 0, 7));
    EXPECT_TRUE(runIs(page, 12, 35, std::string(12, ' '), 0, 7));
    // The button, 10 x 3 centred: columns 36-45, rows 13-15, focused.
    EXPECT_TRUE(cellIs(page, 13, 36, 218, 0, 7));
    EXPECT_TRUE(cellIs(page, 15, 45, 217, 0, 7));
    // The focused button shows its label in reversed colours, 15 on 0, across the 8 columns
    // between its edges; the edges keep the colours of the box.
    EXPECT_TRUE(runIs(page, 14, 37, "   OK   ", 15, 0));
    EXPECT_TRUE(cellIs(page, 14, 36, 179, 0, 7));
    EXPECT_TRUE(cellIs(page, 9, 33, ' ', 7, 0)) << "the screen beside the box is untouched";
}

TEST_F(MessageBoxScreen, TypeOneWithTitle) {
    // "  Remove Current Message?": 29 x 8 at 0-based 25, 8: rows 9-16, columns 26-54.
    const Page page = shownBox("  Remove Current Message?", 1, "Delete?");
    EXPECT_TRUE(cellIs(page, 9, 26, 218, 0, 7));
    EXPECT_TRUE(cellIs(page, 9, 54, 191, 0, 7));
    // With its two blanks the title is 9 wide, so it starts (29 - 9) / 2 = 10 columns after the
    // corner at 26. Column 35 just before it still shows the frame.
    EXPECT_TRUE(runIs(page, 9, 36, " Delete? ", 0, 7));
    EXPECT_TRUE(cellIs(page, 9, 35, 196, 0, 7));
    EXPECT_TRUE(runIs(page, 11, 28, "  Remove Current Message?", 0, 7));
    // Buttons 12 apart, the pair 22 wide centred: OK at columns 29-38, Cancel at 41-50.
    EXPECT_TRUE(cellIs(page, 13, 29, 218, 0, 7));
    EXPECT_TRUE(runIs(page, 14, 30, "   OK   ", 15, 0));
    EXPECT_TRUE(cellIs(page, 13, 41, 218, 0, 7));
    EXPECT_TRUE(cellIs(page, 15, 50, 217, 0, 7));
    // The focus starts on OK, so Cancel keeps the plain colours.
    EXPECT_TRUE(runIs(page, 14, 42, " Cancel ", 0, 7));
}

TEST_F(MessageBoxScreen, TitleOnTheTopLineOfATypeZeroBox) {
    // 22 x 8 at 0-based 29, 8.
    const Page page = shownBox("No records in file", 0, "WARNING!");
    // The message is 18 characters, which gives the width 22. The title with its blanks takes 10
    // of the 20 columns between the corners and leaves 5 of the frame line on each side.
    EXPECT_TRUE(runIs(page, 9, 31, std::string(5, char(196)) + " WARNING! " + std::string(5, char(196)), 0, 7));
    EXPECT_TRUE(runIs(page, 11, 32, "No records in file", 0, 7));
}

TEST_F(MessageBoxScreen, LongWrappedMessageFillsTheScreenWidth) {
    // 100 x "x": two lines of 76 and 24, 80 x 9 at 0, 8.
    const Page page = shownBox(std::string(100, 'x'), 0, {});
    // At the full width of 80 the corners stand in the first and last columns of the screen, and
    // the text runs from column 3 to 78.
    EXPECT_TRUE(cellIs(page, 9, 1, 218, 0, 7));
    EXPECT_TRUE(cellIs(page, 9, 80, 191, 0, 7));
    EXPECT_TRUE(runIs(page, 11, 3, std::string(76, 'x'), 0, 7));
    EXPECT_TRUE(runIs(page, 12, 3, std::string(24, 'x') + " ", 0, 7));
    EXPECT_TRUE(runIs(page, 15, 37, "   OK   ", 15, 0));
}

TEST_F(MessageBoxScreen, CrLfMessageShowsOneLinePerBreak) {
    const Page page = shownBox("first\r\nsecond", 0, {});
    // 14 x 9 at 0-based 33, 8.
    EXPECT_TRUE(runIs(page, 11, 36, "first ", 0, 7));
    EXPECT_TRUE(runIs(page, 12, 36, "second", 0, 7));
    EXPECT_TRUE(cellIs(page, 14, 36, 218, 0, 7)) << "the buttons come after one blank row";
}

// The later text has the same length and place as the first, so it covers it completely. The
// closing box has to restore the stored backdrop, not the screen it was opened on. Columns 30 to
// 42 lie partly under the box and partly beside it, so both kinds of cell are checked.
TEST_F(MessageBoxScreen, TheBackdropComesBackWhenTheBoxCloses) {
    screen.console.locate(11, 30);
    screen.console.print("under the box");
    toolkit.takeBackdrop();
    const Page backdrop = screen.console.page(0);
    screen.console.locate(11, 30);
    screen.console.print("drawn later!!");
    pushKeys("\r");
    toolkit.messageBox("Hello", 0, {});
    EXPECT_EQ(screen.console.page(0), backdrop) << pageText(screen.console.page(0));
}

// No takeBackdrop comes first here, so the screen has to be the same after the box as just before
// it. ESC closes it, which shows that a cancelled box restores the screen as well.
TEST_F(MessageBoxScreen, WithoutAnyBackdropTheScreenOfTheMomentIsUsed) {
    screen.console.locate(11, 30);
    screen.console.print("under the box");
    const Page before = screen.console.page(0);
    pushKeys("\x1b");
    toolkit.messageBox("Hello", 1, {});
    EXPECT_EQ(screen.console.page(0), before);
}

struct AnswerCase {
    const char* label;
    int type;
    std::vector<KeyEvent> keys;
    int result;
};

class MessageBoxAnswers : public ToolkitTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(MessageBoxAnswers, KeysChooseAButton) {
    for (const KeyEvent& key : GetParam().keys) screen.backend.push(key);
    EXPECT_EQ(toolkit.messageBox("Question", GetParam().type, "Title"), GetParam().result);
    // All the keys have to be used up: a box that answered too early would leave some in the
    // script, even if its answer happened to be right.
    EXPECT_TRUE(screen.backend.scriptEmpty());
}

const KeyEvent kEnter = charKey(13), kEsc = charKey(27), kTab = charKey(9), kRight = extendedKey(scan::Right),
               kLeft = extendedKey(scan::Left);

// The answer is 1 for OK and 2 for Cancel. ESC gives 1 when OK is the only button, and 2 in a box
// with both, even with the focus back on OK. Two steps to the right pass Cancel and come round to
// OK.
INSTANTIATE_TEST_SUITE_P(Cases, MessageBoxAnswers,
                         ::testing::Values(AnswerCase{"OkEnter", 0, {kEnter}, 1}, AnswerCase{"OkEsc", 0, {kEsc}, 1},
                                           AnswerCase{"OkIgnoresLetters", 0, {charKey('x'), kEnter}, 1},
                                           AnswerCase{"OkCancelEnter", 1, {kEnter}, 1},
                                           AnswerCase{"OkCancelEsc", 1, {kEsc}, 2},
                                           AnswerCase{"RightThenEnter", 1, {kRight, kEnter}, 2},
                                           AnswerCase{"TabThenEnter", 1, {kTab, kEnter}, 2},
                                           AnswerCase{"RightLeftEnter", 1, {kRight, kLeft, kEnter}, 1},
                                           AnswerCase{"RightWrapsAround", 1, {kRight, kRight, kEnter}, 1},
                                           AnswerCase{"EscIgnoresFocus", 1, {kRight, kLeft, kEsc}, 2}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(MessageBoxScreen, FocusMovesTheHighlightToCancel) {
    Page seen{};
    // The order matters: Right moves the focus, the checkpoint copies the screen, and only then
    // does Enter close the box with the answer of the focused button.
    screen.backend.push(kRight);
    checkpoint([&] { seen = shown(); });
    pushKeys("\r");
    EXPECT_EQ(toolkit.messageBox("  Remove Current Message?", 1, "Delete?"), 2);
    EXPECT_TRUE(runIs(seen, 14, 30, "   OK   ", 0, 7));
    EXPECT_TRUE(runIs(seen, 14, 42, " Cancel ", 15, 0));
}

// No key is queued, so the answer comes from the mouse alone. The focus is still on OK, so 2 shows
// that the button under the pointer decides, not the focused one.
TEST_F(MessageBoxScreen, AClickOnAButtonChoosesIt) {
    // Cancel of the "Delete?" box spans columns 41-50, rows 13-15.
    screen.backend.push(MouseEvent{MouseEvent::Action::Press, 0, 14, 45, 0});
    screen.backend.push(MouseEvent{MouseEvent::Action::Release, 0, 14, 45, 0});
    EXPECT_EQ(toolkit.messageBox("  Remove Current Message?", 1, "Delete?"), 2);
}

}  // namespace
}  // namespace bm::test
