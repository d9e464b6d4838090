#include "shell/calendar_session.h"

#include "editor/windows.h"
#include "platform/console/console.h"
#include "platform/toolkit/toolkit.h"
#include "shell/program.h"
#include "shell/run.h"
#include "store/file_system.h"

namespace bm {

int runCalendarOn(ConsoleBackend& backend, const Clock& clock, std::string_view messageFile) {
    Console console(backend, clock);
    Toolkit toolkit(console);
    const MessageFilePlace place = placeOfMessageFile(messageFile);
    PosixFileSystem fs{place.directory};
    Program program{console, toolkit, fs};
    program.store.names = place.names;
    toolkit.define(messageWindowDefinition(program.store, program.editor, toolkit));
    toolkit.define(datesWindowDefinition(toolkit));
    return runCalendar(program);
}

}  // namespace bm
