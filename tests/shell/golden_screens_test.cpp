// Every screen of the calendar compared whole with its golden file in tests/golden/: the
// real program driven by scripted keys up to the screen, which is then captured as the user
// sees it; and each as a terminal of 80 x 23 shows it. Regenerate with BRINDLEMARK_UPDATE_GOLDEN=1 ctest -R GoldenScreens and review
// each changed file as a change of behaviour.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calendar_rig.h"
#include "platform/errors/run_error.h"
#include "shell/run.h"
#include "platform/terminal/renderer.h"
#include "platform/text/cp437.h"
#include "support/golden_screen.h"
#include "support/terminal_screen.h"

namespace bm::test {
namespace {

using Records = std::vector<std::pair<std::string, std::string>>;

// March 1995 (the fixed clock's month) with messages on the 1st and the 24th, one deleted
// record, and a message of another month that marks nothing.
Records marchMessages() {
    return {{"March 1, 1995", "Dentist at nine. Bring the card with the new address and the letter from the "
                              "insurance about the bill of last winter."},
            {"\xFE", ""},
            {"March 24, 1995", "Mother's birthday"},
            {"April 2, 1995", "Taxes"}};
}

// March 1995 as above, and on the 2nd a message of more rows than the preview shows.
Records marchWithALongDay() {
    Records records = marchMessages();
    std::string text = "Packing list for the trip to the lake, everything the car can take and a few things it "
                       "cannot:";
    for (const char* item : {"tent", "two sleeping bags", "stove and gas", "pans", "water can", "maps", "torch",
                             "rain coats", "boots", "books", "the fishing rods"}) {
        text += std::string("\r\n- ") + item;
    }
    records.push_back({"March 2, 1995", text});
    return records;
}

constexpr ViewSettings kPreview{true, false, false};
constexpr ViewSettings kFind{.find = true};
constexpr ViewSettings kDatesJump{.datesJump = true};

Records manyMessages(int count) {
    Records records;
    for (int i = 0; i < count; ++i) records.push_back({"January " + std::to_string(i % 28 + 1) + ", 1990", "x"});
    return records;
}

constexpr std::uint8_t kEnter = 13, kEsc = 27;

struct Script {
    CalendarRig& rig;
    void keys(std::string_view text) const { rig.backend.pushText(text); }
    void key(std::uint8_t ch) const { rig.backend.pushKey(ch); }
    void extended(std::uint8_t code, std::uint8_t mods = 0) const { rig.backend.pushExtended(code, mods); }
    void alt(char letter) const { extended(scan::altLetter(letter), mod::Alt); }
    void ctrl(char letter) const { key(static_cast<std::uint8_t>(letter - 'A' + 1)); }
    // Past the title screen to the month view, then ENTER on the selected day.
    void openSelectedDay() const {
        keys("n");
        key(kEnter);
    }
    void fault(FaultPlan plan) const {
        rig.backend.pushCheckpoint([fs = &rig.fs, plan] { fs->arm(plan); });
    }
};

struct GoldenCase {
    const char* name;
    const char* title;
    Records records;
    std::function<void(const Script&)> keysBefore;  // up to the screen; the run ends after it
    ViewSettings view{};                             // what the settings turn on
    const char* backupBytes = nullptr;               // a file under the backup's name, when given
};

// A failing case names itself by its golden file.
void PrintTo(const GoldenCase& c, std::ostream* out) { *out << c.name; }


const GoldenCase kCases[] = {
    {"title_screen", "The title screen waiting for the answer, the bar on row 14", {}, [](const Script&) {}},
    {"instruction_page", "The first page of instructions", {}, [](const Script& s) { s.keys("y"); }},
    {"notice_page", "The second page of instructions", {}, [](const Script& s) { s.keys("y "); }},
    {"month_view", "March 1995 with messages on the 1st (selected) and the 24th", marchMessages(),
     [](const Script& s) { s.keys("n"); }},
    {"month_view_moved", "March 1995 after Right: the 2nd selected, the 1st marked", marchMessages(),
     [](const Script& s) {
         s.keys("n");
         s.extended(scan::Right);
     }},
    {"message_window", "The message window on the 1st, its message wrapped", marchMessages(),
     [](const Script& s) { s.openSelectedDay(); }},
    {"month_view_after_window", "The month view again after ESC closed the message window", marchMessages(),
     [](const Script& s) {
         s.openSelectedDay();
         s.key(kEsc);
     }},
    {"message_window_after_menu", "The message window again after ESC closed the File menu", marchMessages(),
     [](const Script& s) {
         s.openSelectedDay();
         s.alt('F');
         s.key(kEsc);
     }},
    {"message_window_after_box", "The message window again after the delete question was cancelled",
     marchMessages(),
     [](const Script& s) {
         s.openSelectedDay();
         s.ctrl('D');
         s.key(kEsc);
     }},
    {"message_window_file_menu", "The message window with the File menu open", marchMessages(),
     [](const Script& s) {
         s.openSelectedDay();
         s.alt('F');
     }},
    {"message_window_edit_menu", "The Edit menu with nothing selected and an empty clipboard", marchMessages(),
     [](const Script& s) {
         s.openSelectedDay();
         s.alt('E');
     }},
    {"message_window_edit_menu_selection", "The Edit menu after Select All", marchMessages(),
     [](const Script& s) {
         s.openSelectedDay();
         s.alt('E');
         s.keys("a");
         s.alt('E');
     }},
    {"message_too_large", "The warning after the 401st character typed on the 2nd", marchMessages(),
     [](const Script& s) {
         s.keys("n");
         s.extended(scan::Right);
         s.key(kEnter);
         s.keys(std::string(401, 'x'));
     }},
    {"delete_question", "Ctrl+D in the message window on the 1st", marchMessages(),
     [](const Script& s) {
         s.openSelectedDay();
         s.ctrl('D');
     }},
    {"dates_question", "N in the month view: the listing is offered", marchMessages(),
     [](const Script& s) { s.keys("nN"); }},
    {"dates_window", "The dates window listing the three live keys", marchMessages(),
     [](const Script& s) { s.keys("nNy"); }},
    {"year_prompt", "The year prompt after the listing was declined", marchMessages(),
     [](const Script& s) { s.keys("nNn"); }},
    {"month_prompt", "The month prompt after a refused year line of two items", marchMessages(),
     [](const Script& s) {
         s.keys("nNn");
         s.keys("1995,5\r1995\r");
     }},
    {"no_records", "The listing asked for on an empty file", {}, [](const Script& s) { s.keys("nNy"); }},
    {"too_many_records", "The listing asked for on a file of 1001 records", manyMessages(1001),
     [](const Script& s) { s.keys("nNy"); }},
    {"error_exit", "A full disk while saving in the message window", marchMessages(),
     [](const Script& s) {
         s.openSelectedDay();
         s.keys("!");
         s.fault({.failAt = 1, .failAfter = true, .errorNumber = err::DiskFull});
         s.ctrl('S');
     }},
    {"compress_drive_error", "A drive that is not ready while the file is compressed at exit", marchMessages(),
     [](const Script& s) {
         s.keys("n");
         s.fault({.failAt = 2, .errorNumber = err::DiskNotReady});
         s.key(kEsc);
     }},
    {"month_view_preview", "The preview of the 1st, wrapped as the message window wraps it", marchMessages(),
     [](const Script& s) { s.keys("n"); }, kPreview},
    {"month_view_preview_short", "The preview of the 24th, a short message", marchMessages(),
     [](const Script& s) {
         s.keys("n");
         for (int i = 0; i < 3; ++i) s.extended(scan::Down);
         s.extended(scan::Right);
         s.extended(scan::Right);
     },
     kPreview},
    {"month_view_preview_long", "The preview of the 2nd: more rows than fit, the last cut with three dots",
     marchWithALongDay(),
     [](const Script& s) {
         s.keys("n");
         s.extended(scan::Right);
     },
     kPreview},
    {"month_view_preview_none", "The preview after a move from the long 2nd to the 3rd, which has no message",
     marchWithALongDay(),
     [](const Script& s) {
         s.keys("n");
         s.extended(scan::Right);
         s.extended(scan::Right);
     },
     kPreview},
    {"month_view_preview_after_window", "The preview of the 1st after its text was changed and saved in the window",
     marchMessages(),
     [](const Script& s) {
         s.openSelectedDay();
         s.keys("Moved: ");
         s.ctrl('S');
         s.key(kEsc);
     },
     kPreview},
    {"find_prompt", "find = on: / asks for a pattern on the bottom row, three letters typed", marchMessages(),
     [](const Script& s) { s.keys("n/bir"); }, kFind},
    {"find_found", "find = on: the 24th found by its message and selected", marchMessages(),
     [](const Script& s) {
         s.keys("n/BIRTHDAY");
         s.key(kEnter);
     },
     kFind},
    {"find_none", "find = on: the box when no day after the selected one matches", marchMessages(),
     [](const Script& s) {
         s.keys("n/zebra");
         s.key(kEnter);
     },
     kFind},
    {"dates_window_jump", "dates-jump = on: the dates window, its bar naming ENTER", marchMessages(),
     [](const Script& s) { s.keys("nny"); }, kDatesJump},
    {"dates_jump_month", "dates-jump = on: ENTER on March 24 in the dates window shows its month, the 24th selected",
     marchMessages(),
     [](const Script& s) {
         s.keys("nny");
         for (int i = 0; i < 3; ++i) s.extended(scan::Down);
         s.key(kEnter);
     },
     kDatesJump},
    {"backup_name_taken", "A text of the user's under the backup's name, CAL.MSG missing", {},
     [](const Script& s) { s.keys("n"); }, {}, "Minutes of the meeting\r\n"},
    {"compress_disk_full", "A full disk at exit: the box over the backdrop the message window took", marchMessages(),
     [](const Script& s) {
         s.openSelectedDay();
         s.key(kEsc);
         s.fault({.failAt = 2, .errorNumber = err::DiskFull});
         s.key(kEsc);
     }},
};

class GoldenScreens : public ::testing::TestWithParam<GoldenCase> {};

// The real program run with the case's file and keys: the page and cursor of its screen.
std::optional<ShownFrame> screenOf(const GoldenCase& c) {
    CalendarRig rig;
    rig.fs.nameDrive("C:");
    rig.program.view = c.view;
    if (!c.records.empty()) rig.directory.write(kMessageFileName, messageFile(c.records));
    if (c.backupBytes != nullptr) rig.directory.write(kOldMessageFileName, c.backupBytes);
    c.keysBefore(Script{rig});
    std::optional<ShownFrame> frame;
    rig.backend.pushCheckpoint([&] { frame = ShownFrame{rig.shown(), rig.backend.presentedCursor()}; });
    EXPECT_EQ(runCalendar(rig.program).exitCode, 0);
    return frame;
}

TEST_P(GoldenScreens, MatchTheirGoldenFiles) {
    const GoldenCase& c = GetParam();
    const auto frame = screenOf(c);
    ASSERT_TRUE(frame) << "the program ended before the screen showed";
    EXPECT_TRUE(matchesGolden(c.name, screenText(c.title, frame->page, frame->cursor)));
}

// A cell of the page as the terminal shows it.
ScreenCell shownCell(const Cell& cell) {
    return ScreenCell{cell.ch == 0 ? U' ' : cp437Glyph(cell.ch), ansiColour(cell.fg), ansiColour(cell.bg), cell.blink};
}

bool carriesNothing(const PageRow& row, const PageRow* shownAbove) {
    const bool blank = std::all_of(row.begin(), row.end(), [&](const Cell& cell) {
        return (cell.ch == ' ' || cell.ch == 0 || cell.ch == 255) && cell.bg == row[0].bg;
    });
    return blank || (shownAbove != nullptr && row == *shownAbove);
}

// At 80 x 23 (tmux's status line in an 80 x 24 terminal) the terminal shows the screen
// without two of its rows, each blank or a repeat of the row shown above it, and every
// other row in order, cell for cell.
TEST_P(GoldenScreens, ShowAtEightyByTwentyThreeLosingNothing) {
    auto frame = screenOf(GetParam());
    ASSERT_TRUE(frame) << "the program ended before the screen showed";
    const int fewest = fewestRowsShowing(frame->page);
    RecordProperty("fewest_rows", fewest);
    EXPECT_LE(fewest, kFewestRows);
    frame->placement = placementOf(kFewestRows, kColumns, frame->page);
    TerminalScreen screen(kFewestRows, kColumns);
    screen.write(renderFrame(nullptr, *frame, TerminalAbilities{true, true, false, true}));
    int terminalRow = 0;
    const PageRow* shownAbove = nullptr;
    for (int row = 1; row <= kRows; ++row) {
        const PageRow& cells = frame->page[row - 1];
        if (frame->placement.terminalRow(row) == 0) {
            EXPECT_TRUE(carriesNothing(cells, shownAbove)) << "row " << row << " was left out";
            continue;
        }
        ++terminalRow;
        shownAbove = &cells;
        for (int column = 1; column <= kColumns; ++column) {
            ASSERT_EQ(screen.cell(terminalRow, column), shownCell(cells[column - 1]))
                << "page row " << row << " column " << column << " on terminal row " << terminalRow << "\n"
                << screen.text();
        }
    }
    EXPECT_EQ(terminalRow, kFewestRows);
}

// A golden screen is only as good as its text: whatever a user can tell apart in one cell
// must change the text, or a golden file would pass a screen that shows something else.
TEST(GoldenScreenText, ShowsEveryDifferenceACellCanMake) {
    Page page{};
    const CursorState cursor{};
    const std::string plain = screenText("a page", page, cursor);
    const std::function<void(Cell&)> changes[] = {
        [](Cell& c) { c.ch = 'x'; },  [](Cell& c) { c.ch = 0xC4; }, [](Cell& c) { c.fg = 15; },
        [](Cell& c) { c.bg = 15; },   [](Cell& c) { c.blink = true; },
    };
    for (const auto& change : changes) {
        Page changed = page;
        change(changed[24][79]);
        EXPECT_NE(screenText("a page", changed, cursor), plain);
    }
    EXPECT_NE(screenText("a page", page, CursorState{25, 80, true}), plain);
    EXPECT_NE(screenText("a page", page, CursorState{25, 79, true}), screenText("a page", page, CursorState{25, 80, true}));
}

INSTANTIATE_TEST_SUITE_P(Calendar, GoldenScreens, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<GoldenCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bm::test
