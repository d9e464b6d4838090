#pragma once
// What a fresh start finds after a fault: the records of CAL.MSG as the store reads them.

#include <string>
#include <vector>

#include "store/message_store.h"

namespace bm::test {

// The records 1 .. recordCount of an open store, as it reads them.
std::vector<std::string> recordsIn(MessageStore& store);
std::vector<std::string> recordsAtNextStart(const std::string& directory);
// The records of a file's bytes, 420 at a time (a partly present last one blank-filled).
std::vector<std::string> recordsOf(std::string_view bytes);

}  // namespace bm::test
