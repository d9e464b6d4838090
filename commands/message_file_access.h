#pragma once
// The message file as the commands open it: reading commands without creating it and
// without the lock, writing commands with the calendar's lock, taken without waiting.

#include <iosfwd>
#include <string>

#include "store/message_store.h"

namespace bm {

// False (and nothing opened) when the file does not exist.
bool openForReading(MessageStore& store, const std::string& path);
// openForReading that tells `err` when the file does not exist, since an empty answer would
// read as "no messages" (and an empty export as a calendar of none).
bool openOrTell(MessageStore& store, const std::string& path, std::ostream& err);
// Creates a missing file; RunError 55 "File already open" while another run holds the lock.
// Another file under the backup's name is left as it is and told in `notes`.
StartUpFindings openForWriting(MessageStore& store, const std::string& path, std::ostream& notes);

}  // namespace bm
