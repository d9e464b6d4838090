#pragma once
// Days written in many batches that stand or fall together. Each batch goes down by
// writeMessageDays, with its own sync; when anything fails before the last one is down,
// the batches written are put back (the records they rewrote in place get their old bytes
// again and the file its length), so that the file and both counters are as they were
// before the first. The machine going down between batches leaves the batches synced by
// then: whole days, each record whole, never a message cut short.

#include <cstdint>
#include <utility>
#include <vector>

#include "store/message_days.h"
#include "store/message_store.h"

namespace bm {

class DayBatches {
public:
    // `days` as readMessageDays (or readMessageDayRecords) read them before the first batch.
    DayBatches(MessageStore& store, const MessageDays& days);
    // Unless finish() was called: puts back what the batches wrote.
    ~DayBatches();
    DayBatches(const DayBatches&) = delete;
    DayBatches& operator=(const DayBatches&) = delete;

    // One more batch, of days no earlier batch wrote.
    void write(const DayChanges& changes);
    // The batches written stand.
    void finish() { finished_ = true; }

private:
    MessageStore& store_;
    const MessageDays& days_;
    std::uint64_t length_;  // the file's length before the first batch
    std::int16_t recordCount_;
    std::int16_t messageCount_;
    std::vector<std::pair<std::int16_t, MessageRecord>> rewritten_;  // records before a batch rewrote them
    bool written_ = false;   // a batch is down
    bool finished_ = false;
};

}  // namespace bm
