/*
 * Reads back what a restart would find in the message file, going through the store's own opening
 * code, and cuts raw bytes into records of the same length for comparison.
 */
#include "survival.h"

namespace bm::test {

std::vector<std::string> recordsAtNextStart(const std::string& directory) {
    PosixFileSystem fs{directory};
    MessageStore store;
    openMessageFile(store, fs);
    return recordsIn(store);
}

std::vector<std::string> recordsIn(MessageStore& store) {
    std::vector<MessageRecord> records;
    store.file->readRecords(1, static_cast<std::size_t>(store.recordCount), records);
    std::vector<std::string> out;
    for (const auto& record : records) out.emplace_back(record.bytes.data(), kRecordLength);
    return out;
}

std::vector<std::string> recordsOf(std::string_view bytes) {
    std::vector<std::string> out;
    for (std::size_t at = 0; at < bytes.size(); at += kRecordLength) {
        std::string record(bytes.substr(at, kRecordLength));
        // 421 bytes give two records, the second being one byte and 419 blanks; empty bytes give
        // none.
        record.resize(kRecordLength, ' ');
        out.push_back(std::move(record));
    }
    return out;
}

}  // namespace bm::test
