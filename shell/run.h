#pragma once
#include "shell/program.h"

namespace bm {

// One run of the calendar: the opening screens, the message file opened and counted, then
// month views without end until ESC or a run-time error (through errorExit) ends it.
// Returns the exit code, 0 on every way out.
int runCalendar(Program& program);

}  // namespace bm
