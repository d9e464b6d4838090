#pragma once
// The one place where system error codes (errno) become run-time error numbers.

namespace bm {

int runErrorNumber(int systemError);
[[noreturn]] void throwSystemError(int systemError);

}  // namespace bm
