#pragma once
// How list and search print a day: YYYY-MM-DD, two blanks, the text's first line, each
// further line indented to the text's column; or, for scripts, one NUL-terminated record
// per day with the text's lines as they are. A marked day's date is in reverse video.

#include "commands/block_output.h"
#include "commands/dated_messages.h"

namespace bm {

void writeDayItem(BlockOutput& out, const DatedMessage& day, bool nullItems, bool marked = false);

}  // namespace bm
