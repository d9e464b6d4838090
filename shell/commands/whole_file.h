#pragma once
// A whole file read into memory in large blocks; a failure is the RunError of its cause.

#include <string>

namespace bm {

std::string readWholeFile(const std::string& path);

}  // namespace bm
