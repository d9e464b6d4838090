#include "store/file_system.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/errors/run_error.h"
#include "store/system_error.h"

namespace bm {

namespace {

class PosixRecordFile final : public RecordFile {
public:
    PosixRecordFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    ~PosixRecordFile() override {
        if (fd_ >= 0) ::close(fd_);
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

    std::uint64_t length() override {
        struct stat info {};
        if (::fstat(openFd(), &info) != 0) throwSystemError(errno);
        return static_cast<std::uint64_t>(info.st_size);
    }

    void sync() override {
        if (::fsync(openFd()) != 0) throwSystemError(errno);
    }

    void lock() override {
        while (::flock(openFd(), LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK) throw RunError(err::FileAlreadyOpen);
            if (errno != EINTR) throwSystemError(errno);
        }
    }

    void setPermissions(unsigned permissions) {
        if (::fchmod(openFd(), static_cast<mode_t>(permissions)) != 0) throwSystemError(errno);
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

    // A write into a file that was removed or replaced under the running program would
    // reach no file anyone can open again: it is refused as "File not found" instead.
    void ensureStillNamed() const {
        struct stat open {};
        if (::fstat(openFd(), &open) != 0) throwSystemError(errno);
        struct stat named {};
        if (::stat(path_.c_str(), &named) != 0) {
            if (errno == ENOENT) throw RunError(err::FileNotFound);
            throwSystemError(errno);
        }
        if (named.st_dev != open.st_dev || named.st_ino != open.st_ino) throw RunError(err::FileNotFound);
    }

    int fd_;
    std::string path_;
};

int openDescriptor(const std::string& path, int flags) {
    for (;;) {
        const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
        if (errno != EINTR) throwSystemError(errno);
    }
}

struct stat statOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) throwSystemError(errno);
    return info;
}

}  // namespace

PosixFileSystem::PosixFileSystem(std::string directory) : directory_(std::move(directory)) {}

std::string PosixFileSystem::path(std::string_view name) const { return directory_ + "/" + std::string(name); }

std::unique_ptr<RecordFile> PosixFileSystem::open(std::string_view name) {
    return std::make_unique<PosixRecordFile>(openDescriptor(path(name), O_RDWR | O_CREAT), path(name));
}

std::unique_ptr<RecordFile> PosixFileSystem::create(std::string_view name, unsigned permissions) {
    auto file = std::make_unique<PosixRecordFile>(openDescriptor(path(name), O_RDWR | O_CREAT | O_TRUNC), path(name));
    // The creation mode passes through the umask; the bits are set exactly afterwards.
    file->setPermissions(permissions);
    return file;
}

bool PosixFileSystem::exists(std::string_view name) {
    struct stat info {};
    if (::lstat(path(name).c_str(), &info) == 0) return true;
    if (errno == ENOENT) return false;
    throwSystemError(errno);
}

void PosixFileSystem::rename(std::string_view from, std::string_view to) {
    if (::rename(path(from).c_str(), path(to).c_str()) != 0) throwSystemError(errno);
}

void PosixFileSystem::remove(std::string_view name) {
    if (::unlink(path(name).c_str()) != 0) throwSystemError(errno);
}

unsigned PosixFileSystem::permissions(std::string_view name) {
    return static_cast<unsigned>(statOf(path(name)).st_mode & 07777);
}

void PosixFileSystem::syncDirectory() {
    const int fd = ::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) throwSystemError(errno);
    const int synced = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (synced != 0) throwSystemError(error);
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
