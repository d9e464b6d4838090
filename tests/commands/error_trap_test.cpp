// The command line's error trap: whatever a command throws ends in one line on stderr that
// says what went wrong, and status 3, never in a process ended without a word.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>

#include "commands/commands.h"
#include "support/store_errors.h"

namespace bm::test {
namespace {

struct Trapped {
    int status;
    std::string out, err;
};

// Runs the command inside trapErrors on string streams. The lambda returns 0 after a command that
// does not throw, so a status of 3 comes from the trap itself.
Trapped trap(const std::function<void(CommandRun&)>& command) {
    std::istringstream in;
    std::ostringstream out, err;
    // The path given here is the one expected at the end of the line for an error that names no
    // file of its own.
    CommandRun run{in, out, err, "notes/CAL.MSG", {2026, 12, 31}, 0};
    const int status = trapErrors(run, [&] {
        command(run);
        return 0;
    });
    return {status, out.str(), err.str()};
}

struct TrapCase {
    const char* name;
    std::function<void()> failure;
    std::string err;
};

// Lets GoogleTest print a failing case by its name instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const TrapCase& c) { return os << c.name; }

class ErrorTrap : public testing::TestWithParam<TrapCase> {};

// The command prints before it throws, which shows that output already written is kept and that
// the error line goes to err alone.
TEST_P(ErrorTrap, SaysWhatWentWrongWithStatus3AfterWhatWasPrinted) {
    const Trapped trapped = trap([&](CommandRun& run) {
        run.out << "printed first\n";
        GetParam().failure();
    });
    EXPECT_EQ(trapped.status, 3);
    EXPECT_EQ(trapped.out, "printed first\n");
    EXPECT_EQ(trapped.err, GetParam().err);
}

// A RunError with its own file names that one in place of the message file. The other exceptions
// get no path: bad_alloc has a fixed text, the rest show their what(), and an empty what() falls
// back to "Unprintable error".
INSTANTIATE_TEST_SUITE_P(
    Failures, ErrorTrap,
    testing::Values(
        TrapCase{"runErrorOfTheMessageFile", [] { throw RunError(err::DiskFull); }, "Error: Disk full: notes/CAL.MSG\n"},
        TrapCase{"runErrorOfItsOwnFile", [] { throw RunError(err::FileNotFound, "in.ics"); },
                 "Error: File not found: in.ics\n"},
        TrapCase{"outOfMemory", [] { throw std::bad_alloc(); }, "Error: Out of memory\n"},
        TrapCase{"anyOtherException", [] { throw std::runtime_error("the calendar library gave up"); },
                 "Error: the calendar library gave up\n"},
        TrapCase{"anExceptionWithoutWords", [] { throw std::runtime_error(""); }, "Error: Unprintable error\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The expected text comes from errorText itself, so this checks that each number reaches the line
// with its text and path, not the wording.
TEST(ErrorTrapOfTheStore, ShowsTheTextOfEveryErrorTheStoreRaises) {
    for (const int number : storeErrorNumbers()) {
        const Trapped trapped = trap([&](CommandRun&) { throw RunError(number); });
        EXPECT_EQ(trapped.status, 3);
        EXPECT_EQ(trapped.err, "Error: " + std::string(errorText(number)) + ": notes/CAL.MSG\n") << number;
    }
}

// Returns 1 because it differs both from 0 and from the trap's own 3, so only a status handed
// through unchanged passes.
TEST(ErrorTrapOfTheStore, PassesTheStatusOfACommandThatEndsWell) {
    std::istringstream in;
    std::ostringstream out, err;
    CommandRun run{in, out, err, "CAL.MSG", {2026, 12, 31}, 0};
    EXPECT_EQ(trapErrors(run, [] { return 1; }), 1);
    EXPECT_EQ(err.str(), "");
}

}  // namespace
}  // namespace bm::test
