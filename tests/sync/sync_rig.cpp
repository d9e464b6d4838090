/*
 * Sets up both sides of a sync in a test directory, runs the sync over them and reads both back as
 * texts by ISO date, so that a test can compare them directly. The writing helpers put bytes
 * straight into the files, except for the change of a single day, which goes through a
 * MessageStore. Every run ends in syncWith, which opens the message file afresh, so a sync sees
 * just what the files hold at that moment.
 */
#include "sync_rig.h"

#include <filesystem>
#include <fstream>

#include "calendar/calendar_date.h"
#include "exchange/message_text/message_text.h"
#include "exchange/ical/ics_events.h"
#include "faulty_vdir.h"
#include "support/faulty_file_system.h"
#include "store/message_store.h"

namespace bm::test {

// The summary goes in as it is, so a caller escapes it for iCalendar first, as in "three\\,
// changed". The fixed DTSTAMP makes equal arguments give equal bytes.
std::string otherEvent(const std::string& uid, const std::string& day, const std::string& summary) {
    std::string compact = day;
    std::erase(compact, '-');
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Another Calendar//EN\r\nBEGIN:VEVENT\r\nUID:" + uid +
           "\r\nDTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:" + compact + "\r\nSUMMARY:" + summary +
           "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

// Builds the file from these records alone, in their order: a day left out is gone, with no
// deleted record in its place. A day that does not parse throws.
void SyncRig::writeMessages(const std::vector<std::pair<std::string, std::string>>& records) {
    std::string bytes;
    for (const auto& [day, text] : records) {
        const MessageRecord record = MessageRecord::make(dateKeyOf(parseIsoDate(day).value()), text);
        bytes.append(record.bytes.data(), record.bytes.size());
    }
    dir.write(kMessageFileName, bytes);
}

// Replaces a file of that name; binary mode keeps the bytes, line ends included, as given.
void SyncRig::writeEventFile(const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories(vdirPath());
    std::ofstream(vdirPath() + "/" + name, std::ios::binary) << bytes;
}

// A name that does not exist is passed over without an error.
void SyncRig::removeEventFile(const std::string& name) { std::filesystem::remove(vdirPath() + "/" + name); }

void SyncRig::changeMessageOf(const std::string& day, const std::string& text) {
    PosixFileSystem fs{dir.path()};
    MessageStore store;
    openMessageFile(store, fs);
    // Has to come first: the calls below get no date of their own, only the store that holds this
    // key.
    buildDateKey(store, parseIsoDate(day).value());
    if (text.empty()) {
        // Deleting needs a message on that day; without one, value() throws.
        markDeleted(store, findMessage(store).value());
    } else {
        saveMessage(store, text);
    }
}

sync::SyncOutcome SyncRig::syncWith(FileSystem& fs, sync::VdirFiles& vdir) {
    MessageStore store;
    openMessageFile(store, fs);
    std::ostringstream out;
    const sync::SyncOutcome outcome = sync::syncWithVdir(store, vdir, settings(), "vdir", kStamp, out);
    // Reached only when the sync returns: after one that throws, notes still holds the text of an
    // earlier run.
    notes = out.str();
    return outcome;
}

// The vdir logs its operations into the log of fs, from which the reads are picked. A multiset
// keeps a file read twice as two entries.
std::multiset<std::string> SyncRig::syncSeeingReads() {
    FaultyFileSystem fs{dir.path()};
    FaultyVdir vdir{vdirPath(), fs};
    EXPECT_FALSE(syncWith(fs, vdir).somethingToLookAt) << notes;
    std::multiset<std::string> read;
    const std::string kRead = "vdir read ";
    for (const std::string& line : fs.log()) {
        if (line.starts_with(kRead)) read.insert(line.substr(kRead.size()));
    }
    return read;
}

sync::SyncSettings SyncRig::settings() const {
    sync::SyncSettings settings;
    settings.file.path = dir.file(kMessageFileName);
    settings.today = today;
    // Captures its own copy of the path, since the local settings are gone once returned. A file
    // that cannot be queried gives 0 instead of an exception.
    settings.modifiedNow = [path = settings.file.path] {
        std::error_code error;
        const auto time = std::filesystem::last_write_time(path, error);
        return error ? std::int64_t{0}
                     : static_cast<std::int64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count());
    };
    return settings;
}

sync::SyncOutcome SyncRig::syncOnce() {
    PosixFileSystem fs{dir.path()};
    const auto vdir = sync::openVdir(vdirPath());
    return syncWith(fs, *vdir);
}

Days SyncRig::messages(const std::string& file) const {
    Days days;
    if (!dir.exists(file)) return days;
    const std::string bytes = dir.read(file);
    // Steps by whole records; a shorter rest at the end is ignored.
    for (std::size_t at = 0; at + kRecordLength <= bytes.size(); at += kRecordLength) {
        MessageRecord record;
        std::copy_n(bytes.data() + at, kRecordLength, record.bytes.data());
        const auto date = record.live() ? parseDateKey(record.dateKey()) : std::nullopt;
        // The first live record of a day wins; a later one for the same date is dropped.
        if (date) days.try_emplace(isoDateText(*date), record.text());
    }
    return days;
}

// An event of several days appears under its first day only. Events sharing a day are joined by
// "\n" in the order of their file names.
Days SyncRig::events() const {
    Days days;
    for (const std::string& name : vdirFiles()) {
        if (!name.ends_with(".ics")) continue;
        for (const IcsEvent& event : readIcsEvents(vdirFile(name), {}).events) {
            if (event.days.empty()) continue;
            std::string& text = days[isoDateText(event.days.front().date)];
            text += (text.empty() ? "" : "\n") + event.days.front().text;
        }
    }
    return days;
}

std::vector<std::string> SyncRig::vdirFiles(const std::string& folder) const {
    std::vector<std::string> names;
    const std::filesystem::path path = std::filesystem::path(vdirPath()) / folder;
    if (!std::filesystem::exists(path)) return names;
    for (const auto& entry : std::filesystem::directory_iterator(path)) {
        if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    }
    // The directory is listed in no particular order; sorting lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

std::string SyncRig::vdirFile(const std::string& path) const { return dir.read("vdir/" + path); }

}  // namespace bm::test
