#include "shell/opening_screens.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "support/headless_console.h"

namespace bm {
namespace {

using test::cellAt;
using test::cellsAt;
using test::cellsOf;
using test::textAt;

struct Placed {
    int row;
    int column;
    std::string_view text;
};

// Every cell of the row, from `column` on for `length` cells, holds a blank on this background.
void expectBlank(const Page& page, int row, int column, int length, int background) {
    for (int c = column; c < column + length; ++c) {
        const Cell& cell = cellAt(page, row, c);
        EXPECT_TRUE(cell.ch == ' ' || cell.ch == 0) << "row " << row << " column " << c << " holds " << int{cell.ch};
        EXPECT_EQ(cell.bg, background) << "row " << row << " column " << c;
    }
}

// A banner line: a blank at each end, only the double-line box characters in between, in
// one colour on black.
void expectBannerLine(const Page& page, int row, int column, int width, int foreground) {
    static const std::set<int> boxCharacters{186, 196, 214, 183, 211, 189, 199, 182, 210, 208, 180};
    int drawn = 0;
    for (int c = column; c < column + width; ++c) {
        const Cell& cell = cellAt(page, row, c);
        EXPECT_EQ(cell.fg, foreground) << "row " << row << " column " << c;
        EXPECT_EQ(cell.bg, 0) << "row " << row << " column " << c;
        const bool atEnd = c == column || c == column + width - 1;
        if (atEnd) {
            EXPECT_EQ(cell.ch, ' ') << "row " << row << " column " << c;
        } else if (cell.ch != ' ') {
            EXPECT_TRUE(boxCharacters.contains(cell.ch)) << "row " << row << " column " << c << ": " << int{cell.ch};
            ++drawn;
        }
    }
    EXPECT_GT(drawn, width / 4) << "row " << row << " shows hardly any lettering";
}

// The banner and the title line; `barRow` (if any) is covered by the bar and not looked at.
void expectTitlePage(const Page& page, int barRow = 0) {
    for (int row = 2; row <= 6; ++row) {
        if (row != barRow) expectBannerLine(page, row, 25, 30, row == 4 ? 15 : 13);
    }
    for (int row = 8; row <= 12; ++row) {
        if (row != barRow) expectBannerLine(page, row, 10, 62, row == 10 ? 9 : 11);
    }
    EXPECT_EQ(cellsAt(page, 16, 29, 19), cellsOf(" Brindlemark  v1.0 ", 11, 4));
    for (int row : {7, 15}) {
        if (row != barRow) expectBlank(page, row, 1, 80, 0);
    }
}

// The moving bar: yellow on red across the whole row, blank but for a word in columns 31 to 45.
void expectBar(const Page& page, int row) {
    for (int c = 1; c <= 80; ++c) {
        EXPECT_EQ(cellAt(page, row, c).fg, 14) << "row " << row << " column " << c;
        EXPECT_EQ(cellAt(page, row, c).bg, 4) << "row " << row << " column " << c;
    }
    EXPECT_EQ(textAt(page, row, 1, 30), std::string(30, ' '));
    EXPECT_EQ(textAt(page, row, 46, 35), std::string(35, ' '));
    EXPECT_NE(textAt(page, row, 31, 15).find_first_not_of(' '), std::string::npos);
}

// Keeps the page shown at every pause of the animation, and answers the question with n.
class AnimationRecorder final : public ConsoleBackend {
public:
    struct Step {
        Page shown;
        std::chrono::milliseconds pause;
    };

    void present(const Page& page, const CursorState&) override { presented_ = page; }
    std::optional<InputEvent> pollEvent() override { return std::nullopt; }
    InputEvent waitEvent() override { return charKey('n'); }
    void tone(int, int) override {}
    void pause(std::chrono::milliseconds duration) override { steps.push_back({presented_, duration}); }

    std::vector<Step> steps;

private:
    Page presented_{};
};

TEST(TitleScreen, WaitsForTheAnswerWithTheBarOnRow14AndTheQuestionOnRow25) {
    test::HeadlessConsole rig;
    bool checked = false;
    rig.backend.pushCheckpoint([&] {
        const Page& page = rig.backend.presentedPage();
        SCOPED_TRACE(test::pageText(page));
        expectTitlePage(page);
        expectBar(page, 14);
        // Earlier bar positions are gone: the banner came back from the title page.
        expectBlank(page, 1, 1, 80, 0);
        expectBlank(page, 13, 1, 80, 0);
        EXPECT_EQ(cellsAt(page, 25, 2, 21), cellsOf(" Instructions (y/N?) ", 12, 0));
        expectBlank(page, 25, 23, 58, 0);
        EXPECT_EQ(rig.console.visiblePage(), 0);
        checked = true;
    });
    rig.backend.pushKey('n');
    showTitleScreen(rig.console);
    EXPECT_TRUE(checked);
    // Page 1 keeps the title screen without the bar.
    expectTitlePage(rig.console.page(1));
    expectBlank(rig.console.page(1), 14, 1, 80, 0);
}

TEST(TitleScreen, MovesTheBarDownRowsOneToFourteenOverAFreshCopyOfTheTitle) {
    AnimationRecorder recorder;
    const FixedClock clock{"03-15-1995", "10:20:30"};
    Console console{recorder, clock};
    showTitleScreen(console);
    ASSERT_EQ(recorder.steps.size(), 14u);
    std::chrono::milliseconds total{0};
    for (int step = 1; step <= 14; ++step) {
        const AnimationRecorder::Step& shown = recorder.steps[static_cast<std::size_t>(step - 1)];
        SCOPED_TRACE(testing::Message() << "step " << step << "\n" << test::pageText(shown.shown));
        expectBar(shown.shown, step);
        expectTitlePage(shown.shown, step);
        // No bar is left behind on the rows it has passed.
        for (int row = 1; row < step; ++row) expectBlank(shown.shown, row, 1, 1, 0);
        EXPECT_EQ(shown.pause, recorder.steps[0].pause) << "every step pauses alike";
        EXPECT_GT(shown.pause.count(), 0);
        total += shown.pause;
    }
    EXPECT_LT(total, std::chrono::milliseconds{1000});
}

TEST(TitleScreen, ClearsToBlackAndLeavesPageZeroShowing) {
    test::HeadlessConsole rig;
    rig.backend.pushKey('y');
    showTitleScreen(rig.console);
    EXPECT_EQ(rig.console.activePage(), 0);
    EXPECT_EQ(rig.console.visiblePage(), 0);
    for (int row = 1; row <= 25; ++row) expectBlank(rig.console.page(0), row, 1, 80, 0);
}

TEST(TitleScreen, GivesTheAnswerInCapitals) {
    const std::pair<KeyEvent, char> answers[] = {
        {charKey('y'), 'Y'}, {charKey('Y'), 'Y'}, {charKey('n'), 'N'},
        {charKey('\r'), '\r'}, {charKey('7'), '7'}, {extendedKey(scan::F1), '\0'},
    };
    for (const auto& [key, answer] : answers) {
        test::HeadlessConsole rig;
        rig.backend.push(key);
        EXPECT_EQ(showTitleScreen(rig.console), answer) << int{key.ch} << "/" << int{key.scan};
        EXPECT_EQ(rig.console.pollKey(), std::nullopt) << "the key was not consumed whole";
    }
}

// What one instruction page shows below its three full-width lines.
struct InstructionPage {
    Placed heading;  // yellow, over one of the lines
    std::vector<Placed> texts;
    std::vector<int> blankRows;
    std::string_view prompt;
};

const InstructionPage kInstructionPage{
    {3, 33, "Brindlemark v1.0"},
    {
        {6, 1, "Brindlemark is an easy-to-use program to keep track of dates and leave messages."},
        {8, 2, "It requires at least 640K RAM and a color monitor. Throughout the program menus"},
        {9, 2, "appear at the bottom, and when the message window is open a pull-down menu"},
        {10, 2, "appears at the top of the window. A mouse may be used for message operations"},
        {11, 2, "or the pull-down menu may be accessed using the ALT key in combination with the"},
        {12, 2, "highlighted (usually the first) letter of the menu option. There are also 'hot'"},
        {13, 2, "key commands such as CTRL + 'D' to delete or CTRL + 'S' to save a message when"},
        {14, 2, "the message window is open. The [ESC] key will also close the message window."},
        {16, 2, "When the program first starts, it checks the current date and looks for any "},
        {17, 2, "messages in the current month which are then highlighted. Then you may perform"},
        {18, 2, "message operations by selecting the date with arrow keys and pressing [ENTER]."},
        {19, 2, "An editing window will open from which you may enter, edit or delete messages"},
        {20, 2, "for the selected date. When the message window is closed, pressing 'N' will"},
        {21, 2, "allow entry of a new year and month, and allow you to view all dates containing"},
        {22, 2, "messages (up to 1000). Pressing [ESC] will end the program."},
    },
    {4, 5, 7, 15, 23, 24},
    "Press Any Key...",
};

const InstructionPage kNoticePage{
    {2, 35, "IMPORTANT"},
    {
        {5, 2, "For newest updates, see README text-file with program."},
        {8, 2, "DISCLAIMER:"},
        {10, 2, "          We  offer  no  warranty  for  BRINDLEMARK  v 1.0  whether"},
        {11, 2, "          express or  implied,  including  without  limitation  any"},
        {12, 2, "          implied  warranties  of merchantability or  fitness for a"},
        {13, 2, "          particular purpose.  We will not be  responsible  for any"},
        {14, 2, "          special, incidental, consequential damages, either direct"},
        {15, 2, "          or indirect resulting from use of this product.  The user"},
        {16, 2, "          bears all risks as to the quality and performance of this"},
        {17, 2, "          software,  and in  no  case shall the liability  for  any"},
        {18, 2, "          damages ever exceed the price paid for the software."},
        {20, 2, "          As always, you should make a backup copy of your original"},
        {21, 2, "                   disk. Please refer to your DOS manual."},
    },
    {4, 6, 7, 9, 19, 22, 23, 24},
    "Press A Key...",
};

// A text in its colour on black, and nothing after it on its row.
void expectText(const Page& page, const Placed& placed, int fg) {
    const int length = static_cast<int>(placed.text.size());
    EXPECT_EQ(cellsAt(page, placed.row, placed.column, length), cellsOf(placed.text, fg, 0)) << "row " << placed.row;
    expectBlank(page, placed.row, placed.column + length, 81 - placed.column - length, 0);
}

void expectInstructionPage(const Page& page, const InstructionPage& expected) {
    SCOPED_TRACE(test::pageText(page));
    const Placed& heading = expected.heading;
    for (int row = 1; row <= 3; ++row) {
        for (int c = 1; c <= 80; ++c) {
            const bool underHeading = row == heading.row && c >= heading.column &&
                                      c < heading.column + static_cast<int>(heading.text.size());
            if (underHeading) continue;
            EXPECT_EQ(cellAt(page, row, c), (Cell{196, 5, 0, false})) << "row " << row << " column " << c;
        }
    }
    EXPECT_EQ(cellsAt(page, heading.row, heading.column, static_cast<int>(heading.text.size())),
              cellsOf(heading.text, 14, 0));
    for (const Placed& placed : expected.texts) expectText(page, placed, 7);
    for (int row : expected.blankRows) expectBlank(page, row, 1, 80, 0);
    expectText(page, {25, 2, expected.prompt}, 5);
}

TEST(Instructions, ShowTheInstructionPageThenTheNoticePage) {
    test::HeadlessConsole rig;
    for (const InstructionPage* expected : {&kInstructionPage, &kNoticePage}) {
        rig.backend.pushCheckpoint([&rig, expected] { expectInstructionPage(rig.backend.presentedPage(), *expected); });
        rig.backend.pushExtended(scan::Down);  // an extended key is taken whole
    }
    showInstructions(rig.console);
    EXPECT_TRUE(rig.backend.scriptEmpty());
    EXPECT_EQ(rig.console.pollKey(), std::nullopt) << "a scan code was left behind";
    // The notice page stays on the screen.
    EXPECT_EQ(textAt(rig.console.page(0), 25, 2, 14), "Press A Key...");
}

}  // namespace
}  // namespace bm
