// brindlemark: the desk calendar on the terminal it is started in, CAL.MSG in the working directory.

#include <cstdio>
#include <exception>
#include <string_view>
#include <vector>

#include "editor/windows.h"
#include "platform/console/clock.h"
#include "platform/console/console.h"
#include "platform/terminal/terminal_backend.h"
#include "platform/terminal/terminal_check.h"
#include "platform/toolkit/toolkit.h"
#include "shell/command_line.h"
#include "shell/program.h"
#include "shell/run.h"
#include "store/file_system.h"

namespace {

int runOnTerminal() {
    bm::TerminalBackend backend;
    bm::SystemClock clock;
    bm::Console console(backend, clock);
    bm::Toolkit toolkit(console);
    bm::PosixFileSystem fs;
    bm::Program program{console, toolkit, fs};
    toolkit.define(bm::messageWindowDefinition(program.store, program.editor, toolkit));
    toolkit.define(bm::datesWindowDefinition(toolkit));
    return bm::runCalendar(program);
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
    if (const auto problem = bm::terminalProblem()) {
        std::fprintf(stderr, "brindlemark: %s\n", problem->c_str());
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
