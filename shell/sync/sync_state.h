#pragma once
// DIR/.brindlemark/state: what the last completed sync left on both sides, per day the
// hash of its text and per event file its identity, and what an interrupted sync was
// doing. One line per entry, so a damaged line costs only that entry.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "shell/sync/day_decision.h"
#include "shell/sync/day_text.h"

namespace bm::sync {

// What tells a file that changed from one that did not, short of reading it.
struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileStamp&) const = default;
};

struct KnownFile {
    Day day;
    FileStamp identity;
};

struct SyncState {
    std::map<Day, std::uint64_t> synced;     // hash of each day's text after the last sync
    std::map<std::string, KnownFile> files;  // event file name -> its day and identity then
    std::map<Day, PendingDay> pending;       // days an interrupted sync was writing
};

std::string formatState(const SyncState& state);
// Lines it cannot read are left out: a day it forgets is compared as never synced.
SyncState parseState(std::string_view text);

}  // namespace bm::sync
