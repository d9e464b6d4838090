#pragma once
// The message file as the commands open it: reading commands without creating it and
// without any lock, writing commands beside a calendar that may be open on it, each write
// under the write hold (the directory's lock, waited for a few seconds at most).

#include <iosfwd>
#include <memory>
#include <string>

#include "store/message_store.h"

namespace bm {

// False (and nothing opened) when the file does not exist.
bool openForReading(MessageStore& store, const std::string& path);
// openForReading that tells `err` when the file does not exist, since an empty answer would
// read as "no messages" (and an empty export as a calendar of none).
bool openOrTell(MessageStore& store, const std::string& path, std::ostream& err);
// Creates a missing file; RunError 56 "Another program holds the file" when the write hold
// is not had in time. Another file under the backup's name is left as it is and told in
// `notes`. The file system returned is the file's directory, whose lock is the write hold;
// it outlives every use of the store.
std::unique_ptr<FileSystem> openForWriting(MessageStore& store, const std::string& path, std::ostream& notes);

}  // namespace bm
