/*
 * Reads the message file into maps by day and writes a set of day changes back as one batch. The
 * record numbers gathered by readMessageDays tell writeMessageDays which records to overwrite, so
 * its `days` must come from the same store with no write in between.
 */
#include "shell/days/message_days.h"

#include <algorithm>

#include "platform/errors/run_error.h"
#include "store/message_file.h"
#include "store/record_reader.h"

namespace bm {

MessageDays readMessageDays(MessageStore& store) {
    MessageDays days;
    RecordReader reader(messageFile(store), store.recordCount);
    while (const MessageRecord* record = reader.next()) {
        if (!record->live()) continue;
        const std::optional<CalendarDate> day = parseDateKey(record->dateKey());
        if (!day) continue;
        auto& records = days.records[*day];
        // The first live record gives the day its text; later ones add just their numbers, so that
        // a deletion can reach them.
        if (records.empty()) days.texts[*day] = record->text();
        records.push_back(static_cast<std::int16_t>(reader.number()));
    }
    return days;
}

void checkRoomFor(const MessageStore& store, const MessageDays& days, const DayTexts& changes) {
    // Only a text for a day without records takes a new one; rewrites and deletions need no room.
    const auto added = std::ranges::count_if(changes, [&](const auto& change) {
        return change.second && !days.records.contains(change.first);
    });
    if (store.recordCount + added > kMaxRecords) throw RunError(err::Overflow);
}

void writeMessageDays(MessageStore& store, const MessageDays& days, const DayTexts& changes) {
    checkRoomFor(store, days, changes);
    RecordBatch batch;
    batch.firstAppended = store.recordCount + 1;
    int deletions = 0;
    for (const auto& [day, text] : changes) {
        const auto found = days.records.find(day);
        if (found == days.records.end()) {
            // Deleting a day that has no records changes nothing.
            if (text) batch.appended.push_back(MessageRecord::make(dateKeyOf(day), *text));
        } else if (text) {
            batch.inPlace.emplace_back(found->second.front(), MessageRecord::make(dateKeyOf(day), *text));
        } else {
            for (const std::int16_t number : found->second) batch.inPlace.emplace_back(number, MessageRecord::deleted());
            // Counted per day, not per record: a day with three records lowers messageCount by 1.
            ++deletions;
        }
    }
    messageFile(store).writeBatch(batch);
    // The counters follow the file only once the records are on the disk.
    const auto added = static_cast<std::int64_t>(batch.appended.size());
    // The sum fits 16 bits because checkRoomFor has already held it to kMaxRecords.
    store.recordCount = static_cast<std::int16_t>(store.recordCount + added);
    store.messageCount = static_cast<std::int16_t>(store.messageCount + added - deletions);
}

}  // namespace bm
