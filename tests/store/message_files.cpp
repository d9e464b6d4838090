/*
 * Builds message files as plain strings of 420-byte records, a 20-byte key and a 400-byte text,
 * and reads the live ones back without calling the store. The builders all go through one
 * blank-filling helper and the readers through one walk over the records, so expected and actual
 * bytes rest on the same layout.
 */
#include "message_files.h"

#include <stdexcept>

namespace bm::test {

namespace {

constexpr std::size_t kRecord = 420;

std::string field(std::string_view value, std::size_t length) {
    std::string out(value.substr(0, length));
    out.resize(length, ' ');
    return out;
}

std::string trimmed(std::string_view value) {
    const std::size_t end = value.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(value.substr(0, end + 1));
}

template <class Visit>
void forEachLiveRecord(std::string_view bytes, Visit visit) {
    // A torn tail would otherwise be visited as a short record; an empty file passes and visits
    // nothing.
    if (bytes.size() % kRecord != 0) throw std::invalid_argument("not whole records");
    for (std::size_t at = 0; at < bytes.size(); at += kRecord) {
        const std::string_view record = bytes.substr(at, kRecord);
        // Where char is signed the byte 0xFE reads as -2 and would never equal 254, hence the
        // cast.
        if (static_cast<unsigned char>(record[0]) != 254) visit(record);
    }
}

}  // namespace

std::string recordBytes(std::string_view key, std::string_view text) { return field(key, 20) + field(text, 400); }

std::string deletedRecordBytes() { return recordBytes("\xFE", "\xFE"); }

std::string sampleFile(int count, int deletedEvery) {
    static const char* const months[] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
    std::string bytes;
    for (int r = 1; r <= count; ++r) {
        if (deletedEvery > 0 && r % deletedEvery == 0) {
            bytes += deletedRecordBytes();
            continue;
        }
        const int i = r - 1;
        // Month turns fastest, then day, then year, and 12 * 28 = 336 records fill a year, so no
        // key repeats and no day passes 28. Record 14 has i = 13 and gets "February 2, 1899".
        const std::string key = std::string(months[i % 12]) + " " + std::to_string(i / 12 % 28 + 1) + ", " +
                                std::to_string(1899 + i / 336);
        // When r is a multiple of 50 no x follows, so the text ends in a blank that liveMessagesIn
        // trims off.
        const std::string text = "Message " + std::to_string(r) + "\r\n\xB3\xC4 " + std::string(r % 50, 'x');
        bytes += recordBytes(key, text);
    }
    return bytes;
}

std::string liveRecordsOf(std::string_view fileBytes) {
    std::string live;
    forEachLiveRecord(fileBytes, [&](std::string_view record) { live += record; });
    return live;
}

std::vector<Message> liveMessagesIn(std::string_view fileBytes) {
    std::vector<Message> messages;
    forEachLiveRecord(fileBytes, [&](std::string_view record) {
        messages.emplace_back(trimmed(record.substr(0, 20)), trimmed(record.substr(20)));
    });
    return messages;
}

}  // namespace bm::test
