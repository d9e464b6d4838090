#include "shell/run.h"

#include <new>
#include <string>

#include "platform/errors/run_error.h"
#include "shell/error_exit.h"
#include "shell/list_all_dates.h"
#include "shell/month_keys.h"
#include "shell/month_view.h"
#include "shell/opening_screens.h"
#include "shell/prompt_number.h"

namespace bm {

namespace {

// Another file under the backup's name stays as it is; the user hears of it once.
void tellBackupNameTaken(Program& program, const StartUpFindings& found) {
    const MessageFileNames& names = program.store.names;
    program.toolkit.takeBackdrop();
    program.toolkit.messageBox(backupNameTakenNote(found, names.old, names.message) + ".", 0, "Brindlemark");
}

void startUp(Program& program) {
    if (program.view.intro) {
        program.shell.instructionsAnswer = showTitleScreen(program.console);
        if (program.shell.instructionsAnswer == 'Y') showInstructions(program.console);
    }
    const StartUpFindings found = openMessageFile(program.store, program.fs);
    program.store.watch = program.fs.watch(program.store.names.message);
    if (found.backupNameTaken) tellBackupNameTaken(program, found);
    program.console.setPages(0, 0);
}

// The first turn shows today's month (with today selected when the settings say so); every
// later one offers the listing and asks.
void chooseMonth(Program& program) {
    ShellState& shell = program.shell;
    if (!shell.askForMonth) {
        const CalendarDate today = consoleToday(program.console);
        shell.shownYear = static_cast<std::int16_t>(today.year);
        shell.shownMonth = static_cast<std::int16_t>(today.month);
        if (program.view.startToday) shell.selectedDay = static_cast<std::int16_t>(today.day);
        return;
    }
    if (const std::optional<CalendarDate> chosen = listAllDates(program)) {
        shell.shownYear = static_cast<std::int16_t>(chosen->year);
        shell.shownMonth = static_cast<std::int16_t>(chosen->month);
        shell.selectedDay = static_cast<std::int16_t>(chosen->day);
        return;
    }
    shell.shownYear = promptNumber(program.console, "Year (1899 to 2099): ", 21, 1899, 2099);
    shell.shownMonth = promptNumber(program.console, "Month (1 to 12): ", 22, 1, 12);
}

EndReason runMonthViews(Program& program) {
    for (;;) {
        chooseMonth(program);
        MonthViewEnd end = MonthViewEnd::OtherMonth;
        while (end == MonthViewEnd::OtherMonth) end = showMonth(program, program.shell.shownYear, program.shell.shownMonth);
        if (end == MonthViewEnd::Quit) return EndReason::Quit;
        if (end == MonthViewEnd::QuitUncompressed) return EndReason::Uncompressed;
        program.shell.askForMonth = true;
    }
}

// Runs the calendar until it ends, and says why it ended.
EndReason runToTheEnd(Program& program) {
    try {
        try {
            startUp(program);
            return runMonthViews(program);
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
    const bool failed = reason == EndReason::ErrorExit || reason == EndReason::Uncompressed;
    return RunEnd{failed ? kErrorExitCode : 0, reason};
}

}  // namespace bm
