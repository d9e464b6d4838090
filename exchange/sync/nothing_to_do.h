#pragma once
// Most syncs find nothing to do. That is told without holding either side whole: the state
// is walked line by line beside the vdir's listing in name order, then the message file
// record by record, and what is held per day is a hash, never a text.

#include <vector>

#include "exchange/sync/state_binding.h"
#include "exchange/sync/vdir_files.h"
#include "store/message_store.h"

namespace bm::sync {

// True only when the whole sync would write nothing on either side nor in the state, and
// tell nothing: the state is the one formatState wrote for `file` as it is now, with no
// pending day; every event file listed is one it knows, unchanged; every day's own text in
// the message file is the one last synced, and the lines of other programs' events are
// there as they were shown. Anything else, or anything the walk cannot settle, is false
// and left to the whole sync.
// `listed` is what the vdir itself holds, as VdirFiles::list gives it.
bool nothingToDo(MessageStore& store, VdirFiles& vdir, std::vector<VdirFiles::Entry>& listed,
                 const MessageFileSide& file);

}  // namespace bm::sync
