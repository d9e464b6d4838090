#include "shell/error_exit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "calendar_rig.h"
#include "shell/run.h"
#include "store/message_store.h"
#include "support/store_errors.h"

namespace bm {
namespace {

using test::CalendarRig;
using test::cellsAt;
using test::cellsOf;

// The box of the error exit: its text in black on white, no title, and nothing else to say.
void expectErrorBox(const Page& page, const std::string& message) {
    SCOPED_TRACE(test::pageText(page));
    const auto at = test::findText(page, message);
    ASSERT_TRUE(at.has_value()) << message;
    EXPECT_EQ(cellsAt(page, at->row, at->column, static_cast<int>(message.size())), cellsOf(message, 0, 7));
    EXPECT_FALSE(test::findText(page, "Error!").has_value());
    EXPECT_TRUE(test::findText(page, "OK").has_value());
}

struct StartUpFailure {
    const char* name;
    void (*prepare)(const test::TempDirectory& directory);
    std::string boxText;
};

class StartUpFailures : public ::testing::TestWithParam<StartUpFailure> {};

// A run that ended in the error box failed: it says so in its exit status, as the command
// line does for a run-time error.
TEST_P(StartUpFailures, EndInTheErrorBoxWithExitStatusThree) {
    const StartUpFailure& c = GetParam();
    CalendarRig rig;
    c.prepare(rig.directory);
    rig.backend.pushKey('n');  // no instructions
    bool boxSeen = false;
    rig.backend.pushCheckpoint([&] {
        expectErrorBox(rig.shown(), c.boxText);
        boxSeen = true;
    });
    rig.backend.pushKey('\r');
    EXPECT_EQ(runCalendar(rig.program).exitCode, 3);
    EXPECT_TRUE(rig.backend.linesAfterEnd().empty()) << "no message window was open";
    EXPECT_TRUE(boxSeen);
    EXPECT_TRUE(rig.backend.scriptEmpty()) << "the program went on after the box";
}

INSTANTIATE_TEST_SUITE_P(
    ErrorExit, StartUpFailures,
    ::testing::Values(
        StartUpFailure{"CalMsgIsADirectory",
                       [](const test::TempDirectory& directory) {
                           std::filesystem::create_directory(directory.file(kMessageFileName));
                       },
                       "Error: Path/File access error"},
        StartUpFailure{"MoreThan32767Records",
                       [](const test::TempDirectory& directory) {
                           directory.write(kMessageFileName, "");
                           std::filesystem::resize_file(directory.file(kMessageFileName), 32768u * 420u);  // sparse
                       },
                       "Error: Overflow"}),
    [](const ::testing::TestParamInfo<StartUpFailure>& info) { return std::string(info.param.name); });

TEST(ErrorExit, ShowsTheErrorOverTheScreenAndUnloadsBothWindows) {
    std::vector<std::pair<int, std::string>> errors = {
        {err::DiskFull, "Error: Disk full"}, {err::PermissionDenied, "Error: Permission denied"}, {99, "Error: Unprintable error"}};
    // Every error the store can raise, in its own words.
    for (const int number : test::storeErrorNumbers()) errors.emplace_back(number, "Error: " + std::string(errorText(number)));
    for (const auto& [number, message] : errors) {
        CalendarRig rig;
        rig.console.setColor(14, 1);
        rig.console.locate(2, 3);
        rig.console.print("behind the box");
        rig.toolkit.window(kMessageWindow);
        rig.toolkit.window(kDatesWindow);
        // A structured binding is captured through a reference of its own: clang 14 captures none.
        rig.backend.pushCheckpoint([&rig, &expected = message] {
            expectErrorBox(rig.shown(), expected);
            EXPECT_EQ(cellsAt(rig.shown(), 2, 3, 14), cellsOf("behind the box", 14, 1));
        });
        rig.backend.pushKey('\r');
        errorExit(rig.program, RunError(number));
        EXPECT_TRUE(rig.backend.scriptEmpty()) << message;
        EXPECT_FALSE(rig.toolkit.isLoaded(kMessageWindow));
        EXPECT_FALSE(rig.toolkit.isLoaded(kDatesWindow));
    }
}

// A full disk under the message window's Save or Delete takes the error exit; the text the
// window held stays readable after the end, below a line naming its day.
struct LostTextCase {
    const char* name;
    std::vector<std::uint8_t> keys;  // typed in the window on March 1, 1995, the last one writing
};

class WindowClosedByTheError : public ::testing::TestWithParam<LostTextCase> {};

TEST_P(WindowClosedByTheError, KeepsItsTextReadableAfterTheEnd) {
    const LostTextCase& c = GetParam();
    CalendarRig rig;
    rig.directory.write(kMessageFileName, test::messageFile({{"March 1, 1995", "Dentist"}}));
    rig.backend.pushText("n\r");
    for (std::size_t i = 0; i + 1 < c.keys.size(); ++i) rig.backend.pushKey(c.keys[i]);
    rig.backend.pushCheckpoint([&] { rig.fs.arm({.failAt = 1, .failAfter = true, .errorNumber = err::DiskFull}); });
    rig.backend.pushKey(c.keys.back());
    rig.backend.pushKey('\r');  // OK in the error box
    const RunEnd end = runCalendar(rig.program);
    EXPECT_EQ(end.exitCode, 3);
    EXPECT_EQ(end.reason, EndReason::ErrorExit);
    EXPECT_EQ(rig.backend.linesAfterEnd(),
              (std::vector<std::string>{
                  "The message of March 1, 1995 was open when the error ended Brindlemark; it may not be saved:",
                  "Now", "Dentist"}));
}

INSTANTIATE_TEST_SUITE_P(
    ErrorExit, WindowClosedByTheError,
    ::testing::Values(LostTextCase{"save", {'N', 'o', 'w', 13, 19}},
                      // Ctrl+D, then ENTER on the question: the delete's write fails.
                      LostTextCase{"delete", {'N', 'o', 'w', 13, 4, '\r'}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bm
