// Exit: the message file rewritten without its deleted records, in an order that leaves a
// complete message file under its name at every instant. The live records go to a new
// file of this run's own, synced before it replaces the message file by one rename, which
// the directory's sync then makes durable. The message file is never deleted, so another
// run or a reader always finds one whole file under the name.
#include "platform/errors/run_error.h"
#include "store/compact_in_place.h"
#include "store/message_store.h"
#include "store/new_copy.h"
#include "store/own_backup.h"
#include "store/record_copy.h"

namespace bm {

namespace {

// True when a file of this program's stands under the backup's name.
bool ownBackupStands(FileSystem& fs, const MessageFileNames& names) {
    const std::optional<FileStatus> backup = fs.statusOf(names.old);
    return backup && backup->regular && holdsOnlyMessageRecords(*fs.open(names.old, OpenMode::ReadOnly));
}

Compaction compact(FileSystem& fs, const MessageFileNames& names, RecordFile& old) {
    // A backup may hold messages the file lacks (start-up removed every one that did not):
    // the user decides about it. A link or any other file under the name is no backup.
    if (ownBackupStands(fs, names)) return Compaction::OldFileKept;
    const FileStatus status = old.status();
    if (!namesFile(fs, names.message, status.identity)) return Compaction::FileReplaced;
    if (status.links > 1) {
        if (fs.exists(names.old)) return Compaction::BackupNameTaken;
        return compactInPlace(fs, names, old, status);
    }
    const std::int64_t count = recordsInLength(old.length());
    NewCopy fresh(fs, names.message);
    fresh.file().lock();
    fresh.file().takeOwnerAndPermissions(status);
    copyRecords(old, count, fresh.file(), Records::LiveOnly);
    fresh.file().sync();
    if (!fresh.replace(names.message, status.identity)) return Compaction::FileReplaced;
    fresh.close();
    return Compaction::Done;
}

}  // namespace

// Under the write hold for the whole of it: the file is compressed as it is at that
// moment, and a writer that comes meanwhile waits, then writes into the compressed file.
Compaction compactMessageFile(MessageStore& store, FileSystem& fs) {
    const DirectoryLock hold(fs);
    const std::unique_ptr<RecordFile> old = std::move(store.file);
    if (!old) throw RunError(err::BadFileNameOrNumber);
    const Compaction result = compact(fs, store.names, *old);
    old->close();
    return result;
}

}  // namespace bm
