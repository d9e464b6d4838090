// A terminal that cannot be driven (TERM=dumb, or no TERM at all): one line on standard
// error, status 1, nothing sent to the terminal and no message file made, as without a
// terminal. Any other TERM gets the calendar as it is.

#include <gtest/gtest.h>

#include <string>

#include "e2e/calendar_screen.h"
#include "e2e/calendar_session.h"
#include "store/message_store.h"
#include "support/pty_session.h"
#include "support/temp_directory.h"

namespace bm::test {
namespace {

struct TermCase {
    const char* name;
    std::string environment;  // NAME=VALUE, or a bare NAME to remove it
    std::string error;        // the one line on standard error; empty where the calendar runs
};

void PrintTo(const TermCase& c, std::ostream* out) { *out << c.name; }

class TermTest : public ::testing::TestWithParam<TermCase> {};

TEST_P(TermTest, RefusesOnlyWhatCannotBeDriven) {
    const TermCase& c = GetParam();
    TempDirectory directory;
    PtySession::Options options;
    options.workingDirectory = directory.path();
    options.environment = {c.environment};
    // The shell keeps standard error apart; everything else is the terminal's.
    PtySession session({"/bin/sh", "-c", std::string("exec '") + brindlemarkBinary() + "' 2>err.txt"}, options);
    if (c.error.empty()) {
        ASSERT_TRUE(reachMonthView(session));
        session.send("\x1b");
        EXPECT_TRUE(exitedWith(session.waitExit(), 0));
        EXPECT_TRUE(directory.exists(kMessageFileName));
        return;
    }
    EXPECT_TRUE(exitedWith(session.waitExit(), 1));
    EXPECT_EQ(directory.read("err.txt"), c.error);
    EXPECT_EQ(session.screen().decMode(1049), -1) << "the alternate screen was entered";
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(session.rowText(row), std::string(80, ' ')) << row;
    EXPECT_FALSE(directory.exists(kMessageFileName));
}

INSTANTIATE_TEST_SUITE_P(
    Brindlemark, TermTest,
    ::testing::Values(TermCase{"Dumb", "TERM=dumb", "brindlemark: TERM is dumb, so the terminal cannot be driven\n"},
                      TermCase{"Unset", "TERM", "brindlemark: TERM is not set, so the terminal cannot be driven\n"},
                      TermCase{"Empty", "TERM=", "brindlemark: TERM is not set, so the terminal cannot be driven\n"},
                      TermCase{"Vt100", "TERM=vt100", ""}, TermCase{"Linux", "TERM=linux", ""},
                      TermCase{"UnknownName", "TERM=no-such-terminal", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bm::test
