#pragma once
// The vdir's side of a sync, read once at its start: each day's event files, and for the
// days whose files changed since the last sync, their events' text joined one per line.

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "shell/commands/message_text.h"
#include "shell/sync/day_text.h"
#include "shell/sync/sync_state.h"
#include "shell/sync/vdir_files.h"

namespace bm::sync {

struct EventFile {
    std::string name;
    FileStamp identity;
};

struct VdirDay {
    std::vector<EventFile> files;  // in name order
    // The files are exactly those the last sync left, unchanged; they were not read.
    bool asSynced = false;
    DayText text;                  // CP437 with CR LF line breaks, not cut; none without files
    std::string utf8;              // the same text as the files hold it, to keep it aside whole
    Cp437Text conversion;          // what the text lost on its way to CP437 (its bytes are in `text`)
};

struct VdirSide {
    std::map<Day, VdirDay> days;
    bool filesSkipped = false;  // some event file could not be read safely, and is named
};

// A file whose name is no "*.ics", or that holds no event with a start within 1899-2099,
// belongs to no day and is left as it is; such a file is named in `notes`. So is a link,
// a special file, a file too large, or one whose text parseIcs refuses; each is skipped,
// and one the last sync placed keeps its day unchanged.
VdirSide readVdirDays(VdirFiles& files, const SyncState& state, std::ostream& notes);

}  // namespace bm::sync
