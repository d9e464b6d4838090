// The month scan: which days of the shown month carry a message.
#include <cmath>
#include <optional>

#include "platform/text/number_text.h"
#include "store/message_file.h"
#include "store/message_store.h"
#include "store/record_reader.h"

namespace bm {

namespace {

// The whole-number value of a day text, read the way typed numbers are and rounded half
// to even by the default rounding mode (".6" is 1).
int dayValue(std::string_view text) { return static_cast<int>(std::nearbyint(textToNumber(text))); }

// The month title taken apart once per scan. A key matches when the month part (the key
// up to its first blank) + ", " + the year part (its last four characters) equals the
// title; the month part has no blank, so it must be the title up to the comma before the
// title's first blank.
struct TitleParts {
    explicit TitleParts(std::string_view title) {
        const std::size_t blank = title.find(' ');
        matchable = blank != std::string_view::npos && blank > 0 && title[blank - 1] == ',';
        if (!matchable) return;
        month = title.substr(0, blank - 1);
        year = title.substr(blank + 1);
    }
    bool matchable = false;
    std::string_view month;
    std::string_view year;
};

// The day a date key names in the given month, or none when the key belongs to another
// month, does not parse, or names a day outside 0 to 32.
std::optional<int> dayInMonth(std::string_view key, const TitleParts& title) {
    const std::size_t blank = title.month.size();
    if (!title.matchable || key.size() <= blank || key[blank] != ' ' || !key.starts_with(title.month)) {
        return std::nullopt;
    }
    const std::string_view year = key.size() < 4 ? key : key.substr(key.size() - 4);
    if (year != title.year) return std::nullopt;
    const bool twoDigits = blank + 2 >= key.size() || key[blank + 2] != ',';
    const int day = dayValue(key.substr(blank + 1, twoDigits ? 2 : 1));
    if (day < 0 || day >= static_cast<int>(std::tuple_size_v<decltype(MessageStore::dayMarks)>)) return std::nullopt;
    return day;
}

}  // namespace

void scanMonth(MessageStore& store, std::string_view monthTitle) {
    store.dayMarks.fill(0);
    const TitleParts title(monthTitle);
    RecordReader reader(messageFile(store), store.recordCount);
    while (const MessageRecord* record = reader.next()) {
        if (const auto day = dayInMonth(trimBlanks(record->rawDateKey()), title)) {
            store.dayMarks[static_cast<std::size_t>(*day)] = static_cast<std::int16_t>(*day);
        }
    }
}

}  // namespace bm
