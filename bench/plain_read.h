#pragma once
// The reference the passes over a message file stand beside: the whole file read front to
// back in blocks of about 64 KiB with plain system calls.

#include <sys/types.h>
#include <unistd.h>

#include <cstddef>
#include <vector>

namespace bm::bench {

// The bytes read from the open file `fd`, in blocks of `buffer`'s size.
inline std::size_t readInBlocks(int fd, std::vector<char>& buffer) {
    std::size_t total = 0;
    for (off_t at = 0;; at += static_cast<off_t>(buffer.size())) {
        const ssize_t got = ::pread(fd, buffer.data(), buffer.size(), at);
        if (got <= 0) return total;
        total += static_cast<std::size_t>(got);
    }
}

}  // namespace bm::bench
