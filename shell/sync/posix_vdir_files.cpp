// The vdir on the POSIX file system, every path taken relative to the vdir's descriptor.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/errors/run_error.h"
#include "shell/sync/vdir_files.h"
#include "store/system_error.h"

namespace bm::sync {

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

FileStamp identityOf(const struct stat& info) {
    return {static_cast<std::uint64_t>(info.st_size),
            static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
            static_cast<std::uint64_t>(info.st_ino)};
}

std::string pathText(std::string_view path) { return path.empty() ? std::string(".") : std::string(path); }

void writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) throwSystemError(errno);
        if (put == 0) throwSystemError(ENOSPC);
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
}

std::string readAll(int fd) {
    std::string bytes;
    char block[65536];
    for (;;) {
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throwSystemError(errno);
        if (got == 0) return bytes;
        bytes.append(block, static_cast<std::size_t>(got));
    }
}

class PosixVdirFiles final : public VdirFiles {
public:
    explicit PosixVdirFiles(int fd) : folder_(fd) {}

    std::vector<Entry> list(std::string_view folder) override {
        const int fd = ::openat(folder_.get(), pathText(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) throwSystemError(errno);
        DIR* listing = ::fdopendir(fd);
        if (listing == nullptr) {
            const int error = errno;
            ::close(fd);
            throwSystemError(error);
        }
        std::vector<Entry> entries;
        while (const dirent* entry = ::readdir(listing)) {
            struct stat info {};
            if (::fstatat(fd, entry->d_name, &info, 0) == 0 && S_ISREG(info.st_mode)) {
                entries.push_back({entry->d_name, identityOf(info)});
            }
        }
        ::closedir(listing);
        return entries;
    }

    std::optional<FileStamp> identity(std::string_view path) override {
        struct stat info {};
        if (::fstatat(folder_.get(), std::string(path).c_str(), &info, 0) == 0) return identityOf(info);
        if (errno == ENOENT) return std::nullopt;
        throwSystemError(errno);
    }

    std::optional<std::string> read(std::string_view path) override {
        const Descriptor file(::openat(folder_.get(), std::string(path).c_str(), O_RDONLY | O_CLOEXEC));
        if (file.get() < 0 && errno == ENOENT) return std::nullopt;
        if (file.get() < 0) throwSystemError(errno);
        return readAll(file.get());
    }

    void create(std::string_view path, std::string_view bytes) override {
        const Descriptor file(::openat(folder_.get(), std::string(path).c_str(),
                                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
        if (file.get() < 0) throwSystemError(errno);
        writeAll(file.get(), bytes);
    }

    void syncFile(std::string_view path) override {
        const Descriptor file(::openat(folder_.get(), std::string(path).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        if (file.get() < 0) throwSystemError(errno);
        if (::fsync(file.get()) != 0) throwSystemError(errno);
    }

    void syncAllFiles() override {
        if (::syncfs(folder_.get()) != 0) throwSystemError(errno);
    }

    void rename(std::string_view from, std::string_view to) override {
        if (::renameat(folder_.get(), std::string(from).c_str(), folder_.get(), std::string(to).c_str()) != 0) {
            throwSystemError(errno);
        }
    }

    void remove(std::string_view path) override {
        if (::unlinkat(folder_.get(), std::string(path).c_str(), 0) != 0 && errno != ENOENT) throwSystemError(errno);
    }

    void makeFolder(std::string_view path) override {
        if (::mkdirat(folder_.get(), std::string(path).c_str(), 0755) == 0) {
            // The new folder's name is durable before anything is put in it.
            const std::size_t slash = path.rfind('/');
            syncFolder(slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash));
            return;
        }
        if (errno != EEXIST) throwSystemError(errno);
        struct stat info {};
        if (::fstatat(folder_.get(), std::string(path).c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            throwSystemError(errno);
        }
        if (!S_ISDIR(info.st_mode)) throwSystemError(ENOTDIR);
    }

    void syncFolder(std::string_view folder) override {
        const Descriptor fd(::openat(folder_.get(), pathText(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (fd.get() < 0) throwSystemError(errno);
        if (::fsync(fd.get()) != 0) throwSystemError(errno);
    }

private:
    Descriptor folder_;
};

}  // namespace

std::unique_ptr<VdirFiles> openVdir(const std::string& path) {
    if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) throwSystemError(errno);
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) throwSystemError(errno);
    return std::make_unique<PosixVdirFiles>(fd);
}

}  // namespace bm::sync
