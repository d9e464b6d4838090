#pragma once
// Text from outside (a file's name, an event's summary) as the program prints it about
// that input: control characters written out, so that no such text can move the cursor,
// clear the screen or retitle the terminal it is printed on, nor reorder the line it is on.

#include <string>
#include <string_view>

namespace bm {

// The UTF-8 text with every control character (C0, DEL and C1), line breaks included,
// and every byte that is no UTF-8 written as "\x1b", every bidirectional formatting
// character (U+202E and its kin) as "\u202e"; all else as it is.
std::string visibleText(std::string_view utf8);

}  // namespace bm
