/*
 * Groups live records by day and turns requested day texts into the DayChange list the writer
 * takes. Every read goes through forEachDayRecord, with a key filter and a choice of what to keep.
 * The map a read returns is then passed to writeMessageDays, because its record numbers tell which
 * records a change touches. putDay and removeDay do both steps under one hold.
 */
#include "store/message_days.h"

#include <algorithm>
#include <string_view>

#include "store/day_changes.h"
#include "store/message_file.h"
#include "store/record_reader.h"

namespace bm {

namespace {

// Each live record whose key `wanted` accepts and names a day, in the order of the file.
template <class Wanted, class Take>
void forEachDayRecord(MessageStore& store, Wanted wanted, Take take) {
    RecordReader reader(messageFile(store), store.recordCount);
    while (const MessageRecord* record = reader.next()) {
        if (!record->live()) continue;
        const std::string_view key = trimBlanks(record->rawDateKey());
        // The filter compares plain text before the key is parsed, so a search for one day parses
        // just the matching keys.
        if (!wanted(key)) continue;
        if (const std::optional<CalendarDate> day = parseDateKey(key)) take(*day, *record, reader.number());
    }
}

// The days of the live records that `wanted` accepts, in one pass.
template <class Wanted>
MessageDays readDays(MessageStore& store, Wanted wanted, bool withTexts = true) {
    MessageDays days;
    forEachDayRecord(store, wanted, [&](const CalendarDate& day, const MessageRecord& record, std::int64_t number) {
        // Records mostly come in day order: a new day is then put at the end, found at once.
        MessageDay& found = days.try_emplace(days.end(), day)->second;
        // An empty record list means the day is new here, so the first record's text stays:
        // records 3 and 9 of one day give the text of 3 and the list 3, 9. An empty text could not
        // serve as the test, since a first record may have no text.
        if (found.records.empty() && withTexts) found.text = record.text();
        found.records.push_back(static_cast<std::int16_t>(number));
    });
    return days;
}

MessageDays readMessageDay(MessageStore& store, const CalendarDate& day) {
    const std::string key = dateKeyOf(day);
    return readDays(store, [&](std::string_view found) { return found == key; });
}

std::vector<DayChange> changesOf(const MessageDays& days, const DayChanges& changes) {
    std::vector<DayChange> out;
    out.reserve(changes.size());
    for (const auto& [day, text] : changes) {
        const auto found = days.find(day);
        // The text is a view into `changes`, which must outlive the returned list. No value means
        // removal, whereas an empty string is still a text to write.
        DayChange change{dateKeyOf(day), {}, text ? std::optional<std::string_view>(*text) : std::nullopt};
        if (found != days.end()) change.records = found->second.records;
        out.push_back(std::move(change));
    }
    return out;
}

}  // namespace

MessageDays readMessageDays(MessageStore& store) {
    return readDays(store, [](std::string_view) { return true; });
}

MessageDays readMessageDayRecords(MessageStore& store) {
    return readDays(store, [](std::string_view) { return true; }, false);
}

MessageDays readMessageDaysOf(MessageStore& store, const std::vector<CalendarDate>& days) {
    std::vector<std::string> keys;
    keys.reserve(days.size());
    for (const CalendarDate& day : days) keys.push_back(dateKeyOf(day));
    // The keys sort as text, with April before January, which is the order binary_search compares
    // by.
    std::ranges::sort(keys);
    return readDays(store, [&](std::string_view key) { return std::ranges::binary_search(keys, key); });
}

void forEachDayText(MessageStore& store, const std::function<void(const CalendarDate&, std::string_view)>& take) {
    // The text is a temporary, so the view given to `take` ends with that call; a caller that
    // keeps it must copy it.
    forEachDayRecord(store, [](std::string_view) { return true; },
                     [&](const CalendarDate& day, const MessageRecord& record, std::int64_t) { take(day, record.text()); });
}

void checkRoomFor(const MessageStore& store, const MessageDays& days, const DayChanges& changes) {
    checkRoomForChanges(store, changesOf(days, changes));
}

void writeMessageDays(MessageStore& store, const MessageDays& days, const DayChanges& changes) {
    writeDayChanges(store, changesOf(days, changes));
}

// Each one read and written under one write hold.
void putDay(MessageStore& store, const CalendarDate& day, std::string_view text) {
    // Taken before the read, so no other holder of the lock can make the record numbers stale
    // before they are written to.
    const WriteHold hold(store);
    writeMessageDays(store, readMessageDay(store, day), {{day, std::string(text)}});
}

bool removeDay(MessageStore& store, const CalendarDate& day) {
    const WriteHold hold(store);
    const MessageDays days = readMessageDay(store, day);
    if (days.empty()) return false;
    writeMessageDays(store, days, {{day, std::nullopt}});
    return true;
}

}  // namespace bm
