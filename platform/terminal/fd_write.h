#pragma once
// Writing a whole buffer to a file descriptor; safe inside a signal handler.

#include <string_view>

namespace bm {

// Writes all bytes, resuming after interruptions and partial writes; gives up quietly on
// an error (a terminal that hung up), which the next read then reports.
void writeAll(int fd, std::string_view bytes) noexcept;

}  // namespace bm
