/*
 * Finds the day's record again under the write hold and compares it with the text the caller once
 * read, so that another program's change is joined or kept in its own file before the record is
 * rewritten. Finding, comparing and writing share one hold. When keeping the other text fails, the
 * error leaves before the save, and that text is still in its record.
 */
#include "store/day_over_changes.h"

#include <string>

#include "platform/errors/run_error.h"
#include "platform/text/cp437_text.h"
#include "store/day_changes.h"
#include "store/message_file.h"

namespace bm {

namespace {

// How many names a kept text tries before the error is passed on.
constexpr int kKeptNames = 100;

// The text in UTF-8, one line a line.
std::string keptBytes(std::string_view cp437) {
    // Each line ends in a line feed, the last one included: "a", CR LF, "b" gives "a\nb\n", and an
    // empty text gives a single line feed.
    std::string lines;
    for (std::size_t start = 0;;) {
        const std::size_t end = cp437.find("\r\n", start);
        lines += cp437ToUtf8(cp437.substr(start, end - start)) + "\n";
        if (end == std::string_view::npos) return lines;
        start = end + 2;
    }
}

// A file of its own for the other program's text, created exclusively beside the message
// file ("CAL.MSG-1995-03-01.txt", then "-2", "-3" ...) and synced; returns its name.
std::string keepAside(MessageStore& store, std::string_view cp437) {
    if (store.fs == nullptr) throw RunError(err::BadFileNameOrNumber);
    const std::optional<CalendarDate> day = parseDateKey(store.currentDateKey);
    // A key that does not parse as a date still gets a file, with "day" in its name.
    const std::string stem = store.names.message + "-" + (day ? isoDateText(*day) : std::string("day"));
    const std::string bytes = keptBytes(cp437);
    for (int number = 1;; ++number) {
        std::string name = stem;
        if (number > 1) name.append("-").append(std::to_string(number));
        name.append(".txt");
        std::unique_ptr<RecordFile> file;
        try {
            file = store.fs->createExclusive(name);
        } catch (const RunError& error) {
            // Only a taken name leads to the next number; any other error, or the hundredth taken
            // name, goes to the caller.
            if (error.number() != err::FileAlreadyExists || number == kKeptNames) throw;
            continue;
        }
        file->writeAt(0, bytes);
        file->sync();
        file->close();
        store.fs->syncDirectory();
        return name;
    }
}

}  // namespace

SavedOverChanges saveOverChanges(MessageStore& store, std::string_view text, const std::optional<std::string>& seen) {
    const WriteHold hold(store);
    const std::optional<FoundMessage> now = findScannedMessage(store);
    // A day deleted meanwhile is no change to keep, nor is a text equal to the one being saved. A
    // message found where none was seen before does count.
    const bool changed = now && (!seen || now->text != *seen) && now->text != text;
    SavedOverChanges saved;
    saved.written = std::string(text);
    if (changed) {
        if (std::optional<std::string> joined = joinedTexts(text, now->text)) {
            saved.outcome = SavedOverChanges::Outcome::Joined;
            saved.written = std::move(*joined);
        } else {
            saved.outcome = SavedOverChanges::Outcome::OtherKept;
            saved.keptIn = keepAside(store, now->text);
        }
    }
    saveFoundMessage(store, now, saved.written);
    // Passed through a record and back, so the caller gets the text as a record holds it.
    saved.written = MessageRecord::make(store.currentDateKey, saved.written).text();
    return saved;
}

}  // namespace bm
