#include "store/day_batches.h"

#include "platform/errors/run_error.h"
#include "store/message_file.h"

namespace bm {

DayBatches::DayBatches(MessageStore& store, const MessageDays& days)
    : store_(store),
      days_(days),
      length_(messageFile(store).length()),
      recordCount_(store.recordCount),
      messageCount_(store.messageCount) {}

void DayBatches::write(const DayChanges& changes) {
    for (const auto& [day, text] : changes) {
        const auto found = days_.find(day);
        if (found == days_.end()) continue;
        // A new text rewrites the day's first record; a removal marks every one.
        const std::vector<std::int16_t>& records = found->second.records;
        const std::size_t touched = text ? 1 : records.size();
        for (std::size_t i = 0; i < touched; ++i) {
            const std::int16_t number = records[i];
            rewritten_.emplace_back(number, messageFile(store_).readRecord(number));
        }
    }
    writeMessageDays(store_, days_, changes);
    written_ = true;
}

// A failed batch has put itself back; this puts back the ones before it. When that fails
// too (the drive gone), nothing more can be done here, and the error on its way out is
// the one told.
DayBatches::~DayBatches() {
    if (finished_ || !written_) return;
    try {
        RecordFile& file = messageFile(store_);
        // Latest first, so that a record rewritten twice ends with its bytes from before both.
        for (auto it = rewritten_.rbegin(); it != rewritten_.rend(); ++it) {
            file.writeRecords(it->first, {&it->second, 1});
        }
        file.truncate(length_);
        file.sync();
    } catch (...) {
    }
    store_.recordCount = recordCount_;
    store_.messageCount = messageCount_;
}

}  // namespace bm
