#pragma once
// A whole file read into memory in large blocks; a failure is the RunError of its cause.

#include <string>

namespace bm {

// Everything from the descriptor's position to the end of its file, or its first `limit`
// bytes when it holds more.
std::string readAll(int fd, std::size_t limit = std::string::npos);
// The file's bytes, or its first `limit` when it holds more; a failure names the path. Only a
// plain file is read: a link under the name is not followed and a FIFO or a device is not
// waited on (Path/File access error).
std::string readWholeFile(const std::string& path, std::size_t limit = std::string::npos);

}  // namespace bm
