#include "store/file_system.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <time.h>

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

FileDescriptor duplicate(int fd) {
    FileDescriptor copy(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
    if (!copy.isOpen()) throwSystemError(errno);
    return copy;
}

class PosixRecordFile final : public RecordFile {
public:
    // `directory` is this file's own copy of a descriptor of its directory.
    PosixRecordFile(FileDescriptor file, FileDescriptor directory, std::string name)
        : fd_(std::move(file)), directoryFd_(std::move(directory)), name_(std::move(name)) {}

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
        openFd();
        // The descriptor is gone whatever close reports; only the report is passed on.
        if (const int error = fd_.close(); error != 0) throwSystemError(error);
    }

private:
    int openFd() const {
        if (!fd_.isOpen()) throw RunError(err::BadFileNameOrNumber);
        return fd_.get();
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
        if (::fstatat(directoryFd_.get(), name_.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT) throw RunError(err::FileNotFound);
            throwSystemError(errno);
        }
        if (named.st_dev != open.st_dev || named.st_ino != open.st_ino) throw RunError(err::FileNotFound);
    }

    FileDescriptor fd_;
    FileDescriptor directoryFd_;
    std::string name_;
};

// Anything but a regular file under the name is refused before it is opened, so that no
// FIFO, device or link is ever opened; the check after the open closes the race.
FileDescriptor openRegular(int directoryFd, const std::string& name, OpenMode mode) {
    const int access = mode == OpenMode::ReadOnly ? O_RDONLY : O_RDWR;
    const int flags = access | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    for (;;) {
        struct stat info {};
        if (::fstatat(directoryFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(info.st_mode)) {
            throw RunError(err::PathFileAccessError);
        }
        FileDescriptor fd(::openat(directoryFd, name.c_str(), flags));
        if (!fd.isOpen() && errno == ENOENT && mode == OpenMode::CreateIfMissing) {
            fd = FileDescriptor(::openat(directoryFd, name.c_str(), flags | O_CREAT | O_EXCL, 0666));
            if (!fd.isOpen() && errno == EEXIST) continue;  // created meanwhile by someone else: open that one
        }
        if (!fd.isOpen()) {
            if (errno == EINTR) continue;
            if (errno == ELOOP) throw RunError(err::PathFileAccessError);
            throwSystemError(errno);
        }
        if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) throw RunError(err::PathFileAccessError);
        return fd;
    }
}

}  // namespace

PosixFileSystem::PosixFileSystem(std::string directory, std::chrono::milliseconds holdWait)
    : directory_(std::move(directory)), holdWait_(holdWait) {}

PosixFileSystem::~PosixFileSystem() = default;

int PosixFileSystem::directoryFd() {
    while (!directoryFd_.isOpen()) {
        directoryFd_ = FileDescriptor(::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!directoryFd_.isOpen() && errno != EINTR) throwSystemError(errno);
    }
    return directoryFd_.get();
}

std::unique_ptr<RecordFile> PosixFileSystem::open(std::string_view name, OpenMode mode) {
    const std::string file(name);
    FileDescriptor fd = openRegular(directoryFd(), file, mode);
    FileDescriptor directoryCopy = duplicate(directoryFd());
    return std::make_unique<PosixRecordFile>(std::move(fd), std::move(directoryCopy), file);
}

std::unique_ptr<RecordFile> PosixFileSystem::createExclusive(std::string_view name) {
    const std::string file(name);
    FileDescriptor directoryCopy = duplicate(directoryFd());
    for (;;) {
        FileDescriptor fd(::openat(directoryFd(), file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (fd.isOpen()) return std::make_unique<PosixRecordFile>(std::move(fd), std::move(directoryCopy), file);
        if (errno != EINTR) throwSystemError(errno);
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

// Tried without blocking every quarter of a millisecond until the wait is over: a lock another
// program never lets go of ends the wait instead of hanging the run.
void PosixFileSystem::lockDirectory() {
    const auto deadline = std::chrono::steady_clock::now() + holdWait_;
    for (;;) {
        if (::flock(directoryFd(), LOCK_EX | LOCK_NB) == 0) return;
        if (errno != EWOULDBLOCK && errno != EINTR) throwSystemError(errno);
        if (std::chrono::steady_clock::now() >= deadline) throw RunError(err::HeldByAnotherProgram);
        const struct timespec pause {0, 250'000};
        ::nanosleep(&pause, nullptr);
    }
}

void PosixFileSystem::unlockDirectory() noexcept {
    if (directoryFd_.isOpen()) ::flock(directoryFd_.get(), LOCK_UN);
}

std::unique_ptr<FileWatch> PosixFileSystem::watch(std::string_view name) {
    return std::make_unique<FileWatch>(directory_, std::string(name));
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
