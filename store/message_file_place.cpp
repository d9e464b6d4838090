// Where the messages of a path live: its directory and names, a symbolic link followed once.
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "store/message_store.h"

namespace bm {

namespace {

// Links are followed at most this many times; a longer chain is taken as it is, and the
// open then refuses it, as it refuses every link.
constexpr int kMaxLinksFollowed = 40;

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The target of the link at `path`, relative targets taken from the link's directory;
// nothing when `path` is no link.
std::optional<std::string> linkTarget(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return std::nullopt;
    std::vector<char> buffer(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
    const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (length < 0 || static_cast<std::size_t>(length) >= buffer.size()) return std::nullopt;
    std::string target(buffer.data(), static_cast<std::size_t>(length));
    if (target.empty()) return std::nullopt;
    if (target.front() != '/') target = directoryOf(path) + "/" + target;
    return target;
}

}  // namespace

std::string oldFileNameFor(std::string_view messageName) {
    const std::size_t dot = messageName.find_last_of('.');
    const bool hasExtension = dot != std::string_view::npos && dot != 0;
    std::string old = std::string(hasExtension ? messageName.substr(0, dot) : messageName) + ".OLD";
    if (old == messageName) old += ".OLD";
    return old;
}

MessageFilePlace placeOfMessageFile(std::string_view path) {
    std::string resolved(path);
    for (int followed = 0; followed < kMaxLinksFollowed; ++followed) {
        const std::optional<std::string> target = linkTarget(resolved);
        if (!target) break;
        resolved = *target;
    }
    MessageFilePlace place{directoryOf(resolved), {}};
    place.names.message = nameOf(resolved);
    place.names.old = oldFileNameFor(place.names.message);
    return place;
}

}  // namespace bm
