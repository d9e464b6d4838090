#include "store/file_system.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/errors/run_error.h"
#include "store/system_error.h"

namespace bm {

namespace {

FileStatus statusFrom(const struct stat& info) {
    return {{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)},
            S_ISREG(info.st_mode),
            static_cast<unsigned>(info.st_mode & 07777),
            static_cast<unsigned>(info.st_uid),
            static_cast<unsigned>(info.st_gid),
            static_cast<std::uint64_t>(info.st_nlink)};
}

int duplicate(int fd) {
    const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) throwSystemError(errno);
    return copy;
}

class PosixRecordFile final : public RecordFile {
public:
    // `directoryFd` is this file's own copy of a descriptor of its directory.
    PosixRecordFile(int fd, int directoryFd, std::string name)
        : fd_(fd), directoryFd_(directoryFd), name_(std::move(name)) {}
    ~PosixRecordFile() override {
        if (fd_ >= 0) ::close(fd_);
        ::close(directoryFd_);
    }
    PosixRecordFile(const PosixRecordFile&) = delete;
    PosixRecordFile& operator=(const PosixRecordFile&) = delete;

    std::size_t readAt(std::uint64_t offset, std::span<char> buffer) override {
        for (;;) {
            const ssize_t got = ::pread(openFd(), buffer.data(), buffer.size(), static_cast<off_t>(offset));
            if (got >= 0) return static_cast<std::size_t>(got);
            if (errno != EINTR) throwSystemError(errno);
        }
    }

    void writeAt(std::uint64_t offset, std::span<const char> bytes) override {
        ensureStillNamed();
        while (!bytes.empty()) {
            const ssize_t put = ::pwrite(openFd(), bytes.data(), bytes.size(), static_cast<off_t>(offset));
            if (put < 0) {
                if (errno == EINTR) continue;
                throwSystemError(errno);
            }
            if (put == 0) throwSystemError(ENOSPC);
            bytes = bytes.subspan(static_cast<std::size_t>(put));
            offset += static_cast<std::uint64_t>(put);
        }
    }

    std::uint64_t length() override { return static_cast<std::uint64_t>(openStat().st_size); }

    void truncate(std::uint64_t length) override {
        while (::ftruncate(openFd(), static_cast<off_t>(length)) != 0) {
            if (errno != EINTR) throwSystemError(errno);
        }
    }

    void sync() override {
        if (::fsync(openFd()) != 0) throwSystemError(errno);
    }

    FileStatus status() override { return statusFrom(openStat()); }

    void takeOwnerAndPermissions(const FileStatus& of) override {
        // Not permitted to give the file away: the group alone, else the process's own.
        if (::fchown(openFd(), of.owner, of.group) != 0) (void)::fchown(openFd(), static_cast<uid_t>(-1), of.group);
        if (::fchmod(openFd(), static_cast<mode_t>(of.permissions & 0777)) != 0) throwSystemError(errno);
    }

    void lock() override {
        while (::flock(openFd(), LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK) throw RunError(err::FileAlreadyOpen);
            if (errno != EINTR) throwSystemError(errno);
        }
    }

    void close() override {
        const int fd = openFd();
        fd_ = -1;
        // The descriptor is gone whatever close reports; only the report is passed on.
        if (::close(fd) != 0 && errno != EINTR) throwSystemError(errno);
    }

private:
    int openFd() const {
        if (fd_ < 0) throw RunError(err::BadFileNameOrNumber);
        return fd_;
    }

    struct stat openStat() const {
        struct stat info {};
        if (::fstat(openFd(), &info) != 0) throwSystemError(errno);
        return info;
    }

    // A write into a file that was removed or replaced under the running program would
    // reach no file anyone can open again: it is refused as "File not found" instead.
    void ensureStillNamed() const {
        const struct stat open = openStat();
        struct stat named {};
        if (::fstatat(directoryFd_, name_.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT) throw RunError(err::FileNotFound);
            throwSystemError(errno);
        }
        if (named.st_dev != open.st_dev || named.st_ino != open.st_ino) throw RunError(err::FileNotFound);
    }

    int fd_;
    int directoryFd_;
    std::string name_;
};

// Anything but a regular file under the name is refused before it is opened, so that no
// FIFO, device or link is ever opened; the check after the open closes the race.
int openRegular(int directoryFd, const std::string& name, OpenMode mode) {
    const int access = mode == OpenMode::ReadOnly ? O_RDONLY : O_RDWR;
    const int flags = access | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    for (;;) {
        struct stat info {};
        if (::fstatat(directoryFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(info.st_mode)) {
            throw RunError(err::PathFileAccessError);
        }
        int fd = ::openat(directoryFd, name.c_str(), flags);
        if (fd < 0 && errno == ENOENT && mode == OpenMode::CreateIfMissing) {
            fd = ::openat(directoryFd, name.c_str(), flags | O_CREAT | O_EXCL, 0666);
            if (fd < 0 && errno == EEXIST) continue;  // created meanwhile by someone else: open that one
        }
        if (fd < 0) {
            if (errno == EINTR) continue;
            if (errno == ELOOP) throw RunError(err::PathFileAccessError);
            throwSystemError(errno);
        }
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            ::close(fd);
            throw RunError(err::PathFileAccessError);
        }
        return fd;
    }
}

}  // namespace

PosixFileSystem::PosixFileSystem(std::string directory) : directory_(std::move(directory)) {}

PosixFileSystem::~PosixFileSystem() {
    if (directoryFd_ >= 0) ::close(directoryFd_);
}

int PosixFileSystem::directoryFd() {
    while (directoryFd_ < 0) {
        directoryFd_ = ::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (directoryFd_ < 0 && errno != EINTR) throwSystemError(errno);
    }
    return directoryFd_;
}

std::unique_ptr<RecordFile> PosixFileSystem::open(std::string_view name, OpenMode mode) {
    const std::string file(name);
    const int fd = openRegular(directoryFd(), file, mode);
    int directoryCopy = -1;
    try {
        directoryCopy = duplicate(directoryFd());
    } catch (...) {
        ::close(fd);
        throw;
    }
    return std::make_unique<PosixRecordFile>(fd, directoryCopy, file);
}

std::unique_ptr<RecordFile> PosixFileSystem::createExclusive(std::string_view name) {
    const std::string file(name);
    const int directoryCopy = duplicate(directoryFd());
    for (;;) {
        const int fd = ::openat(directoryFd(), file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) return std::make_unique<PosixRecordFile>(fd, directoryCopy, file);
        if (errno == EINTR) continue;
        const int error = errno;
        ::close(directoryCopy);
        throwSystemError(error);
    }
}

std::optional<FileStatus> PosixFileSystem::statusOf(std::string_view name) {
    struct stat info {};
    if (::fstatat(directoryFd(), std::string(name).c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) return statusFrom(info);
    if (errno == ENOENT) return std::nullopt;
    throwSystemError(errno);
}

void PosixFileSystem::rename(std::string_view from, std::string_view to) {
    const int fd = directoryFd();
    if (::renameat(fd, std::string(from).c_str(), fd, std::string(to).c_str()) != 0) throwSystemError(errno);
}

void PosixFileSystem::renameExclusive(std::string_view from, std::string_view to) {
    const int fd = directoryFd();
    const std::string source(from);
    const std::string target(to);
    if (::renameat2(fd, source.c_str(), fd, target.c_str(), RENAME_NOREPLACE) == 0) return;
    if (errno != EINVAL && errno != ENOSYS) throwSystemError(errno);
    // A file system without the exclusive rename: a new link, which never replaces, then
    // the old name removed.
    if (::linkat(fd, source.c_str(), fd, target.c_str(), 0) != 0) throwSystemError(errno);
    if (::unlinkat(fd, source.c_str(), 0) != 0) throwSystemError(errno);
}

void PosixFileSystem::remove(std::string_view name) {
    if (::unlinkat(directoryFd(), std::string(name).c_str(), 0) != 0) throwSystemError(errno);
}

void PosixFileSystem::syncDirectory() {
    if (::fsync(directoryFd()) != 0) throwSystemError(errno);
}

void PosixFileSystem::lockDirectory() {
    while (::flock(directoryFd(), LOCK_EX) != 0) {
        if (errno != EINTR) throwSystemError(errno);
    }
}

void PosixFileSystem::unlockDirectory() noexcept {
    if (directoryFd_ >= 0) ::flock(directoryFd_, LOCK_UN);
}

std::string PosixFileSystem::currentDrive() {
    // Asked for while an error is being reported, so it never fails itself: a directory that
    // cannot be resolved any more is named as it was given.
    char* resolved = ::realpath(directory_.c_str(), nullptr);
    if (resolved == nullptr) return directory_;
    std::string drive(resolved);
    std::free(resolved);
    struct stat info {};
    if (::stat(drive.c_str(), &info) != 0) return drive;
    const dev_t device = info.st_dev;
    while (drive != "/") {
        const std::size_t slash = drive.find_last_of('/');
        const std::string parent = slash == 0 ? "/" : drive.substr(0, slash);
        if (::stat(parent.c_str(), &info) != 0 || info.st_dev != device) break;
        drive = parent;
    }
    return drive;
}

}  // namespace bm
