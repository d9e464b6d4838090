/*
 * Opens a message file for the commands by splitting its path into a directory and the names used
 * there, and giving the store those names before anything is opened. Reading checks that the file
 * exists first; writing hands the directory's file system back to the caller.
 */
#include "commands/message_file_access.h"

#include <ostream>

#include "platform/text/visible_text.h"

namespace bm {

namespace {

// Leaves out "./", so a file in the working directory is named alone.
std::string pathIn(const std::string& directory, const std::string& name) {
    return visibleText(directory == "." ? name : directory + "/" + name);
}

}  // namespace

bool openForReading(MessageStore& store, const std::string& path) {
    const MessageFilePlace place = placeOfMessageFile(path);
    PosixFileSystem fs(place.directory);
    store.names = place.names;
    if (!fs.exists(store.names.message)) return false;
    openMessageFileForReading(store, fs);
    return true;
}

bool openOrTell(MessageStore& store, const std::string& path, std::ostream& err) {
    if (openForReading(store, path)) return true;
    err << "brindlemark: no message file " << visibleText(path) << " here; -f FILE or BRINDLEMARK_FILE names another\n";
    return false;
}

std::unique_ptr<FileSystem> openForWriting(MessageStore& store, const std::string& path, std::ostream& notes) {
    const MessageFilePlace place = placeOfMessageFile(path);
    // Made on the heap so that its address stays the same when ownership passes to the caller.
    auto fs = std::make_unique<PosixFileSystem>(place.directory);
    store.names = place.names;
    const StartUpFindings found = openMessageFile(store, *fs, Holder::Writer);
    // Only a note: the open has succeeded and the command goes on.
    if (found.backupNameTaken) {
        notes << "brindlemark: "
              << backupNameTakenNote(found, pathIn(place.directory, place.names.old),
                                     pathIn(place.directory, place.names.message))
              << "\n";
    }
    return fs;
}

}  // namespace bm
