#include "shell/calendar_session.h"

#include "editor/windows.h"
#include "platform/console/console.h"
#include "platform/toolkit/toolkit.h"
#include "shell/program.h"
#include "shell/run.h"
#include "store/file_system.h"

namespace bm {

int runCalendarOn(ConsoleBackend& backend, const Clock& clock) {
    Console console(backend, clock);
    Toolkit toolkit(console);
    PosixFileSystem fs;
    Program program{console, toolkit, fs};
    toolkit.define(messageWindowDefinition(program.store, program.editor, toolkit));
    toolkit.define(datesWindowDefinition(toolkit));
    return runCalendar(program);
}

}  // namespace bm
