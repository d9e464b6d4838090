#pragma once
// One two-way sync between the open message file and a vdir.

#include <ctime>
#include <ostream>
#include <string>

#include "shell/sync/vdir_files.h"
#include "store/message_store.h"

namespace bm::sync {

struct SyncOutcome {
    // A text was kept aside, cut or lost characters: status 1 for a script to look.
    bool somethingToLookAt = false;
};

// `store` is open for writing, with its lock. `vdirName` names the vdir in `notes`, which
// gets one line for each thing a user should know (conflicts, cut or dropped text).
// `stamp` is the DTSTAMP of the events it writes.
SyncOutcome syncWithVdir(MessageStore& store, VdirFiles& vdir, const std::string& vdirName, std::time_t stamp,
                         std::ostream& notes);

}  // namespace bm::sync
