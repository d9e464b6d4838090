#pragma once
#include <optional>

#include "platform/errors/run_error.h"
#include "store/message_store.h"

namespace bm {

// The open CAL.MSG of the run; using it before it is opened or after the compression
// closed it is "Bad file name or number".
inline RecordFile& messageFile(MessageStore& store) {
    if (!store.file) throw RunError(err::BadFileNameOrNumber);
    return *store.file;
}

// Record `number` as the file holds it now, when it is still a live record of
// currentDateKey's day (another program may have written since it was found).
inline std::optional<MessageRecord> liveRecordOfCurrentDay(MessageStore& store, std::int16_t number) {
    if (number > store.recordCount) return std::nullopt;
    MessageRecord record = messageFile(store).readRecord(number);
    if (!record.live() || trimBlanks(record.rawDateKey()) != store.currentDateKey) return std::nullopt;
    return record;
}

// The write hold over the store's file for a scope: the directory lock (held already when
// a hold encloses this one), then recordCount as the file is now, so that what is read
// and written under it sees every other writer's records.
class WriteHold {
public:
    explicit WriteHold(MessageStore& store) {
        if (store.fs != nullptr) lock_.emplace(*store.fs);
        followLength(store);
    }

private:
    std::optional<DirectoryLock> lock_;
};

}  // namespace bm
