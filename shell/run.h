#pragma once
#include "platform/errors/run_error.h"
#include "shell/program.h"

namespace bm {

// How a run ended: the exit code, 0 on every way out, and why.
struct RunEnd {
    int exitCode = 0;
    EndReason reason = EndReason::Quit;
};

// One run of the calendar: the opening screens, the message file opened and counted, then
// month views until ESC, or a run-time error (through errorExit), or the input ends it.
RunEnd runCalendar(Program& program);

}  // namespace bm
