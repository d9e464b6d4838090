/*
 * Parses a command line, runs the command on string streams in place of the standard ones, and
 * returns its exit status with both outputs. A usage error returns straight after parsing, so
 * nothing is run.
 */
#include "commands/command_harness.h"

#include <sstream>

#include "commands/command_line.h"
#include "commands/commands.h"

namespace bm::test {

Outcome CommandHarness::run(std::vector<std::string_view> arguments, std::string_view input) const {
    // Put in front, so that a "--" among the arguments cannot turn it into an operand.
    arguments.insert(arguments.begin(), {"-f", messageFile});
    const CommandLine line = readCommandLine(arguments);
    if (line.action == CommandLine::Action::UsageError) return {line.exitStatus, "", line.text};
    if (line.action != CommandLine::Action::RunCommand) return {-1, "", "not a command: " + line.text};
    std::istringstream in{std::string(input)};
    std::ostringstream out;
    std::ostringstream err;
    CommandRun commandRun{in, out, err, line.messageFile, today, now, {}, outIsTerminal, editor};
    const int status = runCommand(commandRun, line.command);
    return {status, out.str(), err.str()};
}

}  // namespace bm::test
