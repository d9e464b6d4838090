#pragma once
#include <optional>

#include "platform/errors/run_error.h"
#include "shell/program.h"

namespace bm {

// The program-wide error trap: shows "Error: " and the error's text in a box over the
// current screen and unloads the dates window and then the message window where loaded;
// the run then ends. The message file is not compressed on this way out. The text of a
// message window it closes, unless empty, is returned with the window's date key: a save
// or a delete that failed may have lost it, and it is shown once the terminal is back.
std::optional<UnsavedMessage> errorExit(Program& program, const RunError& error);

}  // namespace bm
