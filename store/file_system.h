#pragma once
// The small file layer under the message store: files read and written by record number,
// the few directory operations the store needs, and their POSIX implementation. Every
// system error becomes a RunError with the number of the runtime error table. No operation
// follows a symbolic link: a name that is a link is never opened, created through or
// written to; renames and removals act on the name itself.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/system/file_descriptor.h"
#include "store/file_watch.h"
#include "store/message_record.h"

namespace bm {

inline constexpr std::int64_t kMaxRecords = 32767;

// The number of records a file of this length holds: length / 420 rounded to the nearest,
// an exact half to the even neighbour (630 bytes give 2, 1050 give 2, 2100 give 5).
std::int64_t recordsInLength(std::uint64_t bytes);

struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

struct FileStatus {
    FileIdentity identity;
    bool regular = false;      // a plain file, not a link, directory, FIFO or device
    unsigned permissions = 0;  // st_mode & 07777
    unsigned owner = 0;
    unsigned group = 0;
    std::uint64_t links = 1;
};

// Many records for one write: some rewritten in place, the others new, one after another
// from `firstAppended` on, past the file's last whole record.
struct RecordBatch {
    std::vector<std::pair<std::int64_t, MessageRecord>> inPlace;
    std::int64_t firstAppended = 1;
    std::vector<MessageRecord> appended;
};

// An open file of 420-byte records, numbered from 1. The primitives are virtual so that a
// test can put faults between the store and the disk; the record rules are built on them.
class RecordFile {
public:
    virtual ~RecordFile() = default;

    // Reads up to buffer.size() bytes at the offset; fewer only at the end of the file.
    virtual std::size_t readAt(std::uint64_t offset, std::span<char> buffer) = 0;
    // Writes every byte or raises the error.
    virtual void writeAt(std::uint64_t offset, std::span<const char> bytes) = 0;
    virtual std::uint64_t length() = 0;
    virtual void truncate(std::uint64_t length) = 0;
    virtual void sync() = 0;  // the file's data on the disk
    virtual FileStatus status() = 0;
    // The owner and group of `of` where the process may change them (its own stay where it
    // may not), then the permission bits of `of` without setuid, setgid and sticky.
    virtual void takeOwnerAndPermissions(const FileStatus& of) = 0;
    // The calendar's hold: an exclusive lock for as long as the file is open, so that one
    // calendar at a time runs over it; RunError 55 when another holds it. Writers that are
    // not a calendar never take it (their hold is the directory's, below).
    virtual void lock() = 0;
    virtual void close() = 0;

    // Records first .. first + count - 1 into `out` (resized to count). Bytes past the end
    // of the file read as blanks, so a partly present last record reads blank-filled.
    void readRecords(std::int64_t first, std::size_t count, std::vector<MessageRecord>& out);
    MessageRecord readRecord(std::int64_t number);
    // Writes the records from `first` on, without syncing. Writing past the end first fills
    // any gap (the missing part of a partly present last record) with blanks.
    void writeRecords(std::int64_t first, std::span<const MessageRecord> records);
    // One record, on the disk when this returns. When it fails, the bytes it covered and the
    // file's length are put back as they were before the error is passed on.
    void writeRecord(std::int64_t number, const MessageRecord& record);
    // The whole batch, on the disk when this returns, with one sync; a failure puts the file
    // back as writeRecord does.
    void writeBatch(const RecordBatch& batch);
};

enum class OpenMode {
    ReadWrite,        // an existing file
    CreateIfMissing,  // reading and writing; a missing file is created (exclusively) empty
    ReadOnly,         // an existing file, for reading only
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // A regular file only: anything else under the name is "Path/File access error".
    virtual std::unique_ptr<RecordFile> open(std::string_view name, OpenMode mode) = 0;
    // Creates a new empty file, owner-only until its permissions are set; "File already
    // exists" when anything (a file, a link, a dangling link) has the name.
    virtual std::unique_ptr<RecordFile> createExclusive(std::string_view name) = 0;
    // What the name itself is (a link is not followed); nothing when there is no such name.
    virtual std::optional<FileStatus> statusOf(std::string_view name) = 0;
    bool exists(std::string_view name) { return statusOf(name).has_value(); }
    virtual void rename(std::string_view from, std::string_view to) = 0;
    // A rename that never replaces: "File already exists" when anything has the name `to`.
    virtual void renameExclusive(std::string_view from, std::string_view to) = 0;
    virtual void remove(std::string_view name) = 0;
    // Makes renames and creations in the directory durable.
    virtual void syncDirectory() = 0;
    // The write hold: an exclusive lock on the directory itself. Every run holds it while
    // it opens, creates, renames or removes the message file's names, and every writer
    // while it reads what it is about to change and writes it (one record or one batch).
    // Waited for a bounded time: "Another program holds the file" (RunError 56) after it.
    virtual void lockDirectory() = 0;
    virtual void unlockDirectory() noexcept = 0;

    // Taken by DirectoryLock: holds nest, the lock is taken by the outermost one only.
    void holdDirectory() {
        if (directoryHolds_ == 0) lockDirectory();
        ++directoryHolds_;
    }
    void releaseDirectory() noexcept {
        if (--directoryHolds_ == 0) unlockDirectory();
    }
    // What the error boxes name as the drive the messages are on.
    virtual std::string currentDrive() = 0;
    // A watch over the name, for a calendar that shows what other programs write; nothing
    // where the file system cannot be watched.
    virtual std::unique_ptr<FileWatch> watch(std::string_view name) = 0;

private:
    int directoryHolds_ = 0;
};

// True when the name (not followed, if a link) is the file of this identity.
bool namesFile(FileSystem& fs, std::string_view name, const FileIdentity& identity);

// Holds the directory lock for a scope; a hold inside another one of the same file system
// changes nothing.
class DirectoryLock {
public:
    explicit DirectoryLock(FileSystem& fs) : fs_(fs) { fs_.holdDirectory(); }
    ~DirectoryLock() { fs_.releaseDirectory(); }
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

private:
    FileSystem& fs_;
};

// The files of one directory ("." is the current directory), reached through one
// descriptor of the directory taken at the first operation: a directory renamed or
// replaced later is still the one worked in.
// How long a writer waits for the write hold before it gives up.
inline constexpr std::chrono::milliseconds kWriteHoldWait{5000};

class PosixFileSystem final : public FileSystem {
public:
    explicit PosixFileSystem(std::string directory = ".", std::chrono::milliseconds holdWait = kWriteHoldWait);
    ~PosixFileSystem() override;
    PosixFileSystem(const PosixFileSystem&) = delete;
    PosixFileSystem& operator=(const PosixFileSystem&) = delete;

    std::unique_ptr<RecordFile> open(std::string_view name, OpenMode mode) override;
    std::unique_ptr<RecordFile> createExclusive(std::string_view name) override;
    std::optional<FileStatus> statusOf(std::string_view name) override;
    void rename(std::string_view from, std::string_view to) override;
    void renameExclusive(std::string_view from, std::string_view to) override;
    void remove(std::string_view name) override;
    void syncDirectory() override;
    void lockDirectory() override;
    void unlockDirectory() noexcept override;
    // There are no drive letters here: the drive is the mount point of the directory,
    // found by walking up from its real path while the device number stays the same.
    // Never fails: a directory that no longer resolves is named as it was given.
    std::string currentDrive() override;
    std::unique_ptr<FileWatch> watch(std::string_view name) override;

private:
    int directoryFd();
    std::string directory_;
    std::chrono::milliseconds holdWait_;
    FileDescriptor directoryFd_;
};

}  // namespace bm
