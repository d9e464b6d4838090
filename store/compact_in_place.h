#pragma once
// A message file with more than one name (hard links) is compressed in place, so that every
// name keeps seeing the same file: a full copy goes to the backup and is synced first, then
// the file is rewritten through its own descriptor and synced, then the backup is removed.
// A rewrite that did not finish is undone from the backup, at once or at the next start.

#include "store/message_store.h"

namespace bm {

Compaction compactInPlace(FileSystem& fs, const MessageFileNames& names, RecordFile& file, const FileStatus& status);

// True when `file` is what an unfinished rewrite of the records of `backup` leaves: the
// first live records of the backup, perhaps one record written only in part, then the
// backup's own records up to its length.
bool rewriteUnfinished(RecordFile& file, RecordFile& backup);

// Every record of the backup written back over the file, which gets the backup's length; synced.
void putBackFrom(RecordFile& backup, RecordFile& file);

}  // namespace bm
