#pragma once
// The message file seen as days, and the one way every writer changes a day: put a day's
// text, remove a day, or write the new texts of many days in one batch. A day's text
// rewrites its first live record in place, or is appended when it has none; removing a day
// marks every live record of it, so no older copy comes back in its place (day_changes.h).

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/calendar_date.h"
#include "store/message_store.h"

namespace bm {

struct MessageDay {
    std::string text;                   // what findMessage finds for the day; empty when read without texts
    std::vector<std::int16_t> records;  // the day's live records, first one first
};
using MessageDays = std::map<CalendarDate, MessageDay>;

// The new text of each day; none removes the day.
using DayChanges = std::map<CalendarDate, std::optional<std::string>>;

// Every day in one pass. Records whose key names no day of 1899-2099 are no day's and
// stay as they are.
MessageDays readMessageDays(MessageStore& store);
// The same without the texts, for a writer that reads the few it needs when it needs them.
MessageDays readMessageDayRecords(MessageStore& store);

// The same for the days given alone.
MessageDays readMessageDaysOf(MessageStore& store, const std::vector<CalendarDate>& days);

// The text of every live record of a day, in the order of the file, held one at a time; a
// day's first record is the one findMessage finds.
void forEachDayText(MessageStore& store, const std::function<void(const CalendarDate&, std::string_view)>& take);

// Raises "Overflow" when the days new to the file would take it past 32,767 records.
void checkRoomFor(const MessageStore& store, const MessageDays& days, const DayChanges& changes);

// `days` as readMessageDays read them. Nothing is written when there is no room for the
// new days; a failure leaves the file and both counters as they were.
void writeMessageDays(MessageStore& store, const MessageDays& days, const DayChanges& changes);

// One day: its text put, or the day removed (false when it had no message).
void putDay(MessageStore& store, const CalendarDate& day, std::string_view text);
bool removeDay(MessageStore& store, const CalendarDate& day);

}  // namespace bm
