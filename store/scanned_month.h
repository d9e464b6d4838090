#pragma once
// The calendar's own writes as the last month scan follows them, so that the message window
// finds its day again without reading the file while nobody else wrote it.

#include <cstdint>
#include <optional>

#include "store/message_store.h"

namespace bm {

// Taken under the write hold just before the calendar's own write.
struct BeforeOwnWrite {
    bool scanProven = false;
    std::optional<std::uint64_t> changes;  // the watch's count, with a watch
};
BeforeOwnWrite beforeOwnWrite(MessageStore& store);

enum class OwnWrite {
    Rewritten,  // the day's first record, in place
    Appended,   // a new record of the day
    Marked,     // one record of the day got the deleted mark
};

// Under the write hold, after the calendar wrote `record` of currentDateKey's day: when the
// scan was proven before the write, its records of the day follow the write and the proof
// moves past the write's own change; otherwise the scan stays unproven. The watch tells the
// month view nothing of the write's own change, which the month view shows itself.
void followOwnWrite(MessageStore& store, const BeforeOwnWrite& before, OwnWrite write, std::int16_t record);

}  // namespace bm
