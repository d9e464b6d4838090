#include "store/file_system.h"

#include <algorithm>

#include "platform/errors/run_error.h"

namespace bm {

namespace {

std::uint64_t offsetOf(std::int64_t number) {
    if (number < 1) throw RunError(err::BadRecordNumber);
    return static_cast<std::uint64_t>(number - 1) * kRecordLength;
}

}  // namespace

std::int64_t recordsInLength(std::uint64_t bytes) {
    const std::uint64_t whole = bytes / kRecordLength;
    const std::uint64_t rest = bytes % kRecordLength;
    const std::uint64_t half = kRecordLength / 2;
    const bool up = rest > half || (rest == half && whole % 2 == 1);
    return static_cast<std::int64_t>(whole + (up ? 1 : 0));
}

void RecordFile::readRecords(std::int64_t first, std::size_t count, std::vector<MessageRecord>& out) {
    out.resize(count);
    const std::span<char> buffer(out.empty() ? nullptr : out.front().bytes.data(), count * kRecordLength);
    const std::uint64_t offset = offsetOf(first);
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        const std::size_t got = readAt(offset + filled, buffer.subspan(filled));
        if (got == 0) break;
        filled += got;
    }
    std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(filled), buffer.end(), ' ');
}

MessageRecord RecordFile::readRecord(std::int64_t number) {
    std::vector<MessageRecord> one;
    readRecords(number, 1, one);
    return one.front();
}

void RecordFile::writeRecords(std::int64_t first, std::span<const MessageRecord> records) {
    const std::uint64_t offset = offsetOf(first);
    const std::span<const char> bytes(records.empty() ? nullptr : records.front().bytes.data(),
                                      records.size() * kRecordLength);
    const std::uint64_t end = length();
    if (offset <= end) {
        writeAt(offset, bytes);
        return;
    }
    // A write beyond the end would leave a hole of zero bytes; blanks keep the gap reading
    // as it read before.
    std::vector<char> padded(offset - end, ' ');
    padded.insert(padded.end(), bytes.begin(), bytes.end());
    writeAt(end, padded);
}

void RecordFile::writeRecord(std::int64_t number, const MessageRecord& record) {
    writeRecords(number, {&record, 1});
    sync();
}

}  // namespace bm
