// sync: two-way between the message file, under the calendar's lock, and a vdir.
#include "shell/commands/commands.h"
#include "shell/commands/message_file_access.h"
#include "shell/sync/vdir_sync.h"

namespace bm {

int runSync(CommandRun& run, const Command& command) {
    const std::string& vdir = command.operands[0];
    MessageStore store;
    openForWriting(store, run.messageFile, run.err);
    const auto files = sync::openVdir(vdir);
    const sync::SyncOutcome outcome = sync::syncWithVdir(store, *files, vdir, run.now, run.err);
    return outcome.somethingToLookAt ? status::kNothing : status::kDone;
}

}  // namespace bm
