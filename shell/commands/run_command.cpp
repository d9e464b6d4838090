// The command line's error trap, and what every command shares.
#include <new>
#include <ostream>

#include "platform/errors/run_error.h"
#include "shell/commands/command_table.h"
#include "shell/commands/commands.h"

namespace bm {

std::optional<FoundMessage> findDayMessage(MessageStore& store, const CalendarDate& date) {
    buildDateKey(store, date);
    return findMessage(store);
}

int runCommand(CommandRun& run, const Command& command) {
    const CommandEntry* entry = findCommand(command.name);
    if (entry == nullptr) {
        run.err << "brindlemark: unknown command '" << command.name << "'\n";
        return status::kUsage;
    }
    int number = 0;
    std::string file;
    try {
        return entry->run(run, command);
    } catch (const RunError& error) {
        number = error.number();
        // An error names its own file; any other is the message file's.
        file = error.file().empty() ? run.messageFile : error.file();
    } catch (const std::bad_alloc&) {
        number = err::OutOfMemory;
    }
    run.out.flush();
    run.err << "Error: " << errorText(number) << (file.empty() ? "" : ": " + file) << "\n";
    return status::kFileError;
}

}  // namespace bm
