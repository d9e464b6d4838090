#pragma once
#include "platform/errors/run_error.h"
#include "shell/program.h"

namespace bm {

// The program-wide error trap: shows "Error: " and the error's text in a box over the
// current screen and unloads the dates window and then the message window where loaded;
// the run then ends. The message file is not compressed on this way out. The text of a
// message window it closes, unless empty, stays readable after the end with the window's
// date key: a save or a delete that failed would otherwise take it with the window.
void errorExit(Program& program, const RunError& error);

}  // namespace bm
