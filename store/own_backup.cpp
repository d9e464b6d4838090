/*
 * Judges a file by its length first, then reads its records up to the first live one whose key
 * does not parse.
 */
#include "store/own_backup.h"

#include "calendar/calendar_date.h"
#include "store/record_reader.h"

namespace bm {

bool holdsWholeRecords(RecordFile& file) {
    const std::uint64_t length = file.length();
    return length > 0 && length % kRecordLength == 0;
}

bool holdsOnlyMessageRecords(RecordFile& file) {
    if (!holdsWholeRecords(file)) return false;
    // Exact division, since the length was just checked.
    RecordReader records(file, static_cast<std::int64_t>(file.length() / kRecordLength));
    while (const MessageRecord* record = records.next()) {
        if (record->live() && !parseDateKey(trimBlanks(record->rawDateKey()))) return false;
    }
    return true;
}

}  // namespace bm
