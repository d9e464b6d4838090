// Exit: CAL.MSG rewritten without its deleted records, in an order that leaves a complete
// CAL.MSG at every instant. The live records go to CAL.NEW, which is synced before any
// rename; only then is CAL.MSG renamed to CAL.OLD and CAL.NEW to CAL.MSG.
#include <vector>

#include "platform/errors/run_error.h"
#include "store/message_store.h"
#include "store/record_reader.h"

namespace bm {

namespace {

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

// After a failure: a complete CAL.MSG back under its name and no CAL.NEW. The first step
// that fails ends the repair, so every file it did not reach stays as it is.
void restoreFiles(FileSystem& fs) {
    try {
        if (!fs.exists(kMessageFileName)) {
            fs.rename(kOldMessageFileName, kMessageFileName);
            fs.syncDirectory();
        }
        if (fs.exists(kNewMessageFileName)) fs.remove(kNewMessageFileName);
    } catch (const RunError&) {
        // The next start finishes the repair from whatever is left.
    }
}

}  // namespace

void compactMessageFile(MessageStore& store, FileSystem& fs) {
    const std::unique_ptr<RecordFile> old = std::move(store.file);
    std::unique_ptr<RecordFile> fresh;
    try {
        if (!old) throw RunError(err::BadFileNameOrNumber);
        // A CAL.OLD from an earlier run may hold messages: it is not overwritten.
        if (fs.exists(kOldMessageFileName)) throw RunError(err::FileAlreadyExists);
        const std::int64_t count = recordsInLength(old->length());
        fresh = fs.create(kNewMessageFileName, fs.permissions(kMessageFileName));
        fresh->lock();
        copyLiveRecords(*old, count, *fresh);
        fresh->sync();
        fs.rename(kMessageFileName, kOldMessageFileName);
        fs.rename(kNewMessageFileName, kMessageFileName);
        fs.syncDirectory();
        fs.remove(kOldMessageFileName);
        fresh->close();
        old->close();
    } catch (const RunError&) {
        fresh.reset();
        restoreFiles(fs);
        throw;
    }
}

}  // namespace bm
