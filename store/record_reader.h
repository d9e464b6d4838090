#pragma once
// Reads records 1 .. count of a file front to back in blocks of about 64 KiB, so a pass
// over a full file costs a few hundred system calls instead of one per record.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "store/file_system.h"

namespace bm {

inline constexpr std::size_t kRecordsPerBlock = 65536 / kRecordLength;

class RecordReader {
public:
    RecordReader(RecordFile& file, std::int64_t count) : file_(file), count_(count) {}

    // The next record, or nullptr after the last one.
    const MessageRecord* next() {
        if (number_ >= count_) return nullptr;
        ++number_;
        if (index_ == block_.size()) {
            const auto left = static_cast<std::size_t>(count_ - number_ + 1);
            file_.readRecords(number_, std::min(left, kRecordsPerBlock), block_);
            index_ = 0;
        }
        return &block_[index_++];
    }
    // The number of the record `next` returned last.
    std::int64_t number() const { return number_; }

private:
    RecordFile& file_;
    std::int64_t count_;
    std::int64_t number_ = 0;
    std::vector<MessageRecord> block_;
    std::size_t index_ = 0;
};

}  // namespace bm
