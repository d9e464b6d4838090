#pragma once
// The few file operations a sync does in a vdir, with paths relative to the vdir. They are
// virtual so that a test can stop a sync dead between any two of them. Every system error
// becomes a RunError with the number of the runtime error table.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/sync/sync_state.h"

namespace bm::sync {

// The most a file of the vdir may hold: an event of another program with a long
// description and an attachment fits many times over.
inline constexpr std::size_t kMaxVdirFileBytes = 4 << 20;
// The most the sync's own state may hold: a full message file and a vdir of tens of
// thousands of events over a year each need a few hundred MiB at most.
inline constexpr std::size_t kMaxStateBytes = std::size_t{1} << 30;

class VdirFiles {
public:
    struct Entry {
        std::string name;
        FileStamp identity;
        bool regular = true;  // false: a link (never followed), FIFO, device or socket
    };
    virtual ~VdirFiles() = default;

    // Everything but folders directly in `folder` ("" for the vdir itself), in no set order.
    virtual std::vector<Entry> list(std::string_view folder) = 0;
    // A name's identity (a link's own); none when it is missing.
    virtual std::optional<FileStamp> identity(std::string_view path) = 0;
    // A regular file's bytes; none when it is missing. Anything else under the name is
    // "Path/File access error", a file larger than `limit` "Overflow".
    virtual std::optional<std::string> read(std::string_view path, std::size_t limit = kMaxVdirFileBytes) = 0;
    // The same bytes handed to `take` in pieces, in order, as they are read, so that a large
    // file is never held whole; false when it is missing. The same errors as `read`, which
    // it is unless a kind of vdir reads in blocks.
    virtual bool readInPieces(std::string_view path, std::size_t limit,
                              const std::function<void(std::string_view)>& take) {
        const std::optional<std::string> bytes = read(path, limit);
        if (bytes) take(*bytes);
        return bytes.has_value();
    }
    // Creates the file (never through an existing name or link) and writes it, unsynced.
    virtual void create(std::string_view path, std::string_view bytes) = 0;
    // One file's data on the disk.
    virtual void syncFile(std::string_view path) = 0;
    // The data of every file written so far on the disk: one call for many new files.
    virtual void syncAllFiles() = 0;
    virtual void rename(std::string_view from, std::string_view to) = 0;
    // Removes the name; a missing name is no error.
    virtual void remove(std::string_view path) = 0;
    // Makes the folder when it is missing; a link in its place is an error.
    virtual void makeFolder(std::string_view path) = 0;
    // Makes the renames, creations and removals in the folder durable.
    virtual void syncFolder(std::string_view folder) = 0;
};

// The vdir at `path`, made when it is missing (its parent must exist); `made` then says so.
// The folder is held open, so the sync stays in the one it started in.
std::unique_ptr<VdirFiles> openVdir(const std::string& path, bool* made = nullptr);

}  // namespace bm::sync
