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

namespace {

// The bytes of the file from `offset` up to `end`, as they are now.
std::vector<char> bytesBetween(RecordFile& file, std::uint64_t offset, std::uint64_t end) {
    std::vector<char> bytes(offset < end ? static_cast<std::size_t>(std::min<std::uint64_t>(end - offset, kRecordLength)) : 0);
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const std::size_t got = file.readAt(offset + filled, std::span<char>(bytes).subspan(filled));
        if (got == 0) break;
        filled += got;
    }
    bytes.resize(filled);
    return bytes;
}

// After a failed write: the bytes it covered and the length put back, on the disk. When
// that fails too, nothing more can be done here, and the original error is the one told.
void putBack(RecordFile& file, std::uint64_t offset, std::span<const char> covered, std::uint64_t length) {
    try {
        file.truncate(length);
        if (!covered.empty()) file.writeAt(offset, covered);
        file.sync();
    } catch (const RunError&) {
    }
}

}  // namespace

void RecordFile::writeRecord(std::int64_t number, const MessageRecord& record) {
    const std::uint64_t offset = offsetOf(number);
    const std::uint64_t before = length();
    const std::vector<char> covered = bytesBetween(*this, offset, before);
    try {
        if (offset + kRecordLength > before) {
            // A record that grows the file goes down first with the deleted mark and only
            // then gets its first byte: whatever part of it a failure leaves behind, even
            // when putting the file back fails too, reads as a deleted record (which the
            // month view never shows and the compression drops), never as a message cut short.
            MessageRecord marked = record;
            marked.bytes[0] = static_cast<char>(kDeletedMark);
            writeRecords(number, {&marked, 1});
            writeAt(offset, std::span<const char>(record.bytes.data(), 1));
        } else {
            writeRecords(number, {&record, 1});
        }
        sync();
    } catch (const RunError&) {
        putBack(*this, offset, covered, before);
        throw;
    }
}

}  // namespace bm
