// The month scan: which days of the shown month carry a message, and what they say.
#include <cmath>
#include <optional>
#include <string>

#include "platform/text/number_text.h"
#include "calendar/calendar.h"
#include "store/message_file.h"
#include "store/message_store.h"
#include "store/record_reader.h"

namespace bm {

namespace {

// The whole-number value of a day text, read the way typed numbers are and rounded half
// to even by the default rounding mode (".6" is 1).
int dayValue(std::string_view text) { return static_cast<int>(std::nearbyint(textToNumber(text))); }

// What a date key of the scanned month carries: the month's name up to the key's first
// blank, and the year as its last four characters.
struct MonthParts {
    MonthParts(std::int16_t year, std::int16_t month) : month(monthName(month)), year(std::to_string(year)) {}
    std::string month;
    std::string year;
};

// The day a date key names in the given month, or none when the key belongs to another
// month, does not parse, or names a day outside 0 to 32.
std::optional<int> dayInMonth(std::string_view key, const MonthParts& parts) {
    const std::size_t blank = parts.month.size();
    if (key.size() <= blank || key[blank] != ' ' || !key.starts_with(parts.month)) return std::nullopt;
    const std::string_view year = key.size() < 4 ? key : key.substr(key.size() - 4);
    if (year != parts.year) return std::nullopt;
    const bool twoDigits = blank + 2 >= key.size() || key[blank + 2] != ',';
    const int day = dayValue(key.substr(blank + 1, twoDigits ? 2 : 1));
    if (day < 0 || day >= static_cast<int>(std::tuple_size_v<decltype(MessageStore::dayMarks)>)) return std::nullopt;
    return day;
}

// The date key of each day of the month (index 1-31), as the calendar writes its keys.
std::array<std::string, 32> monthDateKeys(std::int16_t year, std::int16_t month) {
    std::array<std::string, 32> keys{};
    const int days = daysInMonth(year, month);
    for (int day = 1; day <= days; ++day) keys[static_cast<std::size_t>(day)] = dateKeyOf({year, month, day});
    return keys;
}

// The watch's count before the pass: a proof for what the pass reads only when its records
// are the whole file (the count taken first, so a record appended after it breaks the proof).
std::optional<std::uint64_t> changesBeforePass(MessageStore& store) {
    if (!store.watch) return std::nullopt;
    const std::uint64_t seen = store.watch->changesSeen();
    if (recordsInLength(messageFile(store).length()) != store.recordCount) return std::nullopt;
    return seen;
}

// scanMonth's pass; returns how many records of the whole file carry the deleted mark.
std::int16_t scanMonthCountingDeleted(MessageStore& store, std::int16_t year, std::int16_t month) {
    std::int16_t deleted = 0;
    store.dayMarks.fill(0);
    ScannedMonth& scanned = store.scanned;
    scanned = ScannedMonth{};
    scanned.year = year;
    scanned.month = month;
    scanned.seenChanges = changesBeforePass(store);
    const std::array<std::string, 32> keys = monthDateKeys(year, month);
    const MonthParts parts(year, month);
    RecordReader reader(messageFile(store), store.recordCount);
    while (const MessageRecord* record = reader.next()) {
        if (!record->live()) ++deleted;
        const std::string_view key = trimBlanks(record->rawDateKey());
        if (const auto day = dayInMonth(key, parts)) {
            const auto at = static_cast<std::size_t>(*day);
            store.dayMarks[at] = static_cast<std::int16_t>(*day);
            ++scanned.marking[at];
            if (at < keys.size() && key == keys[at]) scanned.records[at].push_back(static_cast<std::int16_t>(reader.number()));
        }
    }
    return deleted;
}

}  // namespace

void scanMonth(MessageStore& store, std::int16_t year, std::int16_t month) { scanMonthCountingDeleted(store, year, month); }

void followFileScanningMonth(MessageStore& store, std::int16_t year, std::int16_t month) {
    followLength(store);
    const std::int16_t deleted = scanMonthCountingDeleted(store, year, month);
    store.messageCount = static_cast<std::int16_t>(store.recordCount - deleted);
}

std::array<std::string, 32> monthTexts(MessageStore& store, std::int16_t year, std::int16_t month) {
    std::array<std::string, 32> texts{};
    const std::array<std::string, 32> keys = monthDateKeys(year, month);
    std::array<bool, 32> found{};
    const int days = daysInMonth(year, month);
    RecordReader reader(messageFile(store), store.recordCount);
    while (const MessageRecord* record = reader.next()) {
        const std::string_view key = trimBlanks(record->rawDateKey());
        for (int day = 1; day <= days; ++day) {
            const auto at = static_cast<std::size_t>(day);
            if (found[at] || key != keys[at]) continue;
            texts[at] = record->text();
            found[at] = true;
            break;
        }
    }
    return texts;
}

}  // namespace bm
