#pragma once
// A whole file read into memory in large blocks; a failure is the RunError of its cause.

#include <string>

namespace bm {

// Everything from the descriptor's position to the end of its file.
std::string readAll(int fd);
std::string readWholeFile(const std::string& path);

}  // namespace bm
