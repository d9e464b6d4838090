#include "store/message_record.h"

#include <algorithm>

namespace bm {

namespace {

void fill(char* field, std::size_t length, std::string_view value) {
    const std::size_t kept = std::min(length, value.size());
    std::copy_n(value.data(), kept, field);
    std::fill(field + kept, field + length, ' ');
}

// Where `field` ends without the runs of `Run` blanks that end it before `end`.
template <std::size_t Run>
std::size_t withoutBlankRuns(std::string_view field, std::size_t end) {
    constexpr std::string_view kBlanks = "                                ";
    static_assert(Run <= kBlanks.size());
    while (end >= Run && field.substr(end - Run, Run) == kBlanks.substr(0, Run)) end -= Run;
    return end;
}

}  // namespace

MessageRecord MessageRecord::make(std::string_view dateKey, std::string_view text) {
    MessageRecord record;
    fill(record.bytes.data(), kKeyLength, dateKey);
    fill(record.bytes.data() + kKeyLength, kTextLength, text);
    return record;
}

MessageRecord MessageRecord::deleted() {
    const char mark[] = {static_cast<char>(kDeletedMark)};
    return make({mark, 1}, {mark, 1});
}

std::string_view trimBlanks(std::string_view field) {
    // Blanks fill most of a text field: they are compared 32, then eight at a time first.
    std::size_t end = withoutBlankRuns<8>(field, withoutBlankRuns<32>(field, field.size()));
    while (end > 0 && field[end - 1] == ' ') --end;
    return field.substr(0, end);
}

std::string MessageRecord::dateKey() const { return std::string(trimBlanks(rawDateKey())); }

std::string MessageRecord::text() const {
    return std::string(trimBlanks({bytes.data() + kKeyLength, kTextLength}));
}

}  // namespace bm
