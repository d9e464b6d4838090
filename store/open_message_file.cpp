// Start-up: the message file is put back in order after an interrupted compression, then
// opened, locked for the run and counted.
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

// A CAL.OLD whose messages are all in CAL.MSG is the leftover of a finished compression.
// Any other one may hold messages and stays. Locking it first keeps this away from a
// compression that another run is in the middle of.
void removeFinishedLeftover(FileSystem& fs, RecordFile& current) {
    auto old = fs.open(kOldMessageFileName);
    old->lock();
    if (holdsLiveRecordsOf(current, *old)) fs.remove(kOldMessageFileName);
    old->close();
}

// A compression that stopped between its two renames left the complete file as CAL.OLD;
// it goes back under its name. Holding CAL.OLD's lock keeps this away from a compression
// that another run is in the middle of. Had that run finished before the lock was taken,
// its new CAL.MSG is in place and stays (the open may then have made an empty CAL.OLD,
// which a start removes as a finished leftover).
void putOldFileBack(FileSystem& fs) {
    auto old = fs.open(kOldMessageFileName);
    old->lock();
    if (!fs.exists(kMessageFileName)) {
        fs.rename(kOldMessageFileName, kMessageFileName);
        fs.syncDirectory();
    }
    old->close();
}

// CAL.MSG, locked. It is opened under that name even after putting CAL.OLD back, since
// every write checks that the open file is still the one its name leads to.
std::unique_ptr<RecordFile> openLocked(FileSystem& fs) {
    if (fs.exists(kOldMessageFileName) && !fs.exists(kMessageFileName)) putOldFileBack(fs);
    auto file = fs.open(kMessageFileName);
    file->lock();
    return file;
}

}  // namespace

void openMessageFile(MessageStore& store, FileSystem& fs) {
    auto file = openLocked(fs);
    const std::int64_t count = recordsInLength(file->length());
    if (count > kMaxRecords) throw RunError(err::Overflow);
    if (fs.exists(kOldMessageFileName)) removeFinishedLeftover(fs, *file);
    // An unfinished compressed copy is never the only copy of anything: CAL.MSG is whole.
    if (fs.exists(kNewMessageFileName)) fs.remove(kNewMessageFileName);
    store.file = std::move(file);
    store.recordCount = static_cast<std::int16_t>(count);
    store.messageCount = store.recordCount;
}

}  // namespace bm
