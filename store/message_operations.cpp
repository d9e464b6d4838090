// The record operations of the message window and the month view: the date key, finding,
// saving and deleting the message of one day, written by the rule all writers share.
#include <string>

#include "store/day_changes.h"
#include "store/message_file.h"
#include "store/message_store.h"
#include "store/record_reader.h"
#include "store/scanned_month.h"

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
    store.messageFound = found.has_value();
    if (!found) return;
    store.currentRecord = found->record;
    store.messageText = found->text;
}

// Under the write hold, so that the day is found as the file is at the moment of writing,
// whatever other programs wrote since the window opened.
void saveMessage(MessageStore& store, std::string_view text) {
    const WriteHold hold(store);
    saveFoundMessage(store, findScannedMessage(store), text);
}

void saveFoundMessage(MessageStore& store, const std::optional<FoundMessage>& found, std::string_view text) {
    const BeforeOwnWrite before = beforeOwnWrite(store);
    keepFoundMessage(store, found);
    const std::int16_t first[] = {found ? found->record : std::int16_t{0}};
    const DayChange change{store.currentDateKey, found ? std::span(first) : std::span<const std::int16_t>(), text};
    writeDayChanges(store, {&change, 1});
    if (!found) store.currentRecord = store.recordCount;
    followOwnWrite(store, before, found ? OwnWrite::Rewritten : OwnWrite::Appended, store.currentRecord);
}

// The message window's Delete removes the one record it found and showed, as its question
// ("Remove Current Message?") says, and the count on the month view falls by one; a second
// copy of the day, which only another program writes, shows at the next opening and is
// deleted in turn. Every other writer removes a day whole (removeDay). Another program may
// have written since the record was found: under the write hold the record is marked only
// while it is still a live one of the day, else the day's first live record is, if any.
bool markDeleted(MessageStore& store, const FoundMessage& found) {
    const WriteHold hold(store);
    std::int16_t record = found.record;
    if (!liveRecordOfCurrentDay(store, record)) {
        const std::optional<FoundMessage> again = findScannedMessage(store);
        if (!again) return false;
        record = again->record;
    }
    const BeforeOwnWrite before = beforeOwnWrite(store);
    const DayChange change{store.currentDateKey, {&record, 1}, std::nullopt};
    writeDayChanges(store, {&change, 1});
    followOwnWrite(store, before, OwnWrite::Marked, record);
    return true;
}

}  // namespace bm
