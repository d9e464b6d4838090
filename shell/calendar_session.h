#pragma once
// The whole calendar over a console backend and a clock: the console, the toolkit with both
// windows and the message file (CAL.MSG in the working directory unless a path is given),
// run to its end.

#include "platform/console/clock.h"
#include "platform/console/console_backend.h"
#include "shell/program.h"
#include "store/message_store.h"

namespace bm {

// Returns the exit code, as runCalendar does.
int runCalendarOn(ConsoleBackend& backend, const Clock& clock, std::string_view messageFile = kMessageFileName,
                  const ViewSettings& view = {});

}  // namespace bm
