/*
 * Repeats write on what the kernel has not yet taken, and waits in poll while a non-blocking
 * descriptor is full.
 */
#include "platform/terminal/fd_write.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace bm {

void writeAll(int fd, std::string_view bytes) noexcept {
    const int savedErrno = errno;
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EAGAIN) {
            pollfd writable{fd, POLLOUT, 0};
            ::poll(&writable, 1, -1);
        } else if (!(n < 0 && errno == EINTR)) {
            break;
        }
    }
    // Code that a signal handler interrupted may be about to read errno.
    errno = savedErrno;
}

}  // namespace bm
