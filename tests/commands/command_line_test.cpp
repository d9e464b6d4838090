#include "shell/commands/command_line.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace bm {
namespace {

struct CommandLineCase {
    std::vector<std::string_view> arguments;
    CommandLine::Action action;
    int status;
    std::string_view textBegins;
};

class CommandLines : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLines, ChooseWhatTheProgramDoes) {
    const CommandLineCase& c = GetParam();
    const CommandLine result = readCommandLine(c.arguments);
    EXPECT_EQ(result.action, c.action);
    EXPECT_EQ(result.exitStatus, c.status);
    EXPECT_TRUE(result.text.starts_with(c.textBegins)) << result.text;
    if (c.action == CommandLine::Action::UsageError) {
        // One line on stderr.
        EXPECT_EQ(result.text.find('\n'), result.text.size() - 1) << result.text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shell, CommandLines,
    ::testing::Values(CommandLineCase{{}, CommandLine::Action::RunCalendar, 0, ""},
                      CommandLineCase{{"--help"}, CommandLine::Action::Print, 0, "Usage: brindlemark"},
                      CommandLineCase{{"--version"}, CommandLine::Action::Print, 0, "brindlemark 1.0\n"},
                      CommandLineCase{{"-h"}, CommandLine::Action::UsageError, 2, "brindlemark: unexpected argument '-h'"},
                      CommandLineCase{{"CAL.MSG"}, CommandLine::Action::UsageError, 2, "brindlemark: unknown command 'CAL.MSG'"},
                      CommandLineCase{{"--help", "--version"}, CommandLine::Action::UsageError, 2,
                                      "brindlemark: '--help' stands alone"}));

}  // namespace
}  // namespace bm
