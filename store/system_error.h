#pragma once
// The one place where system error codes (errno) become run-time error numbers.

#include <string>

namespace bm {

int runErrorNumber(int systemError);
[[noreturn]] void throwSystemError(int systemError);
// The same, naming the file it happened to.
[[noreturn]] void throwSystemError(int systemError, const std::string& file);

}  // namespace bm
