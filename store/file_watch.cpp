/*
 * Turns inotify events, or differences between two lstat results, into one growing count of
 * changes. The constructor settles the mode: while inotify_ is open the count comes from events,
 * otherwise from comparing look() with seen_. changesSeen moves the count on, and changed compares
 * it with told_, so taking a count elsewhere does not hide a change from changed.
 */
#include "store/file_watch.h"

#include <sys/inotify.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

namespace bm {

namespace {

constexpr std::uint32_t kDirectoryEvents =
    IN_CREATE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB;
// The file itself as well: a write through another name of it (a hard link elsewhere)
// tells only the file's own watch.
constexpr std::uint32_t kFileEvents = IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_DONT_FOLLOW;

}  // namespace

FileWatch::FileWatch(std::string directory, std::string name, bool withInotify)
    : directory_(std::move(directory)), name_(std::move(name)) {
    if (withInotify) inotify_ = FileDescriptor(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    if (inotify_.isOpen() && ::inotify_add_watch(inotify_.get(), directory_.c_str(), kDirectoryEvents | IN_ONLYDIR) < 0) {
        (void)inotify_.close();
    }
    if (inotify_.isOpen()) watchFile();
    seen_ = look();
}

FileWatch::Seen FileWatch::look() const {
    struct stat info {};
    // A name that cannot be read gives the all-zero Seen, so a file appearing or vanishing differs
    // from the last look, while one that stays absent does not.
    if (::lstat((directory_ + "/" + name_).c_str(), &info) != 0) return {};
    return {static_cast<long long>(info.st_dev), static_cast<long long>(info.st_ino),
            static_cast<long long>(info.st_size),
            static_cast<long long>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec,
            static_cast<long long>(info.st_ctim.tv_sec) * 1'000'000'000 + info.st_ctim.tv_nsec};
}

// The file under the name now; a file put there by a rename gets the watch anew.
void FileWatch::watchFile() {
    // With no file there the result is -1, and ordinary events count only when they carry the
    // name.
    fileWatch_ = ::inotify_add_watch(inotify_.get(), (directory_ + "/" + name_).c_str(), kFileEvents);
}

// Reads every event waiting; true when one is about the file.
bool FileWatch::readEvents() {
    alignas(inotify_event) std::array<char, 4096> buffer;
    bool about = false;
    bool renamed = false;
    for (;;) {
        const ssize_t got = ::read(inotify_.get(), buffer.data(), buffer.size());
        if (got <= 0) break;
        for (ssize_t at = 0; at < got;) {
            inotify_event event;
            std::memcpy(&event, buffer.data() + at, sizeof event);
            const char* named = buffer.data() + at + sizeof event;
            const bool ofName = event.len > 0 && name_ == named;
            // An overflow means events were dropped, perhaps some about this file, so it counts as
            // a change.
            if (event.wd == fileWatch_ || ofName || (event.mask & IN_Q_OVERFLOW)) about = true;
            if (ofName && (event.mask & (IN_CREATE | IN_MOVED_TO))) renamed = true;
            at += static_cast<ssize_t>(sizeof event + event.len);
        }
    }
    if (renamed) watchFile();
    return about;
}

std::uint64_t FileWatch::changesSeen() {
    if (inotify_.isOpen()) {
        // One batch raises the count by one, however many events it held.
        if (readEvents()) ++changes_;
        return changes_;
    }
    const Seen now = look();
    if (now != seen_) ++changes_;
    seen_ = now;
    return changes_;
}

bool FileWatch::changed() {
    const std::uint64_t now = changesSeen();
    const bool differs = now != told_;
    told_ = now;
    return differs;
}

void FileWatch::ownChangesSince(std::uint64_t before) {
    const std::uint64_t now = changesSeen();
    // With `before` 5 and the write counted as 6, told_ goes from 5 to 6 and changed stays quiet;
    // a told_ of 4 is left, so the earlier change is still told.
    if (told_ == before) told_ = now;
}

bool unchangedSince(FileWatch* watch, const std::optional<std::uint64_t>& seen) {
    return watch != nullptr && seen.has_value() && watch->changesSeen() == *seen;
}

}  // namespace bm
