/*
 * Sorts day changes into one batch, rewrites in place apart from appended records, and writes it
 * in a single call. Room is checked before the batch is built and the counters move after the
 * write returns, so an error on the way leaves them alone.
 */
#include "store/day_changes.h"

#include <algorithm>

#include "platform/errors/run_error.h"
#include "store/message_file.h"

namespace bm {

std::optional<std::string> joinedTexts(std::string_view kept, std::string_view other) {
    std::string joined = std::string(kept) + "\r\n" + std::string(other);
    // The line break counts too: texts of 10 and 20 bytes need 32.
    if (joined.size() > kTextLength) return std::nullopt;
    return joined;
}

void checkRoomForChanges(const MessageStore& store, std::span<const DayChange> changes) {
    // Only a text for a day without records lengthens the file; rewrites and deleted marks reuse
    // existing places.
    const auto added = std::ranges::count_if(changes, [](const DayChange& change) {
        return change.text && change.records.empty();
    });
    if (store.recordCount + added > kMaxRecords) throw RunError(err::Overflow);
}

void writeDayChanges(MessageStore& store, std::span<const DayChange> changes) {
    checkRoomForChanges(store, changes);
    RecordBatch batch;
    batch.firstAppended = store.recordCount + 1;
    std::int64_t marked = 0;
    for (const DayChange& change : changes) {
        if (!change.text) {
            for (const std::int16_t number : change.records) batch.inPlace.emplace_back(number, MessageRecord::deleted());
            marked += static_cast<std::int64_t>(change.records.size());
        } else if (change.records.empty()) {
            batch.appended.push_back(MessageRecord::make(change.key, *change.text));
        } else {
            batch.inPlace.emplace_back(change.records.front(), MessageRecord::make(change.key, *change.text));
        }
    }
    // Removals that list no records end here, without a write or a sync.
    if (batch.inPlace.empty() && batch.appended.empty()) return;
    messageFile(store).writeBatch(batch);
    // The counters follow the file only once the records are on the disk.
    const auto added = static_cast<std::int64_t>(batch.appended.size());
    store.recordCount = static_cast<std::int16_t>(store.recordCount + added);
    // With 10 messages, two appended and three marked leave 9, while recordCount still rises by
    // two because marked records keep their places.
    store.messageCount = static_cast<std::int16_t>(store.messageCount + added - marked);
}

}  // namespace bm
