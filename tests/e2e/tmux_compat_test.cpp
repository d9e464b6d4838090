// The real program inside tmux with the TERM values tmux-256color, screen and
// xterm-256color: the same cells and the same sixteen colours whichever it is, and
// Shift+arrows as tmux sends them reaching the message window.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "e2e/calendar_screen.h"
#include "e2e/tmux_pane.h"
#include "store/message_store.h"
#include "support/temp_directory.h"

namespace bm::test {
namespace {

constexpr const char* kTerms[] = {"tmux-256color", "screen", "xterm-256color"};
constexpr const char* kMessage = "tmux";
constexpr int kMarkedDay = 2;
constexpr int kTextRow = 16, kTextColumn = 5;  // the message window's first text cell

bool showsText(const PaneCapture& shown, int row, int column, std::string_view text) {
    return textAt(shown, row, column, static_cast<int>(text.size())) == text;
}

// What one run under a TERM showed: the month view as it starts, and the message window
// on the marked day after Shift+Right, Shift+Right, Shift+Left.
struct Visit {
    CalendarMonth month;
    PaneCapture monthView;
    PaneCapture editor;
    std::string termSeen;  // TERM as the program's environment had it
    std::optional<int> exitStatus;
    std::string fileBefore, fileAfter;
};

std::string messagesOnDayTwo() {
    const CalendarMonth now = CalendarMonth::today();
    return messageRecordBytes(now.dateKey(kMarkedDay), kMessage) +
           messageRecordBytes(now.next().dateKey(kMarkedDay), kMessage);
}

// The exit status the start script wrote. tmux is not asked: when the pane's terminal closes
// before the process is reaped, it may mark the pane dead without ever learning the status.
std::optional<int> exitStatusOf(const TempDirectory& directory) {
    const auto end = std::chrono::steady_clock::now() + TmuxPane::kPatience;
    while (!directory.exists("status.txt")) {
        if (std::chrono::steady_clock::now() >= end) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::stoi(directory.read("status.txt"));
}

std::optional<Visit> visitWith(const std::string& term) {
    TempDirectory directory;
    const std::string file = messagesOnDayTwo();
    directory.write(kMessageFileName, file);
    directory.write("start.sh",
                    std::string("#!/bin/sh\nprintf '%s' \"$TERM\" > term.txt\n'") + brindlemarkBinary() +
                        "'\necho $? > status.tmp && mv status.tmp status.txt\n");
    ::chmod(directory.file("start.sh").c_str(), 0700);

    TmuxPane pane(term, directory.path(), directory.file("start.sh"));
    const auto fail = [&](const char* waitingFor) {
        ADD_FAILURE() << "TERM=" << term << ": no " << waitingFor << "\n" << pane.capture().text();
        return std::nullopt;
    };
    if (!pane.waitFor([](const PaneCapture& s) { return showsText(s, 25, 2, " Instructions (y/N?) "); })) {
        return fail("instructions question");
    }
    pane.keys({"n"});
    auto monthView = pane.waitFor([](const PaneCapture& s) { return showsText(s, 25, 1, " [ARROW "); });
    if (!monthView) return fail("month view");
    const CalendarMonth month = monthOnScreen(*monthView);

    // Right selects the marked day; ENTER opens it; Shift+Right twice and Shift+Left once select "t".
    pane.keys({"Right", "Enter"});
    if (!pane.waitFor([](const PaneCapture& s) { return showsText(s, kTextRow, kTextColumn, kMessage); })) {
        return fail("message window with the day's text");
    }
    pane.keys({"S-Right", "S-Right", "S-Left"});
    auto editor = pane.waitFor([](const PaneCapture& s) {
        return s.cell(kTextRow, kTextColumn).bg == ansi::Black && s.cell(kTextRow, kTextColumn + 1).bg != ansi::Black;
    });
    if (!editor) return fail("selection of one character");

    pane.keys({"Escape"});
    if (!pane.waitFor([](const PaneCapture& s) { return showsText(s, 25, 1, " [ARROW "); })) {
        return fail("month view after the window");
    }
    pane.keys({"Escape"});
    const std::optional<int> status = exitStatusOf(directory);
    return Visit{
        month, *monthView, *editor, directory.read("term.txt"), status, file, directory.read(kMessageFileName)};
}

class TmuxTerm : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (!TmuxPane::available()) GTEST_SKIP() << "tmux is not installed (scripts/test.sh installs it as root)";
    }
};

TEST_P(TmuxTerm, ShowsTheCalendarInItsSixteenColours) {
    const std::optional<Visit> visit = visitWith(GetParam());
    ASSERT_TRUE(visit);
    EXPECT_EQ(visit->termSeen, GetParam());
    const CalendarMonth& month = visit->month;
    const PaneCapture& view = visit->monthView;

    EXPECT_TRUE(textIs(view, 1, 32, "Brindlemark v1.0", ansi::Blue, ansi::LightGrey));
    EXPECT_TRUE(textIs(view, 3, month.titleColumn(), month.title(), ansi::Yellow, ansi::Blue));
    EXPECT_TRUE(textIs(view, 5, 1, "Su    M   Tu    W   Th    F   Sa", ansi::BrightWhite, ansi::Blue));
    EXPECT_EQ(view.cell(6, 80), cell(U'─', ansi::BrightWhite, ansi::Blue));
    EXPECT_EQ(view.cell(10, 38), cell(U'│', ansi::BrightWhite, ansi::Blue));
    EXPECT_TRUE(textIs(view, 9, 44, "Total:", ansi::LightGrey, ansi::Blue));
    EXPECT_TRUE(textIs(view, 9, 50, " 2 ", ansi::BrightWhite, ansi::Blue));
    EXPECT_TRUE(textIs(view, 25, 1, " [ARROW ", ansi::Black, ansi::LightGrey));
    EXPECT_EQ(view.cell(25, 9), cell(U'←', ansi::Black, ansi::LightGrey));
    EXPECT_EQ(view.cell(25, 12), cell(U'↓', ansi::Black, ansi::LightGrey));
    EXPECT_TRUE(textIs(view, 25, 69, "[ESC]=Quit", ansi::Black, ansi::LightGrey));
    EXPECT_EQ(view.cell(25, 80).glyph, U'█');
    EXPECT_EQ(view.cell(25, 80).fg, ansi::LightGrey);

    // Day 1 selected, day 2 marked, day 3 neither.
    EXPECT_TRUE(
        textIs(view, month.dayRow(1), month.dayColumn(1), CalendarMonth::dayCell(1), ansi::Yellow, ansi::Black));
    EXPECT_TRUE(
        textIs(view, month.dayRow(2), month.dayColumn(2), CalendarMonth::dayCell(2), ansi::Blue, ansi::LightGrey));
    EXPECT_TRUE(
        textIs(view, month.dayRow(3), month.dayColumn(3), CalendarMonth::dayCell(3), ansi::LightGrey, ansi::Blue));

    const PaneCapture& editor = visit->editor;
    EXPECT_NE(editor.rowText(13).find("Message Editor"), std::string::npos) << editor.text();
    EXPECT_TRUE(showsText(editor, 14, 5, "File  Edit")) << editor.text();
    EXPECT_TRUE(textIs(editor, 14, 6, "ile", ansi::Black, ansi::LightGrey));
    EXPECT_TRUE(textIs(editor, 14, 12, "dit", ansi::Black, ansi::LightGrey));
    // The selected day with a message blinks behind the window.
    EXPECT_TRUE(textIs(editor, month.dayRow(2), month.dayColumn(2), CalendarMonth::dayCell(2), ansi::Yellow,
                       ansi::Black, true));
    // Shift+Right, Shift+Right, Shift+Left: "t" selected, shown reversed.
    EXPECT_TRUE(textIs(editor, kTextRow, kTextColumn, "t", ansi::BrightWhite, ansi::Black));
    EXPECT_TRUE(textIs(editor, kTextRow, kTextColumn + 1, "mux", ansi::Black, ansi::BrightWhite));
    for (int column : {1, 40, 80}) {
        EXPECT_EQ(editor.cell(25, column).glyph, U'█') << "the help line is hidden, column " << column;
        EXPECT_EQ(editor.cell(25, column).fg, ansi::LightGrey) << column;
    }

    EXPECT_EQ(visit->exitStatus, 0);
    EXPECT_EQ(visit->fileAfter, visit->fileBefore);
}

INSTANTIATE_TEST_SUITE_P(Terms, TmuxTerm, ::testing::ValuesIn(kTerms), [](const auto& info) {
    std::string name = info.param;
    for (char& c : name) c = (c == '-') ? '_' : c;
    return name;
});

// Every cell alike under each TERM, but the time of drawing in the clock panel.
TEST(TmuxTerms, ShowTheSameCellsWhicheverTermIsSet) {
    if (!TmuxPane::available()) GTEST_SKIP() << "tmux is not installed (scripts/test.sh installs it as root)";
    std::optional<Visit> first;
    for (const char* term : kTerms) {
        std::optional<Visit> visit = visitWith(term);
        ASSERT_TRUE(visit) << term;
        if (!first) {
            first = std::move(visit);
            continue;
        }
        ASSERT_EQ(visit->month, first->month) << "the month changed between two runs";
        for (int row = 1; row <= 25; ++row) {
            for (int column = 1; column <= 80; ++column) {
                if (row == 7 && column >= 67 && column <= 74) continue;
                EXPECT_EQ(visit->monthView.cell(row, column), first->monthView.cell(row, column))
                    << term << " month view, row " << row << " column " << column;
                EXPECT_EQ(visit->editor.cell(row, column), first->editor.cell(row, column))
                    << term << " message window, row " << row << " column " << column;
            }
        }
    }
}

}  // namespace
}  // namespace bm::test
