#pragma once
// The command line: none to run the calendar, --help or --version to print and leave.

#include <span>
#include <string>
#include <string_view>

namespace bm {

struct CommandLine {
    enum class Action { RunCalendar, Print, UsageError };
    Action action = Action::RunCalendar;
    std::string text;  // what to print (stdout) or the error line (stderr), line end included
    int exitStatus = 0;
};

// `arguments` without the program's name.
CommandLine readCommandLine(std::span<const std::string_view> arguments);

}  // namespace bm
