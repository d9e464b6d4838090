// Positions, colours and pages out of range are run-time error 5 and change nothing.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/errors/run_error.h"
#include "support/headless_console.h"

namespace bm {
namespace {

// `name` becomes the suffix of the generated test name, so it must be unique in the list and hold
// only letters and digits. `call` makes one out-of-range request on the console it is given.
struct RangeCase {
    const char* name;
    std::function<void(Console&)> call;
};

class OutOfRange : public ::testing::TestWithParam<RangeCase> {};

// Gives the console recognisable colours and a recognisable position, makes the bad call, then
// compares everything readable with what it was. A call with one good and one bad argument must
// store neither: `setColor(7, 8)` has a valid foreground, yet the foreground must still be 14
// afterwards.
TEST_P(OutOfRange, IsIllegalFunctionCallAndLeavesTheConsoleAsItWas) {
    test::HeadlessConsole headless;
    Console& console = headless.console;
    console.setColor(14, 1);
    console.locate(7, 9);
    // Held by value, so that nothing the call writes to the page can also change the copy it is
    // compared with.
    const Page before = console.page(0);

    try {
        GetParam().call(console);
        // Records a failure without leaving the test, so the state checks below still run when the
        // call is wrongly accepted.
        ADD_FAILURE() << "no error raised";
    } catch (const RunError& error) {
        EXPECT_EQ(error.number(), err::IllegalFunctionCall);
    }
    EXPECT_EQ(console.cursorRow(), 7);
    EXPECT_EQ(console.cursorColumn(), 9);
    EXPECT_EQ(console.foreground(), 14);
    EXPECT_EQ(console.background(), 1);
    EXPECT_EQ(console.activePage(), 0);
    EXPECT_EQ(console.visiblePage(), 0);
    EXPECT_EQ(console.page(0), before);
}

// The cases sit just outside rows 1-25, columns 1-80, foregrounds 0-31, backgrounds 0-7 and pages
// 0-1. `CellsPastTheRowEnd` starts on a valid column, but two cells from column 80 would need
// column 81.
INSTANTIATE_TEST_SUITE_P(
    Console, OutOfRange,
    ::testing::Values(RangeCase{"Row0", [](Console& c) { c.locate(0, 1); }},
                      RangeCase{"Row26", [](Console& c) { c.locate(26, 1); }},
                      RangeCase{"Column0", [](Console& c) { c.locate(1, 0); }},
                      RangeCase{"Column81", [](Console& c) { c.locate(1, 81); }},
                      RangeCase{"Foreground32", [](Console& c) { c.setColor(32); }},
                      RangeCase{"ForegroundNegative", [](Console& c) { c.setColor(-1); }},
                      RangeCase{"Foreground32WithBackground", [](Console& c) { c.setColor(32, 1); }},
                      RangeCase{"Background8", [](Console& c) { c.setColor(7, 8); }},
                      RangeCase{"BackgroundNegative", [](Console& c) { c.setColor(7, -1); }},
                      RangeCase{"ActivePage2", [](Console& c) { c.setPages(2, 0); }},
                      RangeCase{"VisiblePage2", [](Console& c) { c.setPages(0, 2); }},
                      RangeCase{"PageNegative", [](Console& c) { c.setPages(-1, 0); }},
                      RangeCase{"ReadPage2", [](Console& c) { (void)c.page(2); }},
                      RangeCase{"CellsOnRow26", [](Console& c) { c.writeCells(26, 1, std::vector<Cell>(1)); }},
                      RangeCase{"CellsFromColumn0", [](Console& c) { c.writeCells(1, 0, std::vector<Cell>(1)); }},
                      RangeCase{"CellsPastTheRowEnd", [](Console& c) { c.writeCells(1, 80, std::vector<Cell>(2)); }},
                      RangeCase{"Tab0", [](Console& c) { c.tab(0); }},
                      RangeCase{"Tab81", [](Console& c) { c.tab(81); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the cases above: a check that is one too strict passes there and fails here.
TEST(InRange, TheEdgesOfEachRangeAreAccepted) {
    test::HeadlessConsole headless;
    Console& console = headless.console;
    EXPECT_NO_THROW(console.locate(25, 80));
    EXPECT_NO_THROW(console.locate(1, 1));
    EXPECT_NO_THROW(console.setColor(31, 7));
    EXPECT_NO_THROW(console.setColor(0, 0));
    EXPECT_NO_THROW(console.setPages(1, 1));
    EXPECT_NO_THROW(console.tab(80));
    // Start column and length are limited together: 80 cells fit only from column 1, and from
    // column 80 only one does.
    EXPECT_NO_THROW(console.writeCells(25, 1, std::vector<Cell>(80)));
    EXPECT_NO_THROW(console.writeCells(1, 80, std::vector<Cell>(1)));
}

}  // namespace
}  // namespace bm
