#include "shell/commands/message_file_access.h"

#include <filesystem>

#include "platform/errors/run_error.h"

namespace bm {

namespace {

struct Location {
    std::string directory;
    std::string name;
};

Location locationOf(const std::string& path) {
    const std::filesystem::path file(path);
    const std::string directory = file.parent_path().string();
    return {directory.empty() ? "." : directory, file.filename().string()};
}

// The store knows its file by the name CAL.MSG in a directory.
PosixFileSystem fileSystemOf(const std::string& path) {
    const Location location = locationOf(path);
    if (location.name != kMessageFileName) throw RunError(err::BadFileName);
    return PosixFileSystem(location.directory);
}

}  // namespace

bool openForReading(MessageStore& store, const std::string& path) {
    PosixFileSystem fs = fileSystemOf(path);
    if (!fs.exists(kMessageFileName)) return false;
    store.file = fs.open(kMessageFileName);
    store.recordCount = static_cast<std::int16_t>(std::min(recordsInLength(store.file->length()), kMaxRecords));
    store.messageCount = store.recordCount;
    return true;
}

void openForWriting(MessageStore& store, const std::string& path) {
    PosixFileSystem fs = fileSystemOf(path);
    openMessageFile(store, fs);
}

}  // namespace bm
