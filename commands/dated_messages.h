#pragma once
// The messages of a file by day, in date order, without holding them all: one pass in
// blocks over every record finds each day's first record, then the texts are read in date
// order a bounded number of days at a time, each group's records in file order.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "calendar/calendar_date.h"
#include "store/message_store.h"

namespace bm {

struct DatedMessage {
    CalendarDate date;
    std::string_view text;  // CP437, as the record holds it, trimmed on the right; valid during the visit
};

// The days read in one go when the texts are visited: 400 bytes of text each.
inline constexpr std::size_t kDaysPerRead = 4096;

class DatedMessages {
public:
    // Reads the key of every record once.
    explicit DatedMessages(MessageStore& store, std::size_t daysPerRead = kDaysPerRead);

    // Live records whose key names no day of 1899-2099.
    int undatedRecords() const { return undatedRecords_; }
    // Every day from `from` to `to` with a live record, in date order, with the text of its
    // first record (the one findMessage finds, so a day stored twice reads as `show` shows
    // it). The number of days visited.
    std::size_t visit(const CalendarDate& from, const CalendarDate& to,
                      const std::function<void(const DatedMessage&)>& visitor);
    std::size_t visitAll(const std::function<void(const DatedMessage&)>& visitor);

private:
    struct Wanted {
        std::int32_t record;
        std::uint32_t place;  // its place among the days of one read
    };
    // The texts of `wanted` (one read's days) into texts_, by place, read in file order.
    void readTexts(std::vector<Wanted>& wanted);
    // The record of that number, from the block that holds it (read when it is not the last).
    const MessageRecord& recordAt(std::int32_t number);

    RecordFile& file_;
    std::int64_t recordCount_;
    std::size_t daysPerRead_;
    std::vector<std::int32_t> firstRecords_;  // by day slot: the day's first live record, 0 for none
    int undatedRecords_ = 0;
    std::vector<char> texts_;
    std::vector<MessageRecord> block_;  // records blockFirst_ on, as last read
    std::int64_t blockFirst_ = 0;
};

}  // namespace bm
