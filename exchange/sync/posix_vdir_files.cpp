// The vdir on the POSIX file system, every path taken relative to the vdir's descriptor.
// No link under the vdir is ever followed, on the way to a name or at it: each folder on
// the way is opened on its own with O_NOFOLLOW, and every operation works on the last
// name in the folder that holds it. Files are opened without waiting (a FIFO or a device
// opens at once), their type checked on the open descriptor, and what is read capped.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <utility>

#include "platform/errors/run_error.h"
#include "platform/system/file_descriptor.h"
#include "exchange/sync/vdir_files.h"
#include "store/system_error.h"
#include "store/whole_file.h"

namespace bm::sync {

namespace {

struct CloseListing {
    void operator()(DIR* listing) const noexcept { ::closedir(listing); }
};
using Listing = std::unique_ptr<DIR, CloseListing>;

FileStamp identityOf(const struct stat& info) {
    return {static_cast<std::uint64_t>(info.st_size),
            static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
            static_cast<std::uint64_t>(info.st_ino)};
}

void writeAll(int fd, std::string_view bytes, const std::string& name) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) throwSystemError(errno, name);
        if (put == 0) throwSystemError(ENOSPC, name);
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
}

bool isLink(int folder, const std::string& name) {
    struct stat info {};
    return ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode);
}

class PosixVdirFiles final : public VdirFiles {
public:
    PosixVdirFiles(FileDescriptor folder, std::string name) : folder_(std::move(folder)), name_(std::move(name)) {}

    std::vector<Entry> list(std::string_view folder) override {
        FileDescriptor fd = openFolder(folder);
        const Listing listing(::fdopendir(fd.get()));
        if (!listing) fail(errno, folder);
        // The listing closes the descriptor from here on.
        const int listed = fd.release();
        std::vector<Entry> entries;
        while (const dirent* entry = ::readdir(listing.get())) {
            const std::string_view name = entry->d_name;
            if (name == "." || name == "..") continue;
            struct stat info {};
            if (::fstatat(listed, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(info.st_mode)) {
                entries.push_back({entry->d_name, identityOf(info), S_ISREG(info.st_mode)});
            }
        }
        return entries;
    }

    std::optional<FileStamp> identity(std::string_view path) override {
        if (path == "." || path.empty()) return statusOf(folder_.get(), ".", "");
        const Place place = placeOf(path);
        if (!place.found()) return std::nullopt;
        return statusOf(place.folder, place.name, path);
    }

    std::optional<std::string> read(std::string_view path, std::size_t limit) override {
        const FileDescriptor file = openToRead(path, limit);
        if (!file.isOpen()) return std::nullopt;
        std::string bytes = readAll(file.get(), limit + 1);
        if (bytes.size() > limit) throw RunError(err::Overflow, pathName(path));
        return bytes;
    }

    bool readInPieces(std::string_view path, std::size_t limit,
                      const std::function<void(std::string_view)>& take) override {
        const FileDescriptor file = openToRead(path, limit);
        if (!file.isOpen()) return false;
        std::string block(std::size_t{64} << 10, '\0');
        std::size_t total = 0;
        while (true) {
            const ssize_t got = ::read(file.get(), block.data(), block.size());
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) fail(errno, path);
            if (got == 0) return true;
            total += static_cast<std::size_t>(got);
            if (total > limit) throw RunError(err::Overflow, pathName(path));
            take(std::string_view(block.data(), static_cast<std::size_t>(got)));
        }
    }

    void create(std::string_view path, std::string_view bytes) override {
        const Place place = placeOf(path);
        const FileDescriptor file(::openat(place.folder, place.name.c_str(),
                                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
        if (!file.isOpen()) fail(errno, path);
        writeAll(file.get(), bytes, pathName(path));
    }

    void syncFile(std::string_view path) override {
        const Place place = placeOf(path);
        const FileDescriptor file(::openat(place.folder, place.name.c_str(),
                                           O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (!file.isOpen()) fail(errno, path);
        if (::fsync(file.get()) != 0) fail(errno, path);
    }

    void syncAllFiles() override {
        if (::syncfs(folder_.get()) != 0) fail(errno, "");
    }

    void rename(std::string_view from, std::string_view to) override {
        const Place source = placeOf(from);
        const Place target = placeOf(to);
        if (::renameat(source.folder, source.name.c_str(), target.folder, target.name.c_str()) != 0) {
            fail(errno, to);
        }
    }

    void remove(std::string_view path) override {
        const Place place = placeOf(path);
        if (!place.found()) return;
        if (::unlinkat(place.folder, place.name.c_str(), 0) != 0 && errno != ENOENT) fail(errno, path);
    }

    void makeFolder(std::string_view path) override {
        const Place place = placeOf(path);
        if (::mkdirat(place.folder, place.name.c_str(), 0755) == 0) {
            // The new folder's name is durable before anything is put in it.
            if (::fsync(place.folder) != 0) fail(errno, path);
            return;
        }
        if (errno != EEXIST) fail(errno, path);
        struct stat info {};
        if (::fstatat(place.folder, place.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) fail(errno, path);
        if (!S_ISDIR(info.st_mode)) fail(ENOTDIR, path);
    }

    void syncFolder(std::string_view folder) override {
        const FileDescriptor fd = openFolder(folder);
        if (::fsync(fd.get()) != 0) fail(errno, folder);
    }

private:
    // A regular file within `limit` opened to read; not open when it is missing.
    FileDescriptor openToRead(std::string_view path, std::size_t limit) {
        const Place place = placeOf(path);
        if (!place.found()) return FileDescriptor();
        FileDescriptor file(::openat(place.folder, place.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (!file.isOpen() && errno == ENOENT) return file;
        if (!file.isOpen()) fail(errno == ELOOP ? EISDIR : errno, path);
        struct stat info {};
        if (::fstat(file.get(), &info) != 0) fail(errno, path);
        if (!S_ISREG(info.st_mode)) throw RunError(err::PathFileAccessError, pathName(path));
        if (static_cast<std::uint64_t>(info.st_size) > limit) throw RunError(err::Overflow, pathName(path));
        return file;
    }

    // The folder that holds a path's last name, and that name. A name directly in the vdir
    // is taken in the vdir's own descriptor; a deeper one in a folder opened for it.
    struct Place {
        FileDescriptor opened;
        int folder = -1;  // closed when a folder on the way is missing
        std::string name;
        bool found() const { return folder >= 0; }
    };

    std::string pathName(std::string_view path) const {
        return path.empty() || path == "." ? name_ : name_ + "/" + std::string(path);
    }

    [[noreturn]] void fail(int error, std::string_view path) const { throwSystemError(error, pathName(path)); }

    // A folder of the vdir ("" for the vdir itself), no link followed on the way or at it.
    FileDescriptor openFolder(std::string_view path) const {
        FileDescriptor folder = findFolder(path);
        if (!folder.isOpen()) fail(ENOENT, path);
        return folder;
    }

    // The same, closed when a folder on the way is missing.
    FileDescriptor findFolder(std::string_view path) const {
        // A descriptor of its own, not a duplicate: a listing moves the position it shares.
        FileDescriptor folder(::openat(folder_.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!folder.isOpen()) fail(errno, "");
        std::size_t at = 0;
        while (at < path.size()) {
            std::size_t slash = path.find('/', at);
            if (slash == std::string_view::npos) slash = path.size();
            const std::string part(path.substr(at, slash - at));
            FileDescriptor inner(::openat(folder.get(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!inner.isOpen() && errno == ENOENT) return inner;
            // A link in place of a folder is refused as a link, not taken for a missing folder.
            if (!inner.isOpen() && (errno == ELOOP || isLink(folder.get(), part))) {
                throw RunError(err::PathFileAccessError, pathName(path.substr(0, slash)));
            }
            if (!inner.isOpen()) fail(errno, path.substr(0, slash));
            folder = std::move(inner);
            at = slash + 1;
        }
        return folder;
    }

    Place placeOf(std::string_view path) const {
        const std::size_t slash = path.rfind('/');
        if (slash == std::string_view::npos) return {FileDescriptor(), folder_.get(), std::string(path)};
        FileDescriptor opened = findFolder(path.substr(0, slash));
        const int folder = opened.get();
        return {std::move(opened), folder, std::string(path.substr(slash + 1))};
    }

    std::optional<FileStamp> statusOf(int folder, const std::string& name, std::string_view path) const {
        struct stat info {};
        if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) return identityOf(info);
        if (errno == ENOENT) return std::nullopt;
        fail(errno, path);
    }

    FileDescriptor folder_;
    std::string name_;  // the vdir's path as the user gave it, to name files in errors
};

}  // namespace

std::unique_ptr<VdirFiles> openVdir(const std::string& path, bool* made) {
    const bool created = ::mkdir(path.c_str(), 0755) == 0;
    if (!created && errno != EEXIST) throwSystemError(errno, path);
    if (made != nullptr) *made = created;
    FileDescriptor folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.isOpen()) throwSystemError(errno, path);
    return std::make_unique<PosixVdirFiles>(std::move(folder), path);
}

}  // namespace bm::sync
