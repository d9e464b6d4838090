#include "store/scanned_month.h"

#include <algorithm>
#include <optional>

#include "store/message_file.h"

namespace bm {

namespace {

// currentDateKey's day when it is a day of the scanned month, written as the calendar
// writes its keys (the one form the scan keeps records of).
std::optional<std::size_t> scannedDayOfKey(const MessageStore& store) {
    const std::optional<CalendarDate> date = parseDateKey(store.currentDateKey);
    if (!date || date->year != store.scanned.year || date->month != store.scanned.month) return std::nullopt;
    if (dateKeyOf(*date) != store.currentDateKey) return std::nullopt;
    return static_cast<std::size_t>(date->day);
}

// True when the watch proves the file unchanged since the scan (or the own write it followed).
bool scanProven(MessageStore& store) { return unchangedSince(store.watch.get(), store.scanned.seenChanges); }

}  // namespace

bool scannedMonthCurrent(MessageStore& store, std::int16_t year, std::int16_t month) {
    return store.scanned.year == year && store.scanned.month == month && scanProven(store);
}

std::optional<FoundMessage> findScannedMessage(MessageStore& store) {
    const std::optional<std::size_t> day = scannedDayOfKey(store);
    if (day && scanProven(store)) {
        const std::vector<std::int16_t>& records = store.scanned.records[*day];
        if (records.empty()) return std::nullopt;
        const std::int16_t first = records.front();
        if (const std::optional<MessageRecord> record = liveRecordOfCurrentDay(store, first)) {
            return FoundMessage{first, record->text()};
        }
        // The file is not what the scan read after all: nothing of the scan is trusted again.
        store.scanned.seenChanges.reset();
    }
    return findMessage(store);
}

BeforeOwnWrite beforeOwnWrite(MessageStore& store) {
    BeforeOwnWrite before;
    if (!store.watch) return before;
    before.changes = store.watch->changesSeen();
    before.scanProven = scanProven(store);
    return before;
}

void followOwnWrite(MessageStore& store, const BeforeOwnWrite& before, OwnWrite write, std::int16_t record) {
    if (before.changes) store.watch->ownChangesSince(*before.changes);
    ScannedMonth& scanned = store.scanned;
    if (!before.scanProven) {
        scanned.seenChanges.reset();
        return;
    }
    if (const std::optional<std::size_t> day = scannedDayOfKey(store)) {
        std::vector<std::int16_t>& records = scanned.records[*day];
        if (write == OwnWrite::Appended) {
            records.push_back(record);
            ++scanned.marking[*day];
        } else if (write == OwnWrite::Marked && std::erase(records, record) > 0) {
            --scanned.marking[*day];
        }
        store.dayMarks[*day] = scanned.marking[*day] > 0 ? static_cast<std::int16_t>(*day) : std::int16_t{0};
    }
    scanned.seenChanges = store.watch->changesSeen();
}

}  // namespace bm
