#pragma once
// A whole calendar without a terminal: a headless console with a fixed clock, the toolkit
// with both windows, and a file system over a fresh temporary directory that can be told to fail.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/windows.h"
#include "platform/console/console.h"
#include "platform/console/headless_backend.h"
#include "platform/toolkit/toolkit.h"
#include "shell/program.h"
#include "shell/wiring.h"
#include "support/faulty_file_system.h"
#include "support/headless_console.h"
#include "support/temp_directory.h"

namespace bm::test {

struct CalendarRig {
    explicit CalendarRig(std::string today = "03-15-1995", std::string time = "10:20:30");
    // A terminal is only sent the rows the console says it wrote.
    ~CalendarRig() { EXPECT_EQ(backend.unmarkedRowChanges(), 0) << "rows changed without being marked written"; }

    // Opens CAL.MSG of the directory as start-up does.
    void openStore();
    // The page as the user sees it at a checkpoint.
    const Page& shown() const { return backend.presentedPage(); }

    TempDirectory directory;
    HeadlessBackend backend;
    FixedClock clock;
    FaultyFileSystem fs{directory.path()};
    WiredProgram wired{backend, clock, fs};
    Console& console = wired.console;
    Toolkit& toolkit = wired.toolkit;
    Program& program = wired.program;
};

// The bytes of a CAL.MSG made of these (date key, text) records; the key "\xFE" gives the
// deleted mark.
std::string messageFile(const std::vector<std::pair<std::string, std::string>>& records);

struct ScreenPosition {
    int row;
    int column;
};
// Where the cell of `day` begins in the grid of a month whose 1st falls on `firstWeekday`.
ScreenPosition gridCellOf(int firstWeekday, int day);

// The first place (row, column) where `text` shows on the page, if it does.
std::optional<ScreenPosition> findText(const Page& page, std::string_view text);

// The cells of a day as the grid draws it: the number right-aligned in two columns, three blanks.
std::vector<Cell> dayCells(int day, int fg, int bg, bool blink = false);

}  // namespace bm::test
