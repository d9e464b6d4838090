#pragma once
// The whole calendar over a console backend and a clock: the console, the toolkit with both
// windows and the message file of the working directory, run to its end.

#include "platform/console/clock.h"
#include "platform/console/console_backend.h"

namespace bm {

// Returns the exit code, as runCalendar does.
int runCalendarOn(ConsoleBackend& backend, const Clock& clock);

}  // namespace bm
