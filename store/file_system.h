#pragma once
// The small file layer under the message store: files read and written by record number,
// the few directory operations the store needs, and their POSIX implementation. Every
// system error becomes a RunError with the number of the runtime error table.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/message_record.h"

namespace bm {

inline constexpr std::int64_t kMaxRecords = 32767;

// The number of records a file of this length holds: length / 420 rounded to the nearest,
// an exact half to the even neighbour (630 bytes give 2, 1050 give 2, 2100 give 5).
std::int64_t recordsInLength(std::uint64_t bytes);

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
    virtual void sync() = 0;  // the file's data on the disk
    // An exclusive lock for as long as the file is open; RunError 55 when another holds it.
    virtual void lock() = 0;
    virtual void close() = 0;

    // Records first .. first + count - 1 into `out` (resized to count). Bytes past the end
    // of the file read as blanks, so a partly present last record reads blank-filled.
    void readRecords(std::int64_t first, std::size_t count, std::vector<MessageRecord>& out);
    MessageRecord readRecord(std::int64_t number);
    // Writes the records from `first` on, without syncing. Writing past the end first fills
    // any gap (the missing part of a partly present last record) with blanks.
    void writeRecords(std::int64_t first, std::span<const MessageRecord> records);
    // One record, on the disk when this returns.
    void writeRecord(std::int64_t number, const MessageRecord& record);
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Opens for reading and writing, creating an empty file when it is missing.
    virtual std::unique_ptr<RecordFile> open(std::string_view name) = 0;
    // Creates the file empty (emptying one that exists) with these permission bits.
    virtual std::unique_ptr<RecordFile> create(std::string_view name, unsigned permissions) = 0;
    virtual bool exists(std::string_view name) = 0;
    virtual void rename(std::string_view from, std::string_view to) = 0;
    virtual void remove(std::string_view name) = 0;
    virtual unsigned permissions(std::string_view name) = 0;
    // Makes renames and creations in the directory durable.
    virtual void syncDirectory() = 0;
    // What the error boxes name as the drive the messages are on.
    virtual std::string currentDrive() = 0;
};

// The files of one directory ("." is the current directory).
class PosixFileSystem final : public FileSystem {
public:
    explicit PosixFileSystem(std::string directory = ".");

    std::unique_ptr<RecordFile> open(std::string_view name) override;
    std::unique_ptr<RecordFile> create(std::string_view name, unsigned permissions) override;
    bool exists(std::string_view name) override;
    void rename(std::string_view from, std::string_view to) override;
    void remove(std::string_view name) override;
    unsigned permissions(std::string_view name) override;
    void syncDirectory() override;
    // There are no drive letters here: the drive is the mount point of the directory,
    // found by walking up from its real path while the device number stays the same.
    // Never fails: a directory that no longer resolves is named as it was given.
    std::string currentDrive() override;

private:
    std::string path(std::string_view name) const;
    std::string directory_;
};

}  // namespace bm
