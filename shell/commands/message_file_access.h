#pragma once
// The message file as the commands open it: reading commands without creating it and
// without the lock, writing commands with the calendar's lock, taken without waiting.

#include <string>

#include "store/message_store.h"

namespace bm {

// False (and nothing opened) when the file does not exist.
bool openForReading(MessageStore& store, const std::string& path);
// Creates a missing file; RunError 55 "File already open" while another run holds the lock.
void openForWriting(MessageStore& store, const std::string& path);

}  // namespace bm
