// The rows the console reports as written since the last frame: a terminal is sent only
// those, so a row left out would keep showing what it showed before, and a row put in for
// nothing costs the writer a comparison.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/headless_console.h"

namespace bm {
namespace {

// Runs single console operations on a headless backend and compares the set of rows reported with
// the next frame against the rows the operation should have written. Screen rows count from 1
// while the set counts from 0, so row 25 is bit 24. In the table-driven test a first flush comes
// before each operation, because a new console's first frame reports all rows and would hide what
// the operation adds. The line-input test samples from checkpoints between scripted keys instead,
// since the reading presents its own frames while it waits.
RowSet rowsOf(std::initializer_list<int> rows) {
    RowSet set;
    for (int row : rows) set.set(static_cast<std::size_t>(row - 1));
    return set;
}

RowSet rowsFromTo(int first, int last) {
    RowSet set;
    for (int row = first; row <= last; ++row) set.set(static_cast<std::size_t>(row - 1));
    return set;
}

struct DamageCase {
    const char* name;
    std::function<void(Console&)> operation;
    RowSet expected;
};

// Ten characters from column 71 end in column 80 and leave row 11 alone; the eleventh lands in row
// 11. From the last cell of row 25, 'a' writes row 25 and 'b' moves rows 1-24 up, so all 25 rows
// count. Keep the array size equal to the number of entries: a spare element would hold an empty
// function, which throws when called.
const std::array<DamageCase, 14> kCases{{
    {"a character", [](Console& c) { c.locate(3, 5), c.print("x"); }, rowsOf({3})},
    {"a line to the end of row 10", [](Console& c) { c.locate(10, 71), c.print(std::string(10, 'w')); }, rowsOf({10})},
    {"a line past the end of row 10", [](Console& c) { c.locate(10, 71), c.print(std::string(11, 'w')); },
     rowsOf({10, 11})},
    {"a line end below row 24 moves rows 1-24", [](Console& c) { c.locate(24, 1), c.printLine("end"); },
     rowsFromTo(1, 24)},
    {"printing past the end of row 25 moves rows 1-24", [](Console& c) { c.locate(25, 80), c.print("ab"); },
     rowsFromTo(1, 25)},
    {"a tab on the same row", [](Console& c) { c.locate(6, 2), c.tab(30); }, rowsOf({6})},
    {"a tab back to the left goes on the next row", [](Console& c) { c.locate(6, 40), c.tab(10); }, rowsOf({7})},
    {"a run of cells", [](Console& c) { c.writeCells(7, 2, std::array<Cell, 3>{}); }, rowsOf({7})},
    {"an empty run of cells", [](Console& c) { c.writeCells(7, 2, {}); }, rowsOf({})},
    {"clearing", [](Console& c) { c.clear(); }, rowsFromTo(1, 25)},
    {"writing to the hidden page", [](Console& c) { c.setPages(1, 0), c.locate(4, 4), c.print("hidden"); }, rowsOf({})},
    {"showing the other page", [](Console& c) { c.setPages(1, 1); }, rowsFromTo(1, 25)},
    {"copying the hidden page onto the shown one", [](Console& c) { c.copyPage(); }, rowsFromTo(1, 25)},
    {"moving the cursor only", [](Console& c) { c.locate(20, 20), c.showCursor(); }, rowsOf({})},
}};

TEST(ConsoleDamage, EachOperationReportsTheRowsItWrote) {
    for (const DamageCase& damage : kCases) {
        SCOPED_TRACE(damage.name);
        test::HeadlessConsole headless;
        Console& console = headless.console;
        console.setColor(14, 1);
        console.flush();
        // A wrong baseline makes the comparison below meaningless, so this ends the whole test,
        // while a mismatch below still lets the remaining cases run.
        ASSERT_EQ(headless.backend.presentedWritten(), allRows()) << "the first frame has every row";
        damage.operation(console);
        console.flush();
        EXPECT_EQ(headless.backend.presentedWritten(), damage.expected);
    }
}

TEST(ConsoleDamage, LineInputReportsTheRowsItsEchoWrote) {
    test::HeadlessConsole headless;
    Console& console = headless.console;
    std::vector<RowSet> written;
    // The checkpoint queued behind the key runs when the console waits for its next event, by
    // which time the frame with the key's echo has been presented.
    const auto step = [&](std::uint8_t key) {
        headless.backend.pushKey(key);
        headless.backend.pushCheckpoint([&] { written.push_back(headless.backend.presentedWritten()); });
    };
    console.flush();
    console.locate(12, 80);
    // From column 80, 'a' fills row 12 and 'b' wraps to row 13. The first Backspace clears 'b' on
    // row 13, the second clears 'a' back on row 12.
    for (std::uint8_t key : {'a', 'b', '\b', '\b'}) step(key);
    // Enter ends the reading; it has no checkpoint, so four samples are compared.
    headless.backend.pushKey(13);
    console.readItem();
    const std::vector<RowSet> expected{rowsOf({12}), rowsOf({13}), rowsOf({13}), rowsOf({12})};
    EXPECT_EQ(written, expected) << "the echo wraps to row 13 and Backspace goes back over it";
}

}  // namespace
}  // namespace bm
