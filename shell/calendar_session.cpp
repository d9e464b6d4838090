/*
 * Runs the calendar on a given message file: the path is split into directory and names, and the
 * program is wired over that directory.
 */
#include "shell/calendar_session.h"

#include "shell/run.h"
#include "shell/wiring.h"
#include "store/file_system.h"
#include "store/message_store.h"

namespace bm {

int runCalendarOn(ConsoleBackend& backend, const Clock& clock, std::string_view messageFile, const ViewSettings& view) {
    const MessageFilePlace place = placeOfMessageFile(messageFile);
    PosixFileSystem fs{place.directory};
    WiredProgram wired(backend, clock, fs);
    // Names and view must be in place before runCalendar starts.
    wired.program.store.names = place.names;
    wired.program.view = view;
    return runCalendar(wired.program).exitCode;
}

}  // namespace bm
