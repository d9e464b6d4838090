#include "shell/wiring.h"

#include "editor/windows.h"
#include "shell/run.h"

namespace bm {

WiredProgram::WiredProgram(ConsoleBackend& backend, const Clock& clock, FileSystem& fs)
    : console(backend, clock), toolkit(console), program{console, toolkit, fs} {
    toolkit.define(messageWindowDefinition(program.store, program.editor, toolkit));
    toolkit.define(datesWindowDefinition(toolkit));
}

RunEnd runWiredCalendar(ConsoleBackend& backend, const Clock& clock, FileSystem& fs) {
    WiredProgram wired(backend, clock, fs);
    return runCalendar(wired.program);
}

}  // namespace bm
