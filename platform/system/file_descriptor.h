#pragma once
// Owns one open file descriptor: closed exactly once, when its owner goes or closes it.

#include <unistd.h>

#include <cerrno>
#include <utility>

namespace bm {

class FileDescriptor {
public:
    FileDescriptor() = default;
    // Takes what a system call returned; a negative value owns nothing.
    explicit FileDescriptor(int fd) noexcept : fd_(fd < 0 ? -1 : fd) {}
    ~FileDescriptor() { (void)close(); }
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) {
            (void)close();
            fd_ = other.release();
        }
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const noexcept { return fd_; }
    bool isOpen() const noexcept { return fd_ >= 0; }

    // Hands the descriptor to a new owner (fdopendir, say); this one owns nothing after.
    int release() noexcept { return std::exchange(fd_, -1); }

    // Closes now and gives close's errno, 0 when it closed cleanly or there was nothing to
    // close. The descriptor is gone whatever close reports, so an interrupted close counts
    // as done and is never tried again. errno itself is left as it was.
    [[nodiscard]] int close() noexcept {
        const int fd = release();
        if (fd < 0) return 0;
        const int saved = errno;
        const int error = ::close(fd) == 0 || errno == EINTR ? 0 : errno;
        errno = saved;
        return error;
    }

private:
    int fd_ = -1;
};

}  // namespace bm
