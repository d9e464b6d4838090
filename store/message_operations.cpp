// The record operations of the message window and the month view: the date key, finding,
// saving and deleting the message of one day.
#include <string>

#include "platform/errors/run_error.h"
#include "store/message_file.h"
#include "store/message_store.h"
#include "store/record_reader.h"

namespace bm {

void buildDateKey(MessageStore& store, std::string_view monthTitle, std::int16_t selectedDay) {
    const std::size_t comma = monthTitle.find(',');
    const std::string_view month = monthTitle.substr(0, comma);
    const std::string_view year = comma == std::string_view::npos ? std::string_view{} : monthTitle.substr(comma + 1);
    std::string key(month);
    if (selectedDay >= 0) key += ' ';  // the sign position of a number written out
    key += std::to_string(selectedDay);
    key += ',';
    key += year;
    store.currentDateKey = std::move(key);
}

void findMessage(MessageStore& store) {
    store.messageFound = 0;
    RecordReader reader(messageFile(store), store.recordCount);
    while (const MessageRecord* record = reader.next()) {
        if (trimBlanks(record->rawDateKey()) == store.currentDateKey) {
            store.messageText = record->text();
            store.messageFound = 1;
            store.currentRecord = static_cast<std::int16_t>(reader.number());
            return;
        }
    }
}

void saveMessage(MessageStore& store, std::string_view text) {
    findMessage(store);
    std::int16_t target = store.currentRecord;
    const bool append = store.messageFound == 0;
    if (append) {
        if (store.recordCount >= kMaxRecords) throw RunError(err::Overflow);
        target = static_cast<std::int16_t>(store.recordCount + 1);
    }
    messageFile(store).writeRecord(target, MessageRecord::make(store.currentDateKey, text));
    // The counters follow the file only once the record is on the disk.
    if (append) {
        store.recordCount = target;
        store.currentRecord = target;
        ++store.messageCount;
    }
}

void markDeleted(MessageStore& store) {
    if (store.messageFound == 0) return;
    messageFile(store).writeRecord(store.currentRecord, MessageRecord::deleted());
    --store.messageCount;
}

}  // namespace bm
