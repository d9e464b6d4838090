// brindlemark: the desk calendar on the terminal it is started in, or one command of the
// command line without a terminal; the message file CAL.MSG in the working directory
// unless -f, BRINDLEMARK_FILE or the settings file names another.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <iostream>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/console/clock.h"
#include "platform/terminal/terminal_backend.h"
#include "platform/terminal/terminal_check.h"
#include "platform/errors/run_error.h"
#include "shell/calendar_session.h"
#include "commands/block_output.h"
#include "commands/command_line.h"
#include "commands/commands.h"
#include "commands/external_editor.h"
#include "settings/settings.h"
#include "store/system_error.h"

namespace {

int runOnTerminal(const bm::Settings& settings) {
    bm::TerminalBackend backend;
    const bm::SystemClock clock;
    const bm::ViewSettings view{settings.preview.value,   settings.startToday.value, settings.monthKeys.value,
                                settings.intro.value,     settings.datesJump.value,  settings.find.value,
                                settings.liveClock.value};
    return bm::runCalendarOn(backend, clock, settings.file.value, view);
}

bm::CalendarDate localToday(std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::optional<std::string_view> variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return value;
}

int runCommandLine(const bm::CommandLine& commandLine, const bm::Settings& settings) {
    const std::time_t now = std::time(nullptr);
    bm::CommandRun run{std::cin, std::cout, std::cerr, settings.file.value, localToday(now), now,
                       settings, isatty(STDOUT_FILENO) == 1, bm::chosenEditor(variable("VISUAL"), variable("EDITOR"))};
    const int status = bm::runCommand(run, commandLine.command);
    errno = 0;
    std::cout.flush();
    if (!std::cout && status != bm::status::kFileError) {
        // Output that never reached its file (a full disk, a closed pipe) is no success; a
        // command whose output failed has said so already.
        const int error = errno != 0 ? errno : EIO;
        std::cerr << "Error: " << bm::errorText(bm::runErrorNumber(error)) << ": " << bm::kStandardOutput << "\n";
        return bm::status::kFileError;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const bm::CommandLine commandLine = bm::readCommandLine(arguments, variable(bm::kMessageFileVariable));
    switch (commandLine.action) {
        case bm::CommandLine::Action::Print:
            std::fputs(commandLine.text.c_str(), stdout);
            return commandLine.exitStatus;
        case bm::CommandLine::Action::UsageError:
            std::fputs(commandLine.text.c_str(), stderr);
            return commandLine.exitStatus;
        case bm::CommandLine::Action::RunCommand:
        case bm::CommandLine::Action::RunCalendar:
            break;
    }
    const std::optional<std::string_view> home = variable("HOME");
    bm::SettingsRead read = bm::readSettings(bm::settingsPath(variable("XDG_CONFIG_HOME"), home), home);
    if (!read.problem.empty()) {
        std::fprintf(stderr, "brindlemark: %s\n", read.problem.c_str());
        return bm::status::kUsage;
    }
    bm::chooseMessageFile(read.settings, commandLine);
    if (commandLine.action == bm::CommandLine::Action::RunCommand) return runCommandLine(commandLine, read.settings);
    if (const auto problem = bm::terminalProblem()) {
        std::fprintf(stderr, "brindlemark: %s\n", problem->c_str());
        return 1;
    }
    try {
        return runOnTerminal(read.settings);
    } catch (const std::exception& error) {
        // Only the terminal's own set-up can fail this far out; it restores what it changed.
        std::fprintf(stderr, "brindlemark: %s\n", error.what());
        return 1;
    }
}
