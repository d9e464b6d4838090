#include "shell/run.h"

#include <cmath>
#include <new>
#include <string>

#include "platform/errors/run_error.h"
#include "shell/error_exit.h"
#include "shell/list_all_dates.h"
#include "shell/month_view.h"
#include "shell/opening_screens.h"
#include "shell/prompt_number.h"

namespace bm {

namespace {

// Rounds half to even, as every conversion of a real number to a whole one does.
std::int16_t wholeNumber(double value) { return static_cast<std::int16_t>(std::nearbyint(value)); }

void startUp(Program& program) {
    program.shell.instructionsAnswer = showTitleScreen(program.console);
    if (program.shell.instructionsAnswer == 'Y') showInstructions(program.console);
    openMessageFile(program.store, program.fs);
    program.console.setPages(0, 0);
}

// The first turn shows today's month; every later one offers the listing and asks.
void chooseMonth(Program& program) {
    ShellState& shell = program.shell;
    if (shell.askForMonth == 0) {
        const std::string today = program.console.dateText();  // mm-dd-yyyy
        shell.shownYear = wholeNumber(textToNumber(today.substr(today.size() - 4)));
        shell.shownMonth = wholeNumber(textToNumber(today.substr(0, 2)));
        return;
    }
    listAllDates(program);
    shell.shownYear = promptNumber(program.console, "Year (1899 to 2099): ", 21, 1899, 2099);
    shell.shownMonth = promptNumber(program.console, "Month (1 to 12): ", 22, 1, 12);
}

void runMonthViews(Program& program) {
    for (;;) {
        chooseMonth(program);
        if (showMonth(program, program.shell.shownYear, program.shell.shownMonth) == MonthViewEnd::Quit) return;
        program.shell.askForMonth = 1;
    }
}

// Runs the calendar until it ends, and says why it ended.
EndReason runToTheEnd(Program& program) {
    try {
        try {
            startUp(program);
            runMonthViews(program);
            return EndReason::Quit;
        } catch (const RunError& error) {
            errorExit(program, error);
        } catch (const std::bad_alloc&) {
            errorExit(program, RunError(err::OutOfMemory));
        }
    } catch (const ProgramEnd& end) {
        return end.reason;
    } catch (const RunError&) {
        // The error box itself failed: there is nothing left to show it on.
    }
    return EndReason::ErrorExit;
}

}  // namespace

RunEnd runCalendar(Program& program) {
    const EndReason reason = runToTheEnd(program);
    // The last screen reaches the terminal before the program ends.
    program.console.flush();
    return RunEnd{reason == EndReason::ErrorExit ? kErrorExitCode : 0, reason};
}

}  // namespace bm
