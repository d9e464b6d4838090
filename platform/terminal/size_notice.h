#pragma once
// What a terminal too small for the page shows instead of it.

#include <string>

namespace bm {

// The bytes that clear the terminal and ask for a larger window, naming the current size.
std::string sizeNotice(int rows, int columns);

}  // namespace bm
