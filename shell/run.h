#pragma once
#include "platform/errors/run_error.h"
#include "shell/program.h"

namespace bm {

// The exit code of a run that ended in the error exit, as the command line's for a file error.
inline constexpr int kErrorExitCode = 3;

// How a run ended: the exit code (0 on every way out the user chose, kErrorExitCode after
// the error exit or a compression that failed), and why.
struct RunEnd {
    int exitCode = 0;
    EndReason reason = EndReason::Quit;
};

// One run of the calendar: the opening screens, the message file opened and counted, then
// month views until ESC, or a run-time error (through errorExit), or the input ends it.
RunEnd runCalendar(Program& program);

}  // namespace bm
