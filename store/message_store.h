#pragma once
// The message file CAL.MSG and the state the program keeps over it: the two counters,
// the current date key, the found flag, the current record, the message text and the
// day marks of the last month scan.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/calendar_date.h"
#include "store/file_system.h"
#include "store/message_record.h"

namespace bm {

inline constexpr const char* kMessageFileName = "CAL.MSG";
inline constexpr const char* kOldMessageFileName = "CAL.OLD";

// The message file's name and the name of its backup, both in one directory.
struct MessageFileNames {
    std::string message = kMessageFileName;
    std::string old = kOldMessageFileName;
};

// The backup's name: the message file's name with its extension replaced by ".OLD"
// ("CAL.MSG" -> "CAL.OLD", "notes" -> "notes.OLD"); never the name itself ("X.OLD" -> "X.OLD.OLD").
std::string oldFileNameFor(std::string_view messageName);

// Where the messages of a path are worked on: the directory and the names in it. A path
// that is a symbolic link is followed here, once, so the work happens on the link's
// target in the target's directory and the link stays a link. Never fails: a path that
// cannot be resolved is taken as it is, and opening it reports the error.
struct MessageFilePlace {
    std::string directory;
    MessageFileNames names;
};
MessageFilePlace placeOfMessageFile(std::string_view path = kMessageFileName);

// Where the records of the last scanned month lie, for the message window to find its day
// without reading the file again. Trusted only while `seenChanges` proves the file unchanged
// since the scan read it, or since the calendar's own last write followed it.
struct ScannedMonth {
    std::int16_t year = 0;
    std::int16_t month = 0;
    // Per day (1-31), the records whose key is the day's date key, in file order: the first
    // is the one findMessage finds.
    std::array<std::vector<std::int16_t>, 32> records{};
    // Per day (0-32), how many records give the day its mark.
    std::array<std::int16_t, 33> marking{};
    std::optional<std::uint64_t> seenChanges;  // the watch's count when the scan began
};

struct MessageStore {
    MessageFileNames names;
    std::unique_ptr<RecordFile> file;     // the message file, open for the whole run
    FileSystem* fs = nullptr;             // its directory, whose lock is the write hold
    std::int16_t recordCount = 0;
    std::int16_t messageCount = 0;
    std::string currentDateKey;
    bool messageFound = false;
    std::int16_t currentRecord = 0;
    std::string messageText;
    std::array<std::int16_t, 33> dayMarks{};
    ScannedMonth scanned{};
    std::unique_ptr<FileWatch> watch{};  // a calendar's watch of the file, while other programs write it
};

// What start-up found, for the user to be told.
struct StartUpFindings {
    // Under the backup's name stands something this program cannot have left there (no
    // whole message records, or something other than a file): it was left as it is.
    bool backupNameTaken = false;
    bool messageFileCreated = false;  // there was no message file; an empty one was made
};
// What the user is told of a backup name taken, the files named as given: "B is no backup
// of Brindlemark's; it was left as it is", and " and M was made new" when it was.
std::string backupNameTakenNote(const StartUpFindings& found, const std::string& backup, const std::string& message);

// Who opens the file: one calendar at a time runs over a message file, while any number of
// other writers share it with that calendar and with each other, each holding the
// directory's lock only while it writes.
enum class Holder { Calendar, Writer };

// Start-up of the calendar and of every command that writes: settles what an interrupted
// compression left behind, opens (creating when missing) the message file, for a calendar
// locks it without waiting (RunError 55 "File already open" while another calendar holds
// it), and sets both counters (for a calendar as followFile does; for a writer, both from
// the length, since no command shows the count). Anything but a regular file under the name is refused
// (RunError 75) before anything is created or removed.
StartUpFindings openMessageFile(MessageStore& store, FileSystem& fs, Holder holder = Holder::Calendar);
// For commands that only read: opens the message file as it is, creating nothing, taking
// and waiting for no lock and repairing nothing (RunError 53 when it is missing). Every
// record it reads is whole: a compression replaces the file by one rename, and a save
// writes its record with one write.
void openMessageFileForReading(MessageStore& store, FileSystem& fs);

// The file as it is now, after another program's writes: recordCount from its length
// (RunError 6 beyond 32,767 records), and for followFile messageCount too, the records
// less those marked deleted (for a file without deleted records, its length / 420).
void followLength(MessageStore& store);
void followFile(MessageStore& store);

// Sets currentDateKey to the date key of the day (5 January 1995 -> "January 5, 1995").
void buildDateKey(MessageStore& store, const CalendarDate& day);

// What findMessage found: the number of the first record whose key is currentDateKey,
// and its text without trailing blanks.
struct FoundMessage {
    std::int16_t record = 0;
    std::string text;
    bool operator==(const FoundMessage&) const = default;
};
// Looks currentDateKey up in the file; changes no state.
std::optional<FoundMessage> findMessage(MessageStore& store);
// The one place a look-up becomes program-wide state: messageFound, and on a match
// currentRecord and messageText (a miss leaves those two as they were).
void keepFoundMessage(MessageStore& store, const std::optional<FoundMessage>& found);

// Under the write hold: looks the key up (keeping the result as state), then rewrites the found record in place
// or appends one; an append raises both counters and sets currentRecord.
void saveMessage(MessageStore& store, std::string_view text);
// The save after the look-up, for a caller that holds the write hold and looked up itself.
void saveFoundMessage(MessageStore& store, const std::optional<FoundMessage>& found, std::string_view text);
// Writes the deleted mark over the found record, or over the day's first live record when
// another program changed that one since, and lowers messageCount; false when the day
// has no message any more.
bool markDeleted(MessageStore& store, const FoundMessage& found);
// Fills dayMarks with the days of the month (1-12) of the year that carry a message, and
// `scanned` with where their records lie; with a watch, the count of changes it saw before
// the pass, when the pass covered the whole file.
void scanMonth(MessageStore& store, std::int16_t year, std::int16_t month);
// followFile and scanMonth in the one pass over the file.
void followFileScanningMonth(MessageStore& store, std::int16_t year, std::int16_t month);
// True while `scanned` is of the month and the watch proves the file unchanged since.
bool scannedMonthCurrent(MessageStore& store, std::int16_t year, std::int16_t month);
// What findMessage finds, from `scanned` when it is current and currentDateKey is a day of
// its month (one record read, and checked), otherwise by findMessage itself.
std::optional<FoundMessage> findScannedMessage(MessageStore& store);
// The message of every day of the month (index 1-31), each as findMessage finds it: the
// text of the first record whose key is the day's date key; "" for a day without one. One
// pass over the file, where looking each day up would take one per day.
std::array<std::string, 32> monthTexts(MessageStore& store, std::int16_t year, std::int16_t month);

// The whole 20-character key of every live record among the first `limit` records, in file order.
std::vector<std::string> liveDateKeys(MessageStore& store, int limit);

enum class Compaction {
    Done,
    FileReplaced,  // the name no longer leads to the file this run holds: nothing was touched
    OldFileKept,   // a backup that may hold messages stands beside the file: nothing was touched
    BackupNameTaken,  // an in-place compression needs the backup's name, which another file has
};

// Exit: writes the live records into a fresh copy and puts it in place of the message
// file, keeping every message safe whatever fails. Closes the message file. On a failure
// it removes what it created and rethrows the RunError with its number.
Compaction compactMessageFile(MessageStore& store, FileSystem& fs);

}  // namespace bm
