#pragma once
// A watch over one name of a directory, for the calendar that stays open while other
// programs write its message file: through inotify on the file and on its directory, so
// that a wait for input also ends when they write, or, where inotify is not to be had, by
// comparing the name's status at an interval.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/system/file_descriptor.h"

namespace bm {

// How often a watch without inotify looks at the file.
inline constexpr std::chrono::milliseconds kWatchFallbackInterval{1000};

class FileWatch {
public:
    // `directory` as the file system was given it; `withInotify` false takes the fallback.
    FileWatch(std::string directory, std::string name, bool withInotify = true);

    // Readable once something changed; -1 without inotify (look at the interval instead).
    int fd() const { return inotify_.get(); }
    // True when the file may have changed since the last call. Never blocks.
    bool changed();
    // How many times the file was seen to change since the watch began: the events read
    // off the watch, or without inotify, the name's status compared with the one seen
    // last. Reads what is waiting first, so a change made before the call is counted in
    // it. Never blocks.
    std::uint64_t changesSeen();
    // True when a change was counted that `changed` has not told yet: a count taken by
    // changesSeen reads the change off the descriptor, which then wakes nobody for it.
    bool untoldChanges() const { return changes_ != told_; }
    // After this program's own write, which the watch counts from `before` on: when
    // `changed` had told every change up to `before`, it tells none of the write's own.
    void ownChangesSince(std::uint64_t before);

private:
    struct Seen {
        long long device = 0, inode = 0, size = 0, modified = 0, changed = 0;
        bool operator==(const Seen&) const = default;
    };
    Seen look() const;
    void watchFile();
    bool readEvents();

    std::string directory_;
    std::string name_;
    FileDescriptor inotify_;
    int fileWatch_ = -1;
    Seen seen_;
    std::uint64_t changes_ = 0;
    std::uint64_t told_ = 0;
};

// The proof that the file is as it was when the watch had counted `seen` changes: there is
// a watch, a count was taken, and the watch has seen no change since. A count taken under
// the write hold, or before reading the file, stays a proof for what was read.
bool unchangedSince(FileWatch* watch, const std::optional<std::uint64_t>& seen);

}  // namespace bm
