#pragma once
// A console without a terminal for tests: scripted input, a fixed clock, pages to inspect.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/console.h"
#include "platform/console/headless_backend.h"

namespace bm::test {

struct HeadlessConsole {
    // A terminal is only sent the rows the console says it wrote.
    ~HeadlessConsole() { EXPECT_EQ(backend.unmarkedRowChanges(), 0) << "rows changed without being marked written"; }

    HeadlessBackend backend;
    FixedClock clock{"03-15-1995", "10:20:30"};
    Console console{backend, clock};
};

// The characters of `length` cells of a page from (row, column), 1-based.
std::string textAt(const Page& page, int row, int column, int length);
// A whole row as text (80 characters).
std::string rowText(const Page& page, int row);
const Cell& cellAt(const Page& page, int row, int column);
// The whole page as 25 lines of text, for failure messages.
std::string pageText(const Page& page);
// `length` cells of a page from (row, column), 1-based, character and colour.
std::vector<Cell> cellsAt(const Page& page, int row, int column, int length);
// The cells that `text` printed in these colours gives, to compare with cellsAt.
std::vector<Cell> cellsOf(std::string_view text, int fg, int bg, bool blink = false);

}  // namespace bm::test

namespace bm {
// Shows a cell in test failures as its character code and colours, e.g. {65 'A' 14/1 blink}.
void PrintTo(const Cell& cell, std::ostream* out);
}  // namespace bm
