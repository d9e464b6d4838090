// Start-up: the message file is put back in order after an interrupted compression, then
// opened, locked for the run when a calendar opens it, and counted. All of it happens under the directory lock, so
// no other run creates, renames or removes these names in between.
#include "platform/errors/run_error.h"
#include "store/compact_in_place.h"
#include "store/message_file.h"
#include "store/message_store.h"
#include "store/own_backup.h"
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

bool stillNamed(FileSystem& fs, std::string_view name, RecordFile& file) {
    return namesFile(fs, name, file.status().identity);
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
// compression, and one the file is an unfinished in-place rewrite of goes back over the
// file first. Any other one may hold messages and stays. True when the file under the
// name is none of this program's.
bool removeFinishedLeftover(FileSystem& fs, const MessageFileNames& names, RecordFile& current) {
    const auto old = openBackup(fs, names);
    if (!old) return false;
    // An in-place compression that stopped part way: the backup holds the file as it was.
    const bool unfinished = holdsWholeRecords(*old) && rewriteUnfinished(current, *old);
    if (!unfinished && !holdsOnlyMessageRecords(*old)) return true;
    if (!unfinished && !holdsLiveRecordsOf(current, *old)) return false;
    // Checked last, just before the name is removed: a file put under it meanwhile stays.
    if (!stillNamed(fs, names.old, *old)) return false;
    if (unfinished) putBackFrom(*old, current);
    fs.remove(names.old);
    fs.syncDirectory();
    old->close();
    return false;
}

// A compression that stopped between its two renames left the complete file as the
// backup; it goes back under its name. False when the file under the name is none of
// this program's.
bool putOldFileBack(FileSystem& fs, const MessageFileNames& names) {
    const auto old = openBackup(fs, names);
    if (!old) return true;
    if (!holdsOnlyMessageRecords(*old)) return false;
    if (stillNamed(fs, names.old, *old)) {
        fs.rename(names.old, names.message);
        fs.syncDirectory();
    }
    old->close();
    return true;
}

// Only a regular file is a backup of this program's; a link or anything else under that
// name is never opened, renamed or removed.
bool backupStands(FileSystem& fs, const MessageFileNames& names) {
    const std::optional<FileStatus> old = fs.statusOf(names.old);
    return old && old->regular;
}

bool somethingElseStands(FileSystem& fs, const MessageFileNames& names) {
    const std::optional<FileStatus> old = fs.statusOf(names.old);
    return old && !old->regular;
}

std::int64_t countedRecords(RecordFile& file) {
    const std::int64_t count = recordsInLength(file.length());
    if (count > kMaxRecords) throw RunError(err::Overflow);
    return count;
}

}  // namespace

void followLength(MessageStore& store) {
    store.recordCount = static_cast<std::int16_t>(countedRecords(messageFile(store)));
}

void followFile(MessageStore& store) {
    followLength(store);
    std::int16_t deleted = 0;
    RecordReader reader(messageFile(store), store.recordCount);
    while (const MessageRecord* record = reader.next()) deleted = static_cast<std::int16_t>(deleted + !record->live());
    store.messageCount = static_cast<std::int16_t>(store.recordCount - deleted);
}

namespace {

// Only a calendar shows the count: the commands take the records' count from the length
// alone and read no more of the file than their work needs.
void setCounters(MessageStore& store, FileSystem* fs, std::unique_ptr<RecordFile> file, Holder holder) {
    store.file = std::move(file);
    store.fs = fs;
    if (holder == Holder::Calendar) {
        followFile(store);
    } else {
        followLength(store);
        store.messageCount = store.recordCount;
    }
}

}  // namespace

std::string backupNameTakenNote(const StartUpFindings& found, const std::string& backup, const std::string& message) {
    return backup + " is no backup of Brindlemark's; it was left as it is" +
           (found.messageFileCreated ? " and " + message + " was made new" : "");
}

StartUpFindings openMessageFile(MessageStore& store, FileSystem& fs, Holder holder) {
    const MessageFileNames& names = store.names;
    const DirectoryLock lock(fs);
    StartUpFindings found;
    if (!fs.exists(names.message) && backupStands(fs, names)) found.backupNameTaken = !putOldFileBack(fs, names);
    found.messageFileCreated = !fs.exists(names.message);
    auto file = fs.open(names.message, OpenMode::CreateIfMissing);
    if (holder == Holder::Calendar) file->lock();
    countedRecords(*file);
    if (backupStands(fs, names) && removeFinishedLeftover(fs, names, *file)) found.backupNameTaken = true;
    if (somethingElseStands(fs, names)) found.backupNameTaken = true;
    setCounters(store, &fs, std::move(file), holder);
    return found;
}

void openMessageFileForReading(MessageStore& store, FileSystem& fs) {
    setCounters(store, nullptr, fs.open(store.names.message, OpenMode::ReadOnly), Holder::Writer);
}

}  // namespace bm
