// The message store on a random CAL.MSG: the input is the whole file, any length, any bytes.
// Opening, the month scan, findMessage, the listing, a save, a delete and the compression
// are each checked against the records read straight from the input bytes.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/fuzz_bytes.h"
#include "store/message_store.h"
#include "support/temp_directory.h"

namespace {

using bm::fuzz::require;

constexpr bm::CalendarDate kFifth{1995, 1, 5};
constexpr std::string_view kSavedText = "Saved over a random file";

// Only trailing blanks go; an empty or all-blank field gives an empty view. The result points into
// the field, which has to outlive it.
std::string_view trimmed(std::string_view field) {
    const std::size_t end = field.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : field.substr(0, end + 1);
}

// A longer value is cut to the length and a shorter one filled with blanks.
std::string padded(std::string_view value, std::size_t length) {
    std::string field(value.substr(0, length));
    field.resize(length, ' ');
    return field;
}

// One record as 420 bytes.
struct RawRecord {
    // The other members count on the full 420 bytes, which padded() guarantees in both places that
    // build a record.
    std::string bytes;
    // The substr is taken on a view because a string's own substr would return a temporary and
    // leave the result dangling.
    std::string_view key() const { return std::string_view(bytes).substr(0, bm::kKeyLength); }
    std::string_view text() const { return std::string_view(bytes).substr(bm::kKeyLength); }
    // Plain char may be signed and would turn a byte above 0x7F negative, hence the cast before
    // comparing.
    bool live() const { return static_cast<unsigned char>(bytes[0]) != bm::kDeletedMark; }
};

RawRecord makeRecord(std::string_view key, std::string_view text) {
    return RawRecord{padded(key, bm::kKeyLength) + padded(text, bm::kTextLength)};
}

// The records the file holds: its length over 420 rounded half to even; a partly present
// last record reads blank-filled.
std::vector<RawRecord> recordsOf(std::string_view file) {
    const std::size_t whole = file.size() / bm::kRecordLength;
    const std::size_t rest = file.size() % bm::kRecordLength;
    // 211 bytes make one record. Exactly half a record goes to the even count: 210 bytes give 0
    // records, 630 give 2 and 1050 also give 2.
    const bool roundUp = rest * 2 > bm::kRecordLength || (rest * 2 == bm::kRecordLength && whole % 2 == 1);
    std::vector<RawRecord> records;
    for (std::size_t r = 0; r < whole + (roundUp ? 1 : 0); ++r) {
        records.push_back(RawRecord{padded(file.substr(std::min(file.size(), r * bm::kRecordLength), bm::kRecordLength),
                                           bm::kRecordLength)});
    }
    return records;
}

// The number (from 1) of the first record whose trimmed key is `key`; 0 when none.
std::size_t firstWithKey(const std::vector<RawRecord>& records, std::string_view key) {
    for (std::size_t r = 0; r < records.size(); ++r) {
        // Deleted records are compared like the others, so their numbers count and their key can
        // be found too.
        if (trimmed(records[r].key()) == key) return r + 1;
    }
    return 0;
}

void checkMonthScan(bm::MessageStore& store, const std::vector<RawRecord>& records) {
    bm::scanMonth(store, 1995, 1);
    // Covers the whole array, including entries that are no day of January.
    for (std::size_t d = 0; d < store.dayMarks.size(); ++d) {
        require(store.dayMarks[d] == 0 || store.dayMarks[d] == static_cast<std::int16_t>(d),
                "a day mark is 0 or its own index");
    }
    for (int day = 1; day <= 31; ++day) {
        // Checked in one direction only: an exact key must produce a mark, but a mark without such
        // a key is accepted, since random bytes may hold other spellings.
        if (firstWithKey(records, "January " + std::to_string(day) + ", 1995") != 0) {
            require(store.dayMarks[day] == day, "a day with a record of its exact key is marked");
        }
    }
}

// Looks for whatever key the caller has left in currentDateKey.
void checkFind(bm::MessageStore& store, const std::vector<RawRecord>& records) {
    const std::size_t expected = firstWithKey(records, store.currentDateKey);
    // A marker text, so that a failed find that overwrites the message text is noticed.
    store.messageText = "left as it was";
    const std::optional<bm::FoundMessage> found = bm::findMessage(store);
    // Passed on even when nothing was found, because messageFound has to become false then.
    bm::keepFoundMessage(store, found);
    if (expected == 0) {
        require(!found && !store.messageFound, "a key no record carries is not found");
        require(store.messageText == "left as it was", "a failed find leaves the message text alone");
        return;
    }
    require(found && store.messageFound, "a key some record carries is found");
    // Record numbers count from 1 and are 16 bits wide in the store, so the expected number is
    // narrowed the same way.
    require(found->record == static_cast<std::int16_t>(expected) && store.currentRecord == found->record,
            "the first record with the key wins");
    require(found->text == trimmed(records[expected - 1].text()) && store.messageText == found->text,
            "the text is the record's, trimmed");
}

void checkListing(bm::MessageStore& store, const std::vector<RawRecord>& records) {
    std::vector<std::string> expected;
    // The limit counts records, not listed keys: a deleted record among the first 1000 uses up a
    // place. Keys are compared at full length, with their trailing blanks.
    for (std::size_t r = 0; r < records.size() && r < 1000; ++r) {
        if (records[r].live()) expected.emplace_back(records[r].key());
    }
    require(bm::liveDateKeys(store, 1000) == expected, "the listing holds every live key among the first 1000");
}

// Saves on the January 5 key and then deletes the same day when the file's length is odd,
// doing the same to the model records.
void saveAndDelete(bm::MessageStore& store, std::vector<RawRecord>& records, bool deleteToo) {
    const std::int16_t messagesBefore = store.messageCount;
    // Looked up before the save, which may itself add the key and so hide which of the two cases
    // applied.
    const std::size_t found = firstWithKey(records, store.currentDateKey);
    bm::saveMessage(store, kSavedText);
    if (found != 0) {
        // A record with this key begins with a J and was therefore already counted as live, so
        // replacing it leaves the count alone.
        records[found - 1] = makeRecord(store.currentDateKey, kSavedText);
        require(store.messageCount == messagesBefore, "a save in place keeps the message count");
    } else {
        records.push_back(makeRecord(store.currentDateKey, kSavedText));
        require(store.messageCount == messagesBefore + 1, "an appended save counts one message more");
    }
    require(store.recordCount == static_cast<std::int16_t>(records.size()), "the record count follows the saves");
    checkFind(store, records);
    if (!deleteToo) return;
    // Searched again because an appended record has only now received its number.
    const std::size_t saved = firstWithKey(records, store.currentDateKey);
    const std::optional<bm::FoundMessage> savedRecord = bm::findMessage(store);
    require(savedRecord && savedRecord->record == static_cast<std::int16_t>(saved), "a saved day is found");
    bm::markDeleted(store, *savedRecord);
    // The model's deleted record is the byte FE and blanks in both the key and the text.
    records[saved - 1] = makeRecord("\xFE", "\xFE");
    // With 5 live records, a replaced one goes 5, 5, 4 over save and delete; an appended one goes
    // 5, 6, 5.
    require(store.messageCount == messagesBefore + (found != 0 ? -1 : 0), "a delete counts one message less");
}

// Joins the live records in file order, the expected content after the compression.
std::string liveBytes(const std::vector<RawRecord>& records) {
    std::string bytes;
    for (const RawRecord& record : records) {
        if (record.live()) bytes += record.bytes;
    }
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One directory for the whole run keeps each input cheap; every input rewrites CAL.MSG.
    static const bm::test::TempDirectory directory;
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    directory.write(bm::kMessageFileName, file);
    // The model copies the input bytes, so later changes to it do not touch the fuzzer's data.
    std::vector<RawRecord> records = recordsOf(file);

    bm::PosixFileSystem fs(directory.path());
    bm::MessageStore store;
    bm::openMessageFile(store, fs);
    require(store.recordCount == static_cast<std::int16_t>(records.size()), "the record count comes from the length");
    const auto live = std::ranges::count_if(records, &RawRecord::live);
    require(store.messageCount == static_cast<std::int16_t>(live), "the message count starts as the live records");

    checkMonthScan(store, records);
    // Sets the key that checkFind and saveAndDelete work with.
    bm::buildDateKey(store, kFifth);
    require(store.currentDateKey == "January 5, 1995", "the date key is built from the day");
    checkFind(store, records);
    // Random bytes seldom hold the January 5 key, so the last record's own key gives a search that
    // must succeed. With duplicates an earlier record is the right answer.
    if (!records.empty()) {
        const std::string lastKey(trimmed(records.back().key()));
        store.currentDateKey = lastKey;
        checkFind(store, records);
        // Puts January 5 back, since saveAndDelete uses the current key and builds records for
        // that day.
        bm::buildDateKey(store, kFifth);
    }
    checkListing(store, records);

    // The length's parity chooses the delete, so both endings are reached without spending input
    // bytes on the choice.
    saveAndDelete(store, records, size % 2 == 1);
    checkMonthScan(store, records);
    checkListing(store, records);

    // Runs last, as it drops the deleted records and so changes the numbers the model relies on.
    // The expected bytes include the blank filling of a partial last record that was rounded up,
    // and omit one that was rounded away.
    bm::compactMessageFile(store, fs);
    require(directory.read(bm::kMessageFileName) == liveBytes(records),
            "the compressed file holds exactly the live records, in order");
    // The directory is shared by all inputs, so a leftover from an earlier one would show here
    // too.
    require(directory.names() == std::vector<std::string>{bm::kMessageFileName},
            "the compression leaves no other file behind");
    return 0;
}
