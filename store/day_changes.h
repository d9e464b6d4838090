#pragma once
// The one rule by which days are written, over their date keys: a day's new text rewrites
// its first live record in place, or is appended when the day has none; a day without a
// new text gets the deleted mark on each record given. Every change of one call goes down
// in one batch (one write for the appended records, one sync for everything); a failure
// leaves the file and both counters as they were. The counters follow the file: both rise
// by one for each appended record, and messageCount falls by one for each record marked.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "store/message_store.h"

namespace bm {

struct DayChange {
    std::string key;                          // the day's date key
    std::span<const std::int16_t> records;    // the day's live records it touches, first one first
    std::optional<std::string_view> text;     // none: the records get the deleted mark
};

// Two texts of one day, each changed since the two sides last agreed: the kept one, then
// the other on a new line, when both fit in one record; nothing when they do not (the
// other then has to be kept somewhere else, whole).
std::optional<std::string> joinedTexts(std::string_view kept, std::string_view other);

// Raises "Overflow" when the appended records would take the file past 32,767 records.
void checkRoomForChanges(const MessageStore& store, std::span<const DayChange> changes);

// Nothing is written when there is no room for the appended records.
void writeDayChanges(MessageStore& store, std::span<const DayChange> changes);

}  // namespace bm
