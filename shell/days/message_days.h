#pragma once
// The message file seen as days: every day's message read in one pass, and the new texts of
// many days written by saveMessage's rules in one batch.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "shell/calendar_date.h"
#include "store/message_store.h"

namespace bm {

struct MessageDays {
    std::map<CalendarDate, std::string> texts;                  // what findMessage finds for each day
    std::map<CalendarDate, std::vector<std::int16_t>> records;  // each day's live records, first one first
};

// The new text of each day; none deletes the day's message.
using DayTexts = std::map<CalendarDate, std::optional<std::string>>;

// Records whose key names no day of 1899-2099 are no day's and stay as they are.
MessageDays readMessageDays(MessageStore& store);

// Raises "Overflow" when the days new to the file would take it past 32,767 records.
void checkRoomFor(const MessageStore& store, const MessageDays& days, const DayTexts& changes);

// Each day's text rewrites its first record in place, or is appended when it has none; a
// deletion marks every record of the day, so no older copy comes back in its place. One
// write for all the appended records and one sync for everything; a failure leaves the file
// and both counters as they were. Nothing is written when there is no room for the new days.
void writeMessageDays(MessageStore& store, const MessageDays& days, const DayTexts& changes);

}  // namespace bm
