#include "shell/commands/dated_messages.h"

#include <algorithm>

#include "store/message_file.h"
#include "store/record_reader.h"

namespace bm {

DatedMessages datedMessages(MessageStore& store) {
    DatedMessages result;
    RecordReader reader(messageFile(store), store.recordCount);
    while (const MessageRecord* record = reader.next()) {
        if (!record->live()) continue;
        if (const auto date = parseDateKey(trimBlanks(record->rawDateKey()))) {
            result.days.push_back({*date, record->text()});
        } else {
            ++result.undatedRecords;
        }
    }
    // Stable, so the first record of a day stays in front of the later ones.
    std::ranges::stable_sort(result.days, {}, &DatedMessage::date);
    const auto repeated = std::ranges::unique(result.days, {}, &DatedMessage::date);
    result.days.erase(repeated.begin(), repeated.end());
    return result;
}

}  // namespace bm
