#pragma once
#include "shell/program.h"

namespace bm {

// ESC's last work on the message file: rewrites CAL.MSG without its deleted records while
// the status line shows on row 20. A drive error or a full disk is told in a box and ends
// the program (ProgramEnd); any other error returns in silence. No CAL.MSG: ProgramEnd at once.
// A file replaced under the run, or a backup beside it that may hold messages, leaves both
// untouched and is told in a box before the step returns.
void compressMessageFile(Program& program);

}  // namespace bm
