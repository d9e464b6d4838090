// The vdir on the POSIX file system, every path taken relative to the vdir's descriptor.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <utility>

#include "platform/errors/run_error.h"
#include "platform/system/file_descriptor.h"
#include "shell/sync/vdir_files.h"
#include "store/system_error.h"
#include "store/whole_file.h"

namespace bm::sync {

namespace {

// closedir also closes the descriptor that the listing was opened from.
struct CloseListing {
    void operator()(DIR* listing) const noexcept { ::closedir(listing); }
};
using Listing = std::unique_ptr<DIR, CloseListing>;

// The time is held in nanoseconds, so 2 s and 5 ns become 2000000005. The inode tells apart a file
// replaced by another of equal size and time.
FileStamp identityOf(const struct stat& info) {
    return {static_cast<std::uint64_t>(info.st_size),
            static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
            static_cast<std::uint64_t>(info.st_ino)};
}

// An empty path stands for the vdir itself; openat would fail on an empty string, so it becomes
// ".".
std::string pathText(std::string_view path) { return path.empty() ? std::string(".") : std::string(path); }

// Writes every byte or raises the failure as a RunError (a write that makes no progress is
// a full disk). The terminal's writer, which must not fail, gives up quietly instead.
void writeAllOrRaise(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) throwSystemError(errno);
        if (put == 0) throwSystemError(ENOSPC);
        // A write may take only part of the bytes; the loop goes on with the rest.
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
}

// Holding the folder open keeps every call on the same directory, even if its path is renamed
// during a sync.
class PosixVdirFiles final : public VdirFiles {
public:
    explicit PosixVdirFiles(FileDescriptor folder) : folder_(std::move(folder)) {}

    std::vector<Entry> list(std::string_view folder) override {
        FileDescriptor fd(::openat(folder_.get(), pathText(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!fd.isOpen()) throwSystemError(errno);
        // fdopendir takes over the descriptor only when it succeeds, so the release below waits
        // for the check; releasing earlier would leak it on failure.
        const Listing listing(::fdopendir(fd.get()));
        if (!listing) throwSystemError(errno);
        // The listing closes the descriptor from here on.
        const int listed = fd.release();
        std::vector<Entry> entries;
        while (const dirent* entry = ::readdir(listing.get())) {
            struct stat info {};
            if (::fstatat(listed, entry->d_name, &info, 0) == 0 && S_ISREG(info.st_mode)) {
                entries.push_back({entry->d_name, identityOf(info)});
            }
        }
        return entries;
    }

    // Only a missing file gives nothing; other failures are raised, so they can't pass for a
    // deletion.
    std::optional<FileStamp> identity(std::string_view path) override {
        struct stat info {};
        if (::fstatat(folder_.get(), std::string(path).c_str(), &info, 0) == 0) return identityOf(info);
        if (errno == ENOENT) return std::nullopt;
        throwSystemError(errno);
    }

    std::optional<std::string> read(std::string_view path) override {
        const FileDescriptor file(::openat(folder_.get(), std::string(path).c_str(), O_RDONLY | O_CLOEXEC));
        // A file deleted after it was listed ends up here, and the caller gets nothing instead of
        // an error.
        if (!file.isOpen() && errno == ENOENT) return std::nullopt;
        if (!file.isOpen()) throwSystemError(errno);
        return readAll(file.get());
    }

    // O_EXCL makes this fail when the name is taken, so an existing file is never overwritten. The
    // bytes are not yet durable on return: syncFile or syncAllFiles has to follow.
    void create(std::string_view path, std::string_view bytes) override {
        const FileDescriptor file(::openat(folder_.get(), std::string(path).c_str(),
                                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
        if (!file.isOpen()) throwSystemError(errno);
        writeAllOrRaise(file.get(), bytes);
    }

    void syncFile(std::string_view path) override {
        const FileDescriptor file(::openat(folder_.get(), std::string(path).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        if (!file.isOpen()) throwSystemError(errno);
        // fsync works on the file, not on one descriptor, so it also flushes what create wrote
        // through its own, already closed one.
        if (::fsync(file.get()) != 0) throwSystemError(errno);
    }

    // syncfs flushes the whole file system that holds the vdir, which writeEvents prefers once
    // more than 64 files are staged.
    void syncAllFiles() override {
        if (::syncfs(folder_.get()) != 0) throwSystemError(errno);
    }

    // An existing target is replaced in one step. The new name is durable only after syncFolder on
    // the folder that holds it.
    void rename(std::string_view from, std::string_view to) override {
        if (::renameat(folder_.get(), std::string(from).c_str(), folder_.get(), std::string(to).c_str()) != 0) {
            throwSystemError(errno);
        }
    }

    void remove(std::string_view path) override {
        // A file already gone counts as removed. With flags 0 a folder is refused.
        if (::unlinkat(folder_.get(), std::string(path).c_str(), 0) != 0 && errno != ENOENT) throwSystemError(errno);
    }

    void makeFolder(std::string_view path) override {
        if (::mkdirat(folder_.get(), std::string(path).c_str(), 0755) == 0) {
            // The new folder's name is durable before anything is put in it.
            const std::size_t slash = path.rfind('/');
            // For "a/b" this syncs "a"; a name without a slash lies in the vdir itself, passed as
            // the empty path.
            syncFolder(slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash));
            return;
        }
        // An existing folder is fine, as writeState asks for its folder at each call. Anything
        // else under that name, a link to a folder included, is refused as ENOTDIR.
        if (errno != EEXIST) throwSystemError(errno);
        struct stat info {};
        if (::fstatat(folder_.get(), std::string(path).c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            throwSystemError(errno);
        }
        if (!S_ISDIR(info.st_mode)) throwSystemError(ENOTDIR);
    }

    // Makes names created, renamed or removed in the folder durable; the files' contents need
    // their own sync.
    void syncFolder(std::string_view folder) override {
        const FileDescriptor fd(::openat(folder_.get(), pathText(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!fd.isOpen()) throwSystemError(errno);
        if (::fsync(fd.get()) != 0) throwSystemError(errno);
    }

private:
    FileDescriptor folder_;
};

}  // namespace

std::unique_ptr<VdirFiles> openVdir(const std::string& path) {
    // Only the last part of the path is created, so a missing parent raises. EEXIST says nothing
    // about what is there; O_DIRECTORY below refuses a plain file.
    if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) throwSystemError(errno);
    FileDescriptor folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.isOpen()) throwSystemError(errno);
    return std::make_unique<PosixVdirFiles>(std::move(folder));
}

}  // namespace bm::sync
