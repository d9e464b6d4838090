// The record operations of the message window and the month view: the date key, finding,
// saving and deleting the message of one day.
#include <string>

#include "platform/errors/run_error.h"
#include "store/message_file.h"
#include "store/message_store.h"
#include "store/record_reader.h"

namespace bm {

void buildDateKey(MessageStore& store, const CalendarDate& day) { store.currentDateKey = dateKeyOf(day); }

std::optional<FoundMessage> findMessage(MessageStore& store) {
    RecordReader reader(messageFile(store), store.recordCount);
    while (const MessageRecord* record = reader.next()) {
        if (trimBlanks(record->rawDateKey()) == store.currentDateKey) {
            return FoundMessage{static_cast<std::int16_t>(reader.number()), record->text()};
        }
    }
    return std::nullopt;
}

void keepFoundMessage(MessageStore& store, const std::optional<FoundMessage>& found) {
    store.messageFound = found ? 1 : 0;
    if (!found) return;
    store.currentRecord = found->record;
    store.messageText = found->text;
}

void saveMessage(MessageStore& store, std::string_view text) {
    const std::optional<FoundMessage> found = findMessage(store);
    keepFoundMessage(store, found);
    if (!found && store.recordCount >= kMaxRecords) throw RunError(err::Overflow);
    const auto target = found ? found->record : static_cast<std::int16_t>(store.recordCount + 1);
    messageFile(store).writeRecord(target, MessageRecord::make(store.currentDateKey, text));
    // The counters follow the file only once the record is on the disk.
    if (!found) {
        store.recordCount = target;
        store.currentRecord = target;
        ++store.messageCount;
    }
}

void markDeleted(MessageStore& store, const FoundMessage& found) {
    messageFile(store).writeRecord(found.record, MessageRecord::deleted());
    --store.messageCount;
}

}  // namespace bm
