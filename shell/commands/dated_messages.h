#pragma once
// The messages of a file by day: one pass in blocks over every record, each day once.

#include <string>
#include <vector>

#include "shell/calendar_date.h"
#include "store/message_store.h"

namespace bm {

struct DatedMessage {
    CalendarDate date;
    std::string text;  // CP437, as the record holds it, trimmed on the right
};

struct DatedMessages {
    std::vector<DatedMessage> days;  // in date order
    int undatedRecords = 0;          // live records whose key names no day of 1899-2099
};

// Every day with a live record, with the text of its first record (the one findMessage
// finds, so a day stored twice reads as `show` shows it).
DatedMessages datedMessages(MessageStore& store);

}  // namespace bm
