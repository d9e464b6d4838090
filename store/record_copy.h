#pragma once
// Records 1 .. count of one file written from record 1 on into another, or into the same
// file (the copy never overtakes the reading), in blocks of about 64 KiB.

#include <cstdint>

#include "store/file_system.h"

namespace bm {

enum class Records { All, LiveOnly };

// The number of records written; nothing is synced.
std::int64_t copyRecords(RecordFile& from, std::int64_t count, RecordFile& to, Records which);

}  // namespace bm
