/*
 * Reads a file to its end through a bare descriptor, 64 KiB at a time; a small guard closes the
 * descriptor both on return and on a throw.
 */
#include "shell/commands/whole_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "store/system_error.h"

namespace bm {

namespace {

struct Descriptor {
    int fd;
    ~Descriptor() { ::close(fd); }
};

}  // namespace

std::string readWholeFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throwSystemError(errno);
    const Descriptor open{fd};
    std::string bytes;
    char block[65536];
    for (;;) {
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got == 0) return bytes;
        if (got < 0) {
            // A signal that interrupts the read is no failure: the same block is asked for again.
            if (errno == EINTR) continue;
            throwSystemError(errno);
        }
        bytes.append(block, static_cast<std::size_t>(got));
    }
}

}  // namespace bm
