/*
 * Opens the message file for the commands, first setting the store's names from the path.
 */
#include "shell/commands/message_file_access.h"

namespace bm {

bool openForReading(MessageStore& store, const std::string& path) {
    const MessageFilePlace place = placeOfMessageFile(path);
    PosixFileSystem fs(place.directory);
    store.names = place.names;
    // Checked before opening, so a reading command can treat a missing file as having no messages.
    if (!fs.exists(store.names.message)) return false;
    openMessageFileForReading(store, fs);
    return true;
}

void openForWriting(MessageStore& store, const std::string& path) {
    const MessageFilePlace place = placeOfMessageFile(path);
    PosixFileSystem fs(place.directory);
    store.names = place.names;
    openMessageFile(store, fs);
}

}  // namespace bm
