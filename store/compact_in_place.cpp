#include "store/compact_in_place.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/errors/run_error.h"
#include "store/new_copy.h"
#include "store/record_copy.h"

namespace bm {

namespace {

std::vector<MessageRecord> allRecords(RecordFile& file) {
    std::vector<MessageRecord> records;
    file.readRecords(1, static_cast<std::size_t>(recordsInLength(file.length())), records);
    return records;
}

void removeBackup(FileSystem& fs, const MessageFileNames& names, RecordFile& backup) {
    const FileIdentity identity = backup.status().identity;
    const DirectoryLock lock(fs);
    if (!namesFile(fs, names.old, identity)) return;
    fs.remove(names.old);
    fs.syncDirectory();
}

// The full copy, synced, then given the backup's name (which nothing else may have), so
// that no partial backup ever stands under that name; nothing when the file's name no
// longer leads to the file.
std::unique_ptr<RecordFile> makeBackup(FileSystem& fs, const MessageFileNames& names, RecordFile& file,
                                       const FileStatus& status, std::int64_t count) {
    NewCopy copy(fs, names.message);
    copy.file().lock();
    copy.file().takeOwnerAndPermissions(status);
    copyRecords(file, count, copy.file(), Records::All);
    copy.file().sync();
    if (!namesFile(fs, names.message, status.identity)) return nullptr;
    copy.placeAs(names.old);
    return copy.release();
}

// The length of the common beginning of two byte ranges.
std::size_t commonPrefix(std::string_view a, std::string_view b) {
    return static_cast<std::size_t>(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
}

std::string_view bytesOf(const MessageRecord& record) { return {record.bytes.data(), kRecordLength}; }

}  // namespace

void putBackFrom(RecordFile& backup, RecordFile& file) {
    const std::int64_t count = recordsInLength(backup.length());
    copyRecords(backup, count, file, Records::All);
    file.truncate(static_cast<std::uint64_t>(count) * kRecordLength);
    file.sync();
}

bool rewriteUnfinished(RecordFile& file, RecordFile& backup) {
    const std::vector<MessageRecord> now = allRecords(file);
    const std::vector<MessageRecord> old = allRecords(backup);
    if (now.size() != old.size()) return false;
    std::vector<MessageRecord> live;
    std::copy_if(old.begin(), old.end(), std::back_inserter(live), [](const MessageRecord& r) { return r.live(); });
    std::size_t done = 0;
    while (done < live.size() && now[done].bytes == live[done].bytes) ++done;
    if (done < live.size()) {
        // A record written in part: the live record's beginning, then the old record's end.
        const std::size_t cut = commonPrefix(bytesOf(now[done]), bytesOf(live[done]));
        if (bytesOf(now[done]).substr(cut) != bytesOf(old[done]).substr(cut)) return false;
        ++done;
    }
    for (std::size_t r = done; r < now.size(); ++r) {
        if (now[r].bytes != old[r].bytes) return false;
    }
    return true;
}

Compaction compactInPlace(FileSystem& fs, const MessageFileNames& names, RecordFile& file, const FileStatus& status) {
    const std::int64_t count = recordsInLength(file.length());
    const std::unique_ptr<RecordFile> backup = makeBackup(fs, names, file, status, count);
    if (!backup) return Compaction::FileReplaced;
    try {
        const std::int64_t kept = copyRecords(file, count, file, Records::LiveOnly);
        file.truncate(static_cast<std::uint64_t>(kept) * kRecordLength);
        file.sync();
    } catch (const RunError&) {
        try {
            putBackFrom(*backup, file);
            removeBackup(fs, names, *backup);
        } catch (const RunError&) {
            // The backup stays whole beside the file; the next start puts it back.
        }
        throw;
    }
    removeBackup(fs, names, *backup);
    backup->close();
    return Compaction::Done;
}

}  // namespace bm
