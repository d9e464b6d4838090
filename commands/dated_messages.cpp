/*
 * Visits the messages of a file by day while holding only a bounded number of texts. The
 * constructor passes once over the records and notes each day's first live record in a table whose
 * order is date order. visit then walks that table in groups of days, and recordAt fetches records
 * a block at a time. When a group's records do not lie in date order, readTexts collects their
 * texts in file order first. The table is not refreshed, so records added later are not seen.
 */
#include "commands/dated_messages.h"

#include <algorithm>

#include "store/message_file.h"
#include "store/record_reader.h"

namespace bm {

namespace {

constexpr std::size_t kSlotsPerYear = 12 * 31;
// 201 years of 372 slots, 74,772 in all.
constexpr std::size_t kSlots = (kLastCalendarYear - kFirstCalendarYear + 1) * kSlotsPerYear;

// A day's place in a table of every day 1899-2099 could name, 31 to a month: the table's
// order is date order.
std::size_t slotOf(const CalendarDate& date) {
    // 1900-02-03 gives 1 * 372 + 1 * 31 + 2 = 405, and dateOfSlot turns 405 back into that day.
    // The date must lie in 1899-2099, as the table is indexed without a further check.
    return static_cast<std::size_t>(date.year - kFirstCalendarYear) * kSlotsPerYear +
           static_cast<std::size_t>((date.month - 1) * 31 + date.day - 1);
}

std::string_view recordText(const MessageRecord& record) {
    return trimBlanks(std::string_view(record.bytes.data() + kKeyLength, kTextLength));
}

CalendarDate dateOfSlot(std::size_t slot) {
    const auto inYear = static_cast<int>(slot % kSlotsPerYear);
    return {kFirstCalendarYear + static_cast<int>(slot / kSlotsPerYear), inYear / 31 + 1, inYear % 31 + 1};
}

}  // namespace

// At least one day is read at a time: with 0 the inner loop of visit would take no slot and the
// outer one would never end.
DatedMessages::DatedMessages(MessageStore& store, std::size_t daysPerRead)
    : file_(messageFile(store)),
      recordCount_(store.recordCount),
      daysPerRead_(std::max<std::size_t>(daysPerRead, 1)),
      firstRecords_(kSlots, 0) {
    RecordReader reader(file_, recordCount_);
    while (const MessageRecord* record = reader.next()) {
        if (!record->live()) continue;
        if (const auto date = parseDateKey(trimBlanks(record->rawDateKey()))) {
            std::int32_t& first = firstRecords_[slotOf(*date)];
            // 0 marks a day without a record. A later record of the same day leaves the first one
            // in place.
            if (first == 0) first = static_cast<std::int32_t>(reader.number());
        } else {
            ++undatedRecords_;
        }
    }
}

std::size_t DatedMessages::visitAll(const std::function<void(const DatedMessage&)>& visitor) {
    return visit({kFirstCalendarYear, 1, 1}, {kLastCalendarYear, 12, 31}, visitor);
}

std::size_t DatedMessages::visit(const CalendarDate& from, const CalendarDate& to,
                                 const std::function<void(const DatedMessage&)>& visitor) {
    std::vector<Wanted> wanted;
    std::vector<std::size_t> slots;
    std::size_t visited = 0;
    // A reversed range gives an end of 0, so the loop does not run and no day is visited.
    const std::size_t end = from <= to ? slotOf(to) + 1 : 0;
    for (std::size_t slot = slotOf(from); slot < end;) {
        wanted.clear();
        slots.clear();
        for (; slot < end && wanted.size() < daysPerRead_; ++slot) {
            if (firstRecords_[slot] == 0) continue;
            wanted.push_back({firstRecords_[slot], static_cast<std::uint32_t>(wanted.size())});
            slots.push_back(slot);
        }
        visited += slots.size();
        if (std::ranges::is_sorted(wanted, {}, &Wanted::record)) {
            // Stored in date order: each text is visited where its block holds it.
            for (std::size_t place = 0; place < slots.size(); ++place) {
                // The text points into block_, which the next recordAt may replace; hence it is
                // valid only during the visit.
                visitor({dateOfSlot(slots[place]), recordText(recordAt(wanted[place].record))});
            }
            continue;
        }
        // This reorders wanted but not slots, so the texts are found again by place.
        readTexts(wanted);
        for (std::size_t place = 0; place < slots.size(); ++place) {
            const std::string_view text(texts_.data() + place * kTextLength, kTextLength);
            visitor({dateOfSlot(slots[place]), trimBlanks(text)});
        }
    }
    return visited;
}

const MessageRecord& DatedMessages::recordAt(std::int32_t number) {
    // Also true on the first call, when block_ is still empty.
    if (number < blockFirst_ || static_cast<std::size_t>(number - blockFirst_) >= block_.size()) {
        // The records from this one to the last: number 98 of 100 leaves 3, so the read stays
        // within the file.
        const auto left = static_cast<std::size_t>(recordCount_ - number + 1);
        file_.readRecords(number, std::min(left, kRecordsPerBlock), block_);
        blockFirst_ = number;
    }
    return block_[static_cast<std::size_t>(number - blockFirst_)];
}

void DatedMessages::readTexts(std::vector<Wanted>& wanted) {
    texts_.resize(wanted.size() * kTextLength);
    // In file order, a block at a time.
    std::ranges::sort(wanted, {}, &Wanted::record);
    for (const Wanted& day : wanted) {
        const MessageRecord& record = recordAt(day.record);
        // Each text goes to its day's place, whatever the order of reading: if the days at places
        // 0 and 1 have records 9 and 4, record 4 is read first and copied to place 1.
        std::copy_n(record.bytes.data() + kKeyLength, kTextLength, texts_.data() + day.place * kTextLength);
    }
}

}  // namespace bm
