#pragma once
// DIR/.brindlemark/state: the message file it was made with, what the last completed sync
// left on both sides (per day the hash of this program's own text, per event file its
// days and identity, per other program's event the lines it was shown as in the message), and what
// an interrupted sync was doing. One line per entry, so a damaged line costs only that entry.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/sync/day_decision.h"
#include "exchange/sync/day_text.h"

namespace bm::sync {

// What tells a file that changed from one that did not, short of reading it.
struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileStamp&) const = default;
};

struct KnownFile {
    Day day;  // the first day it is placed on
    FileStamp identity;
    bool own = false;  // this program's own event of the day (by its UID)
    // Further days another program's event covers, in order: it is shown on each.
    std::vector<Day> alsoOn = {};
    bool operator==(const KnownFile&) const = default;
};

// The message file a state was made with: its resolved path, its modification time when
// the sync ended, and a fingerprint of the days synced (which tells a state whose day lines
// were damaged or lost).
struct MessageBinding {
    std::string path;
    std::int64_t modifiedNs = 0;
    std::uint64_t fingerprint = 0;
    bool operator==(const MessageBinding&) const = default;
};

// The days of the vdir's repeating events a sync shows: from the first day of last year to
// the last day of next year. Events that do not repeat show on all their days.
struct DayWindow {
    Day from;
    Day to;
    bool operator==(const DayWindow&) const = default;
};
DayWindow windowAround(const Day& today);

// Another program's event as the message shows it: the hash of its lines and how many; no
// lines when the record had no room for them.
struct ShownBlock {
    std::uint64_t hash = 0;
    std::size_t lines = 0;
    bool operator==(const ShownBlock&) const = default;
};

struct SyncState {
    std::optional<MessageBinding> binding;
    // Written before states named their message file: read whole, without a binding.
    bool earlierForm = false;
    std::map<Day, std::uint64_t> synced;     // hash of each day's own text after the last sync
    std::map<std::string, KnownFile> files;  // event file name -> its days and identity then
    std::map<Day, std::map<std::string, ShownBlock>> shown;  // day -> event file name -> its lines
    std::map<Day, PendingDay> pending;       // days an interrupted sync was writing
    // The window the known files' days were placed with; another one has them read again.
    std::optional<DayWindow> window;
    // Event files that showed on no day with that window (a series that ended, an event
    // without a start): name -> identity, so that unchanged they are not read again.
    std::map<std::string, FileStamp> dayless;
    bool operator==(const SyncState&) const = default;
};

// The fingerprint of the synced days a binding carries.
std::uint64_t syncedFingerprint(const std::map<Day, std::uint64_t>& synced);

std::string formatState(const SyncState& state);
// Lines it cannot read are left out: a day it forgets is compared as never synced. A text
// of neither form is an empty state.
SyncState parseState(std::string_view text);

}  // namespace bm::sync
