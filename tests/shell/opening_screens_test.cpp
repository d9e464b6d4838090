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

    void present(const Page& page, const CursorState&, const RowSet&) override { presented_ = page; }
    InputEvent waitEvent() override { return charKey('n'); }
    void tone(int, int) override {}
    void pause(std::chrono::milliseconds duration) override { steps.push_back({presented_, duration}); }
    void printAfterEnd(std::string_view) override {}

    std::vector<Step> steps;

private:
    Page presented_{};
};

// The screen at the question is a golden screen; page 1 behind it keeps the title without the bar.
TEST(TitleScreen, KeepsTheTitleWithoutTheBarOnPageOne) {
    test::HeadlessConsole rig;
    rig.backend.pushKey('n');
    showTitleScreen(rig.console);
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
        EXPECT_TRUE(rig.backend.scriptEmpty()) << "the key was not consumed whole";
    }
}

TEST(Instructions, ShowTheInstructionPageThenTheNoticePage) {
    test::HeadlessConsole rig;
    // Both pages are golden screens; here each waits for its key under its own prompt.
    for (const std::string_view prompt : {"Press Any Key...", "Press A Key..."}) {
        rig.backend.pushCheckpoint([&rig, prompt] {
            EXPECT_EQ(textAt(rig.backend.presentedPage(), 25, 2, static_cast<int>(prompt.size())), prompt);
        });
        rig.backend.pushExtended(scan::Down);  // an extended key is taken whole
    }
    showInstructions(rig.console);
    EXPECT_TRUE(rig.backend.scriptEmpty()) << "a scan code was left behind";
    // The notice page stays on the screen.
    EXPECT_EQ(textAt(rig.console.page(0), 25, 2, 14), "Press A Key...");
}

}  // namespace
}  // namespace bm
