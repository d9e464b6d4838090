// brindlemark: the desk calendar on the terminal it is started in, CAL.MSG in the working directory.

#include <cstdio>
#include <exception>
#include <string_view>
#include <vector>

#include "platform/console/clock.h"
#include "platform/terminal/terminal_backend.h"
#include "shell/calendar_session.h"
#include "shell/command_line.h"

namespace {

int runOnTerminal() {
    bm::TerminalBackend backend;
    const bm::SystemClock clock;
    return bm::runCalendarOn(backend, clock);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const bm::CommandLine commandLine = bm::readCommandLine(arguments);
    switch (commandLine.action) {
        case bm::CommandLine::Action::Print:
            std::fputs(commandLine.text.c_str(), stdout);
            return commandLine.exitStatus;
        case bm::CommandLine::Action::UsageError:
            std::fputs(commandLine.text.c_str(), stderr);
            return commandLine.exitStatus;
        case bm::CommandLine::Action::RunCalendar:
            break;
    }
    if (!bm::TerminalBackend::available()) {
        std::fputs("brindlemark: standard input and output must be a terminal\n", stderr);
        return 1;
    }
    try {
        return runOnTerminal();
    } catch (const std::exception& error) {
        // Only the terminal's own set-up can fail this far out; it restores what it changed.
        std::fprintf(stderr, "brindlemark: %s\n", error.what());
        return 1;
    }
}
