/*
 * Tells whether a name still leads to a given file, and copies records in blocks, closing the gaps
 * of skipped ones.
 */
#include "store/record_copy.h"

#include <vector>

#include "store/record_reader.h"

namespace bm {

// False also when nothing has the name.
bool namesFile(FileSystem& fs, std::string_view name, const FileIdentity& identity) {
    const std::optional<FileStatus> named = fs.statusOf(name);
    return named && named->identity == identity;
}

std::int64_t copyRecords(RecordFile& from, std::int64_t count, RecordFile& to, Records which) {
    RecordReader reader(from, count);
    std::vector<MessageRecord> block;
    block.reserve(kRecordsPerBlock);
    std::int64_t written = 0;
    const auto flush = [&] {
        // Record numbers start at 1: after 5 written, the next block begins at 6.
        to.writeRecords(written + 1, block);
        written += static_cast<std::int64_t>(block.size());
        block.clear();
    };
    while (const MessageRecord* record = reader.next()) {
        if (which == Records::LiveOnly && !record->live()) continue;
        block.push_back(*record);
        if (block.size() == kRecordsPerBlock) flush();
    }
    // The loop writes only full blocks; the rest goes here.
    if (!block.empty()) flush();
    return written;
}

}  // namespace bm
