/*
 * Decides from the arguments whether to run the calendar, print a text or report a usage error. It
 * prints nothing itself: the text and exit status go back to the caller.
 */
#include "shell/command_line.h"

namespace bm {

namespace {

constexpr std::string_view kUsage = "brindlemark [--help | --version]";
constexpr std::string_view kHelp =
    "Usage: brindlemark [--help | --version]\n"
    "A desk calendar for the terminal that keeps short dated messages in CAL.MSG\n"
    "in the current directory. Run it without arguments in an 80x25 terminal.\n"
    "\n"
    "  --help     print this text and exit\n"
    "  --version  print the version and exit\n";
constexpr std::string_view kVersion = "brindlemark 1.0\n";
constexpr int kUsageStatus = 2;

}  // namespace

CommandLine readCommandLine(std::span<const std::string_view> arguments) {
    // The defaults of CommandLine mean run the calendar, with status 0.
    if (arguments.empty()) return {};
    if (arguments.size() == 1 && arguments[0] == "--help") return {CommandLine::Action::Print, std::string(kHelp), 0};
    if (arguments.size() == 1 && arguments[0] == "--version") {
        return {CommandLine::Action::Print, std::string(kVersion), 0};
    }
    // The count is judged first, so "--help --version" is too many arguments, while a lone "-x" is
    // reported as unexpected argument '-x'.
    const std::string problem = arguments.size() > 1 ? std::string("too many arguments")
                                                     : "unexpected argument '" + std::string(arguments[0]) + "'";
    return {CommandLine::Action::UsageError, "brindlemark: " + problem + "; usage: " + std::string(kUsage) + "\n",
            kUsageStatus};
}

}  // namespace bm
