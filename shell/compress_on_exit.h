#pragma once
#include "shell/program.h"

namespace bm {

// ESC's last work on the message file: rewrites CAL.MSG without its deleted records while
// the status line shows on row 20; any error but those below returns in silence. A file
// replaced under the run, or a backup beside it that may hold messages, leaves both
// untouched and is told in a box before the step returns.
enum class CompressionEnd {
    Done,    // compressed, or left alone and told: the screen is cleared
    NoFile,  // no CAL.MSG: the program ends as it stands
    Failed,  // a drive error or a full disk, told in a box: the program ends under it, failing
};
CompressionEnd compressMessageFile(Program& program);

}  // namespace bm
