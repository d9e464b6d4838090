#pragma once
// What the terminfo entry of a terminal type says, read through libtinfo.

namespace bm {

// True when the entry of `term` has `bce`: erasing fills with the current background colour.
// False for an unknown or missing type.
bool erasesInCurrentBackground(const char* term);

}  // namespace bm
