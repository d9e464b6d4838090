#pragma once
// What a text lost on its way into the file, told in words for stderr.

#include <string>

#include "shell/commands/message_text.h"

namespace bm {

// "2 characters without a form in code page 437 dropped (☃ ✓)", "3 bytes that are not
// UTF-8 dropped", joined by "; "; empty when nothing was dropped.
std::string droppedReport(const StoredText& text);
// "12 characters beyond 400 cut"; empty for 0.
std::string cutReport(std::size_t cut);

}  // namespace bm
