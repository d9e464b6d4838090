#pragma once
// One two-way sync between the open message file and a vdir.

#include <ctime>
#include <functional>
#include <ostream>
#include <string>

#include "exchange/sync/state_binding.h"
#include "exchange/sync/vdir_files.h"
#include "store/message_store.h"

namespace bm::sync {

struct SyncSettings {
    MessageFileSide file;
    // Lets a sync delete more than half of the days the last one synced.
    bool allowDeletions = false;
    // The message file's modification time now, asked at the start and once it is written.
    std::function<std::int64_t()> modifiedNow;
    // Today's local day: the vdir's repeating events show within windowAround(today).
    CalendarDate today{};
};

struct SyncOutcome {
    // A text was kept aside, joined, cut or lost characters, or the state was not this
    // file's: status 1 for a script to look.
    bool somethingToLookAt = false;
    // Too many deletions: nothing was written on either side.
    bool refused = false;
};

// `store` is open for writing, with its lock. `vdirName` names the vdir in `notes`, which
// gets one line for each thing a user should know (conflicts, cut or dropped text).
// `stamp` is the DTSTAMP of the events it writes.
SyncOutcome syncWithVdir(MessageStore& store, VdirFiles& vdir, const SyncSettings& settings,
                         const std::string& vdirName, std::time_t stamp, std::ostream& notes);

}  // namespace bm::sync
