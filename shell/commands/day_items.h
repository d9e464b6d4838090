#pragma once
// How list and search print a day: YYYY-MM-DD, two blanks, the text's first line, each
// further line indented to the text's column; or, for scripts, one NUL-terminated record
// per day with the text's lines as they are.

#include <span>
#include <string>

#include "shell/commands/dated_messages.h"

namespace bm {

std::string dayItems(std::span<const DatedMessage> days, bool nullItems);

}  // namespace bm
