// Exit: the message file rewritten without its deleted records, in an order that leaves a
// complete message file under its name at every instant. The live records go to a new
// file of this run's own, synced before it replaces the message file by one rename, which
// the directory's sync then makes durable. The message file is never deleted, so another
// run or a reader always finds one whole file under the name.
#include <unistd.h>

#include <cstdio>
#include <random>
#include <vector>

#include "platform/errors/run_error.h"
#include "store/message_store.h"
#include "store/record_reader.h"

namespace bm {

namespace {

constexpr int kNameAttempts = 100;

void copyLiveRecords(RecordFile& from, std::int64_t count, RecordFile& to) {
    RecordReader reader(from, count);
    std::vector<MessageRecord> block;
    block.reserve(kRecordsPerBlock);
    std::int64_t written = 0;
    const auto flush = [&] {
        to.writeRecords(written + 1, block);
        written += static_cast<std::int64_t>(block.size());
        block.clear();
    };
    while (const MessageRecord* record = reader.next()) {
        if (!record->live()) continue;
        block.push_back(*record);
        if (block.size() == kRecordsPerBlock) flush();
    }
    if (!block.empty()) flush();
}

// A name beside the message file that no earlier run and no user file has; the file is
// created exclusively, so an existing file or a link planted under the name is never used.
std::unique_ptr<RecordFile> createNewCopy(FileSystem& fs, const std::string& messageName, std::string& name) {
    std::random_device random;
    for (int attempt = 1;; ++attempt) {
        char suffix[40];
        std::snprintf(suffix, sizeof suffix, ".%ld-%08x.new", static_cast<long>(::getpid()), random());
        name = "." + messageName + suffix;
        try {
            return fs.createExclusive(name);
        } catch (const RunError& error) {
            if (error.number() != err::FileAlreadyExists || attempt == kNameAttempts) {
                name.clear();
                throw;
            }
        }
    }
}

bool stillNamed(FileSystem& fs, std::string_view name, const FileIdentity& identity) {
    const std::optional<FileStatus> named = fs.statusOf(name);
    return named && named->identity == identity;
}

// After a failure: the new copy removed, if its name still leads to it. The message file
// was never touched.
void removeNewCopy(FileSystem& fs, const std::string& name, const std::optional<FileIdentity>& identity) {
    if (name.empty()) return;
    try {
        const DirectoryLock lock(fs);
        if (!identity || stillNamed(fs, name, *identity)) fs.remove(name);
    } catch (...) {
        // A leftover copy is never the only copy of anything; it only takes room. This runs
        // while an error is on its way out, and never replaces that error with another.
    }
}

class NewCopy {
public:
    NewCopy(FileSystem& fs, const std::string& messageName) : fs_(fs), file_(createNewCopy(fs, messageName, name_)) {
        try {
            identity_ = file_->status().identity;
        } catch (const RunError&) {
            // Created under this name a moment ago, exclusively: it is this run's own.
            file_.reset();
            removeNewCopy(fs_, name_, std::nullopt);
            throw;
        }
    }
    ~NewCopy() {
        file_.reset();
        removeNewCopy(fs_, name_, identity_);
    }
    NewCopy(const NewCopy&) = delete;
    NewCopy& operator=(const NewCopy&) = delete;

    RecordFile& file() { return *file_; }
    // Puts the copy in place of `to` when `to` is still the file `expected`; false otherwise.
    bool replace(const std::string& to, const FileIdentity& expected) {
        const DirectoryLock lock(fs_);
        if (!stillNamed(fs_, to, expected)) return false;
        fs_.rename(name_, to);
        name_.clear();
        fs_.syncDirectory();
        return true;
    }
    void close() { file_->close(); }

private:
    FileSystem& fs_;
    std::string name_;
    std::unique_ptr<RecordFile> file_;
    FileIdentity identity_;
};

Compaction compact(FileSystem& fs, const MessageFileNames& names, RecordFile& old) {
    // A backup may hold messages the file lacks (start-up removed every one that did not):
    // the user decides about it. A link or anything else under the name is no backup.
    const std::optional<FileStatus> backup = fs.statusOf(names.old);
    if (backup && backup->regular) return Compaction::OldFileKept;
    const FileStatus status = old.status();
    if (!stillNamed(fs, names.message, status.identity)) return Compaction::FileReplaced;
    const std::int64_t count = recordsInLength(old.length());
    NewCopy fresh(fs, names.message);
    fresh.file().lock();
    fresh.file().takeOwnerAndPermissions(status);
    copyLiveRecords(old, count, fresh.file());
    fresh.file().sync();
    if (!fresh.replace(names.message, status.identity)) return Compaction::FileReplaced;
    fresh.close();
    return Compaction::Done;
}

}  // namespace

Compaction compactMessageFile(MessageStore& store, FileSystem& fs) {
    const std::unique_ptr<RecordFile> old = std::move(store.file);
    if (!old) throw RunError(err::BadFileNameOrNumber);
    const Compaction result = compact(fs, store.names, *old);
    old->close();
    return result;
}

}  // namespace bm
