#pragma once
// What this program can have left under the backup's name: whole message records, each a
// deleted one or a live one whose key is a date key. Any other file there is someone
// else's and is never renamed, written or removed.

#include "store/file_system.h"

namespace bm {

// True when `file` is not empty and its length is a whole number of records, as every
// backup this program writes is.
bool holdsWholeRecords(RecordFile& file);
// True when it holds whole records and every one of them is such a record.
bool holdsOnlyMessageRecords(RecordFile& file);

}  // namespace bm
