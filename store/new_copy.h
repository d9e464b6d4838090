#pragma once
// A new file of this run's own beside the message file, under a name no other file has,
// created exclusively (an existing file or a link planted under the name is never used).
// Once written and synced it is put under its final name by one rename; until then, and
// if anything fails, it is removed again, and only while its name still leads to it.

#include <memory>
#include <optional>
#include <string>

#include "store/file_system.h"

namespace bm {

class NewCopy {
public:
    NewCopy(FileSystem& fs, const std::string& messageName);
    ~NewCopy();
    NewCopy(const NewCopy&) = delete;
    NewCopy& operator=(const NewCopy&) = delete;

    RecordFile& file() { return *file_; }
    // Puts the copy in place of `to` when `to` is still the file `expected`; false otherwise.
    bool replace(const std::string& to, const FileIdentity& expected);
    // Gives the copy the name `to`, which nothing may have ("File already exists").
    void placeAs(const std::string& to);
    void close() { file_->close(); }
    // The file, which the copy no longer removes; once placed, it is the caller's.
    std::unique_ptr<RecordFile> release() { return std::move(file_); }

private:
    FileSystem& fs_;
    std::string name_;
    std::unique_ptr<RecordFile> file_;
    FileIdentity identity_;
};

}  // namespace bm
