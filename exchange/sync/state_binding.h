#pragma once
// Whether the vdir's state belongs to the message file of this sync. A state made with
// another file, or with this one before an older copy of it was put back, knows nothing of
// this file's days: the sync is then a first sync, which deletes nothing on either side.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "exchange/sync/sync_state.h"
#include "exchange/sync/vdir_files.h"

namespace bm::sync {

// The message file a sync runs with.
struct MessageFileSide {
    std::string path;               // resolved, as the state names it
    bool created = false;           // the sync made it: it was missing
    std::int64_t modifiedNs = 0;    // its modification time when the sync started
};

enum class StateTrust {
    Whole,        // the state is this file's: changes and deletions go across
    ChangesOnly,  // an earlier form without its file's name: changes go across, deletions do not
    None,         // not this file's: a first sync
};

struct BoundState {
    SyncState state;  // empty unless trusted
    StateTrust trust = StateTrust::Whole;
    bool told = false;  // a line in `notes` says why the state was not taken whole
};

// The state file as the sync found it.
struct StateFile {
    std::optional<std::string> text;  // none when there is none, or it was too large to read
    bool tooLarge = false;            // larger than kMaxStateBytes: not read
};

// The state file of the vdir, read when it is within its bound.
StateFile readStateFile(VdirFiles& vdir);

// `vdirName` names the vdir in `notes`. A state too large to read is a first sync, as a
// damaged one is.
BoundState bindState(const StateFile& stateFile, const MessageFileSide& file, std::string_view vdirName,
                     std::ostream& notes);

// The binding a completed sync leaves: the file, its time after the sync, the days synced.
// `last` is the state the sync began from: when it was bound and its days are the same, its
// fingerprint (checked as the sync began) is taken as it is.
MessageBinding bindingFor(const MessageFileSide& file, std::int64_t modifiedNs,
                          const std::map<Day, std::uint64_t>& synced, const SyncState& last);

}  // namespace bm::sync
