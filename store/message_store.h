#pragma once
// The message file CAL.MSG and the state the program keeps over it: the two counters,
// the current date key, the found flag, the current record, the message text and the
// day marks of the last month scan.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "store/file_system.h"
#include "store/message_record.h"

namespace bm {

inline constexpr const char* kMessageFileName = "CAL.MSG";
inline constexpr const char* kOldMessageFileName = "CAL.OLD";
// The compressed copy while it is being written, beside CAL.MSG.
inline constexpr const char* kNewMessageFileName = "CAL.NEW";

struct MessageStore {
    std::unique_ptr<RecordFile> file;     // CAL.MSG, open (and locked) for the whole run
    std::int16_t recordCount = 0;
    std::int16_t messageCount = 0;
    std::string currentDateKey;
    int messageFound = 0;
    std::int16_t currentRecord = 0;
    std::string messageText;
    std::array<std::int16_t, 33> dayMarks{};
};

// Start-up: settles what an interrupted compression left behind, opens (creating when
// missing) and locks CAL.MSG, and sets both counters from its length.
void openMessageFile(MessageStore& store, FileSystem& fs);

// The date key of the selected day from the month title ("January, 1995", 5 -> "January 5, 1995").
void buildDateKey(MessageStore& store, std::string_view monthTitle, std::int16_t selectedDay);
void findMessage(MessageStore& store);
void saveMessage(MessageStore& store, std::string_view text);
void markDeleted(MessageStore& store);
void scanMonth(MessageStore& store, std::string_view monthTitle);

// The whole 20-character key of every live record among the first `limit` records, in file order.
std::vector<std::string> liveDateKeys(MessageStore& store, int limit);

// Exit: writes the live records into a fresh CAL.MSG and removes the old file, keeping
// every message safe whatever fails. Closes the message file. On a failure it restores
// the files and rethrows the RunError with its number.
void compactMessageFile(MessageStore& store, FileSystem& fs);

}  // namespace bm
