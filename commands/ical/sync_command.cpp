// sync: two-way between the message file and a vdir, the message file under the write hold
// from the moment its days are read until the last of its batches is down.
#include <sys/stat.h>

#include <filesystem>

#include "commands/commands.h"
#include "commands/message_file_access.h"
#include "exchange/sync/vdir_sync.h"
#include "platform/text/visible_text.h"

namespace bm {

namespace {

// The message file's path with every link and dot resolved, as the vdir's state names it.
std::string resolvedPath(const MessageFilePlace& place) {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::path(place.directory) / place.names.message;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(std::filesystem::absolute(path), error);
    return error ? path.string() : resolved.string();
}

std::int64_t modificationTime(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return 0;
    return static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

}  // namespace

int runSync(CommandRun& run, const Command& command) {
    const std::string& vdir = command.operands[0];
    sync::SyncSettings settings;
    settings.file.path = resolvedPath(placeOfMessageFile(run.messageFile));
    settings.file.created = !std::filesystem::exists(settings.file.path);
    settings.allowDeletions = command.allowDeletions;
    settings.modifiedNow = [&] { return modificationTime(settings.file.path); };
    settings.today = run.today;
    MessageStore store;
    const auto directory = openForWriting(store, run.messageFile, run.err);
    const DirectoryLock hold(*directory);
    followLength(store);
    bool made = false;
    const auto files = sync::openVdir(vdir, &made);
    // A mistyped name would otherwise look like any first sync.
    if (made) run.err << "brindlemark: " << visibleText(vdir) << " did not exist; made it as an empty vdir\n";
    const sync::SyncOutcome outcome = sync::syncWithVdir(store, *files, settings, vdir, run.now, run.err);
    return outcome.somethingToLookAt ? status::kNothing : status::kDone;
}

}  // namespace bm
