#pragma once
// The message file's side of a sync: every day's message read in one pass, and the new
// texts of many days written by saveMessage's rules in one go.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "shell/sync/day_text.h"
#include "store/message_store.h"

namespace bm::sync {

struct MessageDays {
    std::map<Day, std::string> texts;                    // what findMessage finds for each day
    std::map<Day, std::vector<std::int16_t>> records;    // each day's live records, first one first
};

// Records whose key names no day of 1899-2099 are no day's and stay as they are.
MessageDays readMessageDays(MessageStore& store);

// Raises "Overflow" when the days new to the file would take it past 32,767 records.
void checkRoomFor(const MessageStore& store, const MessageDays& days, const std::map<Day, DayText>& changes);

// Each day's text rewrites its first record in place, or is appended when it has none; a
// deletion marks every record of the day, so no older copy comes back in its place. The
// file is synced once, after the last record.
void writeMessageDays(MessageStore& store, const MessageDays& days, const std::map<Day, DayText>& changes);

}  // namespace bm::sync
