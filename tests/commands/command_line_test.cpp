/*
 * Calls readCommandLine directly and compares the value it returns, so no command runs and no
 * message file is needed. Three tables feed three parameterised tests: one for the kind of action
 * with its status and opening text, one for the chosen file and the parsed command, and one for
 * the exact wording of refusals. A last test looks for the commands in the help text. A change to
 * the options or to a command's usage line usually touches several of these tables.
 */
#include "commands/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bm {
namespace {

struct CommandLineCase {
    std::vector<std::string_view> arguments;
    CommandLine::Action action;
    int status;
    // Every string starts with the empty one, so "" leaves the text unchecked, as in the row
    // without arguments.
    std::string_view textBegins;
};

class CommandLines : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLines, ChooseWhatTheProgramDoes) {
    const CommandLineCase& c = GetParam();
    const CommandLine result = readCommandLine(c.arguments);
    EXPECT_EQ(result.action, c.action);
    EXPECT_EQ(result.exitStatus, c.status);
    EXPECT_TRUE(result.text.starts_with(c.textBegins)) << result.text;
    // In a text of n characters the first newline must be at n - 1, which rules out both a second
    // line and a missing line end.
    if (c.action == CommandLine::Action::UsageError) {
        // One line on stderr.
        EXPECT_EQ(result.text.find('\n'), result.text.size() - 1) << result.text;
    }
}

// A bare "CAL.MSG" is read as a command name and refused; a file is named through -f, --file or
// the variable. No arguments at all choose the calendar.
INSTANTIATE_TEST_SUITE_P(
    Shell, CommandLines,
    ::testing::Values(CommandLineCase{{}, CommandLine::Action::RunCalendar, 0, ""},
                      CommandLineCase{{"--help"}, CommandLine::Action::Print, 0, "Usage: brindlemark"},
                      CommandLineCase{{"--version"}, CommandLine::Action::Print, 0, "brindlemark 1.0\n"},
                      CommandLineCase{{"-h"}, CommandLine::Action::UsageError, 2, "brindlemark: unexpected argument '-h'"},
                      CommandLineCase{{"CAL.MSG"}, CommandLine::Action::UsageError, 2, "brindlemark: unknown command 'CAL.MSG'"},
                      CommandLineCase{{"--help", "--version"}, CommandLine::Action::UsageError, 2,
                                      "brindlemark: '--help' stands alone"}));

// Which file and which command a command line names.
struct ChoiceCase {
    std::vector<std::string_view> arguments;
    // std::nullopt stands for a variable that is not set. One that is set but empty gives the
    // default name as well, as the second row shows.
    std::optional<std::string_view> fileVariable;
    CommandLine::Action action;
    std::string messageFile;
    Command command;
};

class FileAndCommand : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(FileAndCommand, AreTakenFromTheOptionTheVariableOrTheDefault) {
    const ChoiceCase& c = GetParam();
    const CommandLine result = readCommandLine(c.arguments, c.fileVariable);
    // Stops here on a wrong action and prints the parser's text, since the file and command
    // compared below would only repeat the failure.
    ASSERT_EQ(result.action, c.action) << result.text;
    EXPECT_EQ(result.messageFile, c.messageFile);
    EXPECT_EQ(result.command.name, c.command.name);
    EXPECT_EQ(result.command.operands, c.command.operands);
    EXPECT_EQ(result.command.nullItems, c.command.nullItems);
    EXPECT_EQ(result.command.expand, c.command.expand);
    EXPECT_EQ(result.command.replace, c.command.replace);
    EXPECT_EQ(result.command.from, c.command.from);
    EXPECT_EQ(result.command.to, c.command.to);
    EXPECT_EQ(result.command.allowDeletions, c.command.allowDeletions);
}

using Action = CommandLine::Action;
// The option wins over the variable, and the variable over "CAL.MSG". Options may stand before or
// after the command and its operands. A single "-" stays an operand, while "--" is dropped and
// lets "-5 degrees" through as text. The braces fill Command by position: name, operands,
// nullItems, expand, replace, from, to, one more flag, then allowDeletions, so a new member in the
// middle shifts the rows. Dates such as "today" are kept as typed.
INSTANTIATE_TEST_SUITE_P(
    Shell, FileAndCommand,
    ::testing::Values(ChoiceCase{{}, std::nullopt, Action::RunCalendar, "CAL.MSG", {}},
                      ChoiceCase{{}, "", Action::RunCalendar, "CAL.MSG", {}},
                      ChoiceCase{{"-f", "a/x.msg"}, std::nullopt, Action::RunCalendar, "a/x.msg", {}},
                      ChoiceCase{{}, "/v/y.msg", Action::RunCalendar, "/v/y.msg", {}},
                      ChoiceCase{{"--file", "x.msg"}, "y.msg", Action::RunCalendar, "x.msg", {}},
                      ChoiceCase{{"--file=x.msg", "today"}, "y.msg", Action::RunCommand, "x.msg", {"today", {}, false, false, false}},
                      ChoiceCase{{"today", "-f", "x.msg"}, std::nullopt, Action::RunCommand, "x.msg", {"today", {}, false, false, false}},
                      ChoiceCase{{"list", "--null", "2026-01-01"}, std::nullopt, Action::RunCommand, "CAL.MSG",
                                 {"list", {"2026-01-01"}, true, false, false}},
                      ChoiceCase{{"import", "--replace", "a.ics", "--expand"}, std::nullopt, Action::RunCommand,
                                 "CAL.MSG", {"import", {"a.ics"}, false, true, true}},
                      ChoiceCase{{"import", "--to", "2027-12-31", "--expand", "a.ics", "--from", "today"},
                                 std::nullopt, Action::RunCommand, "CAL.MSG",
                                 {"import", {"a.ics"}, false, true, false, "today", "2027-12-31"}},
                      ChoiceCase{{"sync", "--allow-deletions", "vdir"}, std::nullopt, Action::RunCommand, "CAL.MSG",
                                 {"sync", {"vdir"}, false, false, false, {}, {}, false, true}},
                      ChoiceCase{{"add", "today", "-"}, std::nullopt, Action::RunCommand, "CAL.MSG",
                                 {"add", {"today", "-"}, false, false, false}},
                      ChoiceCase{{"add", "today", "--", "-5 degrees"}, std::nullopt, Action::RunCommand, "CAL.MSG",
                                 {"add", {"today", "-5 degrees"}, false, false, false}}));

struct RefusedCase {
    std::vector<std::string_view> arguments;
    // Holds just the middle of the message; the test adds the program's name in front and the hint
    // behind, and compares the whole line.
    std::string_view problem;
};

class RefusedCommandLines : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedCommandLines, AreAUsageErrorOfOneLine) {
    const RefusedCase& c = GetParam();
    const CommandLine result = readCommandLine(c.arguments);
    EXPECT_EQ(result.action, CommandLine::Action::UsageError);
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.text, "brindlemark: " + std::string(c.problem) + "; try 'brindlemark --help'\n");
}

// A wrong number of operands is answered with the command's usage, as in 'show DATE'. An option
// may exist and still be refused: --from belongs to import but not to list, and even import takes
// it only together with --expand. "--help" is refused beside -f as well as beside another such
// option.
INSTANTIATE_TEST_SUITE_P(
    Shell, RefusedCommandLines,
    ::testing::Values(RefusedCase{{"-f"}, "'-f' needs a file name"},
                      RefusedCase{{"--file="}, "the message file's name is empty"},
                      RefusedCase{{"today", "extra"}, "too many arguments for 'today'"},
                      RefusedCase{{"show"}, "too few arguments for 'show DATE'"},
                      RefusedCase{{"list", "a", "b", "c"}, "too many arguments for 'list [FROM [TO]]'"},
                      RefusedCase{{"export", "--null"}, "'export' has no option '--null'"},
                      RefusedCase{{"list", "--from", "today"}, "'list' has no option '--from'"},
                      RefusedCase{{"import", "a.ics", "--to"}, "'--to' needs a date"},
                      RefusedCase{{"import", "--from", "today", "a.ics"}, "'--from' and '--to' go with '--expand'"},
                      RefusedCase{{"import", "--allow-deletions", "a.ics"}, "'import' has no option '--allow-deletions'"},
                      RefusedCase{{"-f", "x", "--help"}, "'--help' stands alone"},
                      RefusedCase{{"sing"}, "unknown command 'sing'"}));

TEST(HelpText, NamesEveryCommand) {
    const CommandLine help = readCommandLine(std::vector<std::string_view>{"--help"});
    for (const char* name : {"today", "show DATE", "list [FROM [TO]]", "search PATTERN", "add DATE [TEXT|-]",
                             "delete DATE", "export", "import FILE.ics", "cal [YYYY-MM]", "edit [DATE]", "config"}) {
        // The two blanks before and the one after tie the match to an entry of the command list,
        // so a mention such as "today" inside a sentence does not count.
        EXPECT_NE(help.text.find(std::string("  ") + name + " "), std::string::npos) << name << "\n" << help.text;
    }
}

}  // namespace
}  // namespace bm
