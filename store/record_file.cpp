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

// Bytes of the file as they were before a write, to be put back if it fails.
struct Covered {
    std::uint64_t offset;
    std::vector<char> bytes;
};

// The bytes of the file from `offset` on, at most `size` of them, up to `end`.
Covered bytesBetween(RecordFile& file, std::uint64_t offset, std::size_t size, std::uint64_t end) {
    Covered covered{offset, std::vector<char>(offset < end ? static_cast<std::size_t>(std::min<std::uint64_t>(end - offset, size)) : 0)};
    std::size_t filled = 0;
    while (filled < covered.bytes.size()) {
        const std::size_t got = file.readAt(offset + filled, std::span<char>(covered.bytes).subspan(filled));
        if (got == 0) break;
        filled += got;
    }
    covered.bytes.resize(filled);
    return covered;
}

// After a failed write: the bytes it covered and the length put back, on the disk. When
// that fails too, nothing more can be done here, and the original error is the one told.
void putBack(RecordFile& file, const std::vector<Covered>& covered, std::uint64_t length) {
    try {
        file.truncate(length);
        for (const Covered& part : covered) {
            if (!part.bytes.empty()) file.writeAt(part.offset, part.bytes);
        }
        file.sync();
    } catch (const RunError&) {
    }
}

// Records that grow the file go down first with the deleted mark and only then whole. The
// two writes differ only in each record's first byte, so whatever part of the second a
// failure leaves behind, even when putting the file back fails too, each record reads
// whole or as a deleted record (which the month view never shows and the compression
// drops), never as a message cut short.
void appendRecords(RecordFile& file, std::int64_t first, std::span<const MessageRecord> records) {
    if (records.empty()) return;
    std::vector<MessageRecord> marked(records.begin(), records.end());
    for (MessageRecord& record : marked) record.bytes[0] = static_cast<char>(kDeletedMark);
    file.writeRecords(first, marked);
    file.writeAt(offsetOf(first), std::span<const char>(records.front().bytes.data(), records.size() * kRecordLength));
}

// The batch over a file of `before` bytes.
void writeBatchOver(RecordFile& file, const RecordBatch& batch, std::uint64_t before) {
    std::vector<Covered> covered;
    covered.reserve(batch.inPlace.size() + 1);
    for (const auto& [number, record] : batch.inPlace) {
        covered.push_back(bytesBetween(file, offsetOf(number), kRecordLength, before));
    }
    if (!batch.appended.empty()) {
        covered.push_back(bytesBetween(file, offsetOf(batch.firstAppended), batch.appended.size() * kRecordLength, before));
    }
    try {
        appendRecords(file, batch.firstAppended, batch.appended);
        for (const auto& [number, record] : batch.inPlace) file.writeRecords(number, {&record, 1});
        file.sync();
    } catch (const RunError&) {
        putBack(file, covered, before);
        throw;
    }
}

}  // namespace

void RecordFile::writeRecord(std::int64_t number, const MessageRecord& record) {
    const std::uint64_t before = length();
    RecordBatch batch;
    if (offsetOf(number) + kRecordLength > before) {
        batch.firstAppended = number;
        batch.appended.push_back(record);
    } else {
        batch.inPlace.emplace_back(number, record);
    }
    writeBatchOver(*this, batch, before);
}

void RecordFile::writeBatch(const RecordBatch& batch) { writeBatchOver(*this, batch, length()); }

}  // namespace bm
