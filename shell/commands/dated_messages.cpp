#include "shell/commands/dated_messages.h"

#include <cstdint>

#include "store/message_file.h"
#include "store/record_reader.h"

namespace bm {

namespace {

constexpr std::size_t kSlotsPerYear = 12 * 31;

// A day's place in a table of every day 1899-2099 could name, 31 to a month: the table's
// order is date order.
std::size_t slotOf(const CalendarDate& date) {
    return static_cast<std::size_t>(date.year - kFirstCalendarYear) * kSlotsPerYear +
           static_cast<std::size_t>((date.month - 1) * 31 + date.day - 1);
}

}  // namespace

DatedMessages datedMessages(MessageStore& store) {
    DatedMessages result;
    // The days in file order, each with its first record; placed by slot afterwards, which
    // puts them in date order without a sort.
    std::vector<DatedMessage> firsts;
    std::vector<std::int32_t> slots((kLastCalendarYear - kFirstCalendarYear + 1) * kSlotsPerYear, -1);
    RecordReader reader(messageFile(store), store.recordCount);
    while (const MessageRecord* record = reader.next()) {
        if (!record->live()) continue;
        if (const auto date = parseDateKey(trimBlanks(record->rawDateKey()))) {
            std::int32_t& slot = slots[slotOf(*date)];
            if (slot >= 0) continue;
            slot = static_cast<std::int32_t>(firsts.size());
            firsts.push_back({*date, record->text()});
        } else {
            ++result.undatedRecords;
        }
    }
    result.days.reserve(firsts.size());
    for (const std::int32_t slot : slots) {
        if (slot >= 0) result.days.push_back(std::move(firsts[static_cast<std::size_t>(slot)]));
    }
    return result;
}

}  // namespace bm
