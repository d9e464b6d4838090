#include "shell/calendar_session.h"

#include "shell/wiring.h"
#include "store/file_system.h"

namespace bm {

int runCalendarOn(ConsoleBackend& backend, const Clock& clock) {
    PosixFileSystem fs;
    return runWiredCalendar(backend, clock, fs).exitCode;
}

}  // namespace bm
