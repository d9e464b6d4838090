// Start-up: the message file is put back in order after an interrupted compression, then
// opened, locked for the run and counted. All of it happens under the directory lock, so
// no other run creates, renames or removes these names in between.
#include "platform/errors/run_error.h"
#include "store/message_store.h"
#include "store/record_reader.h"

namespace bm {

namespace {

// True when every live record of `old` is in `current`, byte for byte and in the same
// order: what a compression leaves once both of its renames are done.
bool holdsLiveRecordsOf(RecordFile& current, RecordFile& old) {
    RecordReader oldRecords(old, recordsInLength(old.length()));
    RecordReader currentRecords(current, recordsInLength(current.length()));
    while (const MessageRecord* record = oldRecords.next()) {
        if (!record->live()) continue;
        const MessageRecord* copy = currentRecords.next();
        while (copy != nullptr && copy->bytes != record->bytes) copy = currentRecords.next();
        if (copy == nullptr) return false;
    }
    return true;
}

// True when the name still leads to the file that is open.
bool stillNamed(FileSystem& fs, std::string_view name, RecordFile& file) {
    const std::optional<FileStatus> named = fs.statusOf(name);
    return named && named->identity == file.status().identity;
}

// The backup, locked: a compression of another run that still works on it holds its lock.
// Nothing when it is gone meanwhile (another program finished with it).
std::unique_ptr<RecordFile> openBackup(FileSystem& fs, const MessageFileNames& names) {
    std::unique_ptr<RecordFile> old;
    try {
        old = fs.open(names.old, OpenMode::ReadWrite);
    } catch (const RunError& error) {
        if (error.number() == err::FileNotFound) return nullptr;
        throw;
    }
    old->lock();
    return old;
}

// A backup whose messages are all in the message file is the leftover of a finished
// compression. Any other one may hold messages and stays.
void removeFinishedLeftover(FileSystem& fs, const MessageFileNames& names, RecordFile& current) {
    const auto old = openBackup(fs, names);
    if (!old) return;
    if (holdsLiveRecordsOf(current, *old) && stillNamed(fs, names.old, *old)) fs.remove(names.old);
    old->close();
}

// A compression that stopped between its two renames left the complete file as the
// backup; it goes back under its name.
void putOldFileBack(FileSystem& fs, const MessageFileNames& names) {
    const auto old = openBackup(fs, names);
    if (!old) return;
    if (stillNamed(fs, names.old, *old)) {
        fs.rename(names.old, names.message);
        fs.syncDirectory();
    }
    old->close();
}

// Only a regular file is a backup of this program's; a link or anything else under that
// name is never opened, renamed or removed.
bool backupStands(FileSystem& fs, const MessageFileNames& names) {
    const std::optional<FileStatus> old = fs.statusOf(names.old);
    return old && old->regular;
}

// What an append leaves when it failed and even putting the file back failed: a record
// with the deleted mark before its date key (a deleted record has blanks there). It is
// the last record, since nothing is written after a failed append.
bool leftOverByAFailedAppend(const MessageRecord& record) {
    return !record.live() && trimBlanks(record.rawDateKey().substr(1)) != "";
}

// The records the run counts: a failed append's leftover at the end is not among them,
// and the next append writes over it.
std::int64_t countedRecords(RecordFile& file) {
    const std::int64_t count = recordsInLength(file.length());
    if (count > kMaxRecords) throw RunError(err::Overflow);
    return count > 0 && leftOverByAFailedAppend(file.readRecord(count)) ? count - 1 : count;
}

void setCounters(MessageStore& store, std::unique_ptr<RecordFile> file) {
    const std::int64_t count = countedRecords(*file);
    store.file = std::move(file);
    store.recordCount = static_cast<std::int16_t>(count);
    store.messageCount = store.recordCount;
}

}  // namespace

void openMessageFile(MessageStore& store, FileSystem& fs) {
    const MessageFileNames& names = store.names;
    const DirectoryLock lock(fs);
    if (!fs.exists(names.message) && backupStands(fs, names)) putOldFileBack(fs, names);
    auto file = fs.open(names.message, OpenMode::CreateIfMissing);
    file->lock();
    countedRecords(*file);
    if (backupStands(fs, names)) removeFinishedLeftover(fs, names, *file);
    setCounters(store, std::move(file));
}

void openMessageFileForReading(MessageStore& store, FileSystem& fs) {
    setCounters(store, fs.open(store.names.message, OpenMode::ReadOnly));
}

}  // namespace bm
