#include "store/whole_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/system/file_descriptor.h"
#include "store/system_error.h"

namespace bm {

std::string readAll(int fd) {
    std::string bytes;
    char block[65536];
    for (;;) {
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got == 0) return bytes;
        if (got < 0) {
            if (errno == EINTR) continue;
            throwSystemError(errno);
        }
        bytes.append(block, static_cast<std::size_t>(got));
    }
}

std::string readWholeFile(const std::string& path) {
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.isOpen()) throwSystemError(errno, path);
    return readAll(file.get());
}

}  // namespace bm
