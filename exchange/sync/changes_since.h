#pragma once
// What changed since the last sync, told without holding either side whole: the state is
// walked line by line beside the vdir's listing in name order, then the message file record
// by record, and what is held per day is a hash, never a text. Most syncs find nothing;
// most others, a few days of the message file changed.

#include <vector>

#include "exchange/sync/state_binding.h"
#include "exchange/sync/vdir_files.h"
#include "store/message_store.h"

namespace bm::sync {

struct ChangesSince {
    // The walk settled it: the state is the one formatState wrote for `file`, with no
    // pending day, and every event file listed is one it knows, unchanged. When it is not
    // known the whole sync finds out.
    bool known = false;
    bool fileTouched = false;  // the message file's time is later than the state's
    // The days whose own text in the message file is not the one last synced; none of them
    // shows another program's event.
    std::vector<Day> days;
    std::size_t syncedDays = 0;  // the days the last sync left
    FileStamp state;             // the state file walked
    // The whole sync would write nothing on either side nor in the state, and tell nothing.
    bool nothing() const { return known && !fileTouched && days.empty(); }
};

// `listed` is what the vdir itself holds, as VdirFiles::list gives it; `window` the days
// within which this sync shows other programs' repeating events.
ChangesSince changesSinceLastSync(MessageStore& store, VdirFiles& vdir, std::vector<VdirFiles::Entry>& listed,
                                  const MessageFileSide& file, const DayWindow& window);

}  // namespace bm::sync
