// The keys the all-dates listing shows.
#include <algorithm>

#include "store/message_file.h"
#include "store/message_store.h"
#include "store/record_reader.h"

namespace bm {

// `limit` counts records read, not keys returned: 10 records with 3 marked deleted give 7 keys.
// The keys keep their trailing blanks.
std::vector<std::string> liveDateKeys(MessageStore& store, int limit) {
    std::vector<std::string> keys;
    RecordReader reader(messageFile(store), std::min<std::int64_t>(limit, store.recordCount));
    while (const MessageRecord* record = reader.next()) {
        if (record->live()) keys.emplace_back(record->rawDateKey());
    }
    return keys;
}

}  // namespace bm
