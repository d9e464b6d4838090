/*
 * Builds the console, toolkit and program over one another, then defines both windows against the
 * program's own store and editor.
 */
#include "shell/wiring.h"

#include "editor/windows.h"

namespace bm {

WiredProgram::WiredProgram(ConsoleBackend& backend, const Clock& clock, FileSystem& fs)
    : console(backend, clock), toolkit(console), program{console, toolkit, fs} {
    toolkit.define(messageWindowDefinition(program.store, program.editor, toolkit));
    toolkit.define(datesWindowDefinition(toolkit, program.editor.dates));
}

}  // namespace bm
