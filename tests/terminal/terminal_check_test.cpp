/*
 * Checks which terminals are refused at the start and with what message, from whether the two
 * streams are terminals and from the value of TERM.
 */
#include "platform/terminal/terminal_check.h"

#include <gtest/gtest.h>

namespace bm {
namespace {

// A null `term` stands for a variable that is not set; no `problem` means the terminal is
// accepted.
struct CheckCase {
    bool input;
    bool output;
    const char* term;
    std::optional<std::string> problem;
};

class TerminalCheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(TerminalCheckTest, NamesWhatCannotBeDriven) {
    const CheckCase& c = GetParam();
    // Streaming a null char pointer is undefined, hence the substitute text.
    EXPECT_EQ(terminalProblem(c.input, c.output, c.term), c.problem) << (c.term ? c.term : "(no TERM)");
}

// The probe's refusal test in terminal_session_test.cpp expects this same sentence after the
// program's name, so the two change together.
const std::string kNoTerminal = "standard input and output must be a terminal";
const std::string kDumb = "TERM is dumb, so the terminal cannot be driven";
const std::string kUnset = "TERM is not set, so the terminal cannot be driven";

// Only the exact name is refused, so "dumb-ish" passes; an empty TERM counts as not set.
INSTANTIATE_TEST_SUITE_P(
    Cases, TerminalCheckTest,
    ::testing::Values(CheckCase{true, true, "xterm-256color", std::nullopt}, CheckCase{true, true, "linux", std::nullopt},
                      CheckCase{true, true, "screen", std::nullopt}, CheckCase{true, true, "dumb-ish", std::nullopt},
                      CheckCase{true, true, "dumb", kDumb}, CheckCase{true, true, nullptr, kUnset},
                      CheckCase{true, true, "", kUnset},
                      // Without a terminal on both streams that comes first, whatever TERM says.
                      CheckCase{false, true, "xterm", kNoTerminal}, CheckCase{true, false, "dumb", kNoTerminal},
                      CheckCase{false, false, nullptr, kNoTerminal}));

}  // namespace
}  // namespace bm
