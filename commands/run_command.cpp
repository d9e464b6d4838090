// The command line's error trap, and what every command shares.
#include <exception>
#include <functional>
#include <new>
#include <ostream>

#include "platform/errors/run_error.h"
#include "platform/text/visible_text.h"
#include "commands/command_table.h"
#include "commands/commands.h"

namespace bm {

// findMessage is given no date, so the day has to reach it through the store: the key must be
// built first, and the call leaves the store set to `date`.
std::optional<FoundMessage> findDayMessage(MessageStore& store, const CalendarDate& date) {
    buildDateKey(store, date);
    return findMessage(store);
}

// Returns the command's own status when nothing is thrown. The RunError and bad_alloc handlers
// stand before std::exception because the first handler that matches is the one taken.
int trapErrors(CommandRun& run, const std::function<int()>& command) {
    std::string report;
    try {
        return command();
    } catch (const RunError& error) {
        // An error names its own file; any other is the message file's.
        const std::string& file = error.file().empty() ? run.messageFile : error.file();
        report = std::string(errorText(error.number())) + (file.empty() ? "" : ": " + visibleText(file));
    } catch (const std::bad_alloc&) {
        report = errorText(err::OutOfMemory);
    } catch (const std::exception& error) {
        // An exception with an empty what() would leave nothing after "Error: ", so it gets the
        // text for 0.
        report = *error.what() != '\0' ? error.what() : errorText(0);
    }
    run.out.flush();
    run.err << "Error: " << report << "\n";
    return status::kFileError;
}

int runCommand(CommandRun& run, const Command& command) {
    const CommandEntry* entry = findCommand(command.name);
    if (entry == nullptr) {
        run.err << "brindlemark: unknown command '" << command.name << "'\n";
        return status::kUsage;
    }
    // An unknown name has returned by now with the usage status, outside the trap.
    return trapErrors(run, [&] { return entry->run(run, command); });
}

}  // namespace bm
