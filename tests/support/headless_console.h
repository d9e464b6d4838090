#pragma once
// A console without a terminal for tests: scripted input, a fixed clock, pages to inspect.

#include <string>

#include "platform/console/console.h"
#include "platform/console/headless_backend.h"

namespace bm::test {

struct HeadlessConsole {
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

}  // namespace bm::test
