#pragma once
#include "shell/program.h"

namespace bm {

// ESC's last work on the message file: rewrites CAL.MSG without its deleted records while
// the status line shows on row 20; any error but those below returns in silence. A file
// replaced under the run, or a backup beside it that may hold messages, leaves both
// untouched and is told in a box before the step returns. Returns false when the program is
// to end as it stands, without clearing the screen: no CAL.MSG (at once), or a drive error
// or a full disk (after a box that tells it).
bool compressMessageFile(Program& program);

}  // namespace bm
