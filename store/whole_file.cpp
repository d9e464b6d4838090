/*
 * Opens a path, checks the kind of file on the open descriptor, so that the file checked is the
 * file read, and gathers its bytes block by block.
 */
#include "store/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/system/file_descriptor.h"
#include "store/system_error.h"

namespace bm {

std::string readAll(int fd, std::size_t limit) {
    std::string bytes;
    char block[65536];
    while (bytes.size() < limit) {
        // With 65536 bytes held and a limit of 70000, this asks for 4464, so the result cannot
        // pass the limit.
        const ssize_t got = ::read(fd, block, std::min(sizeof block, limit - bytes.size()));
        if (got == 0) return bytes;
        if (got < 0) {
            if (errno == EINTR) continue;
            throwSystemError(errno);
        }
        bytes.append(block, static_cast<std::size_t>(got));
    }
    return bytes;
}

std::string readWholeFile(const std::string& path, std::size_t limit) {
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    // O_NOFOLLOW reports a link as ELOOP, which would become PathNotFound; EISDIR gives
    // PathFileAccessError, as for other files that are not plain.
    if (!file.isOpen()) throwSystemError(errno == ELOOP ? EISDIR : errno, path);
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) throwSystemError(errno, path);
    if (!S_ISREG(info.st_mode)) throwSystemError(EISDIR, path);
    return readAll(file.get(), limit);
}

}  // namespace bm
