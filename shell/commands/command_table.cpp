/*
 * Holds the table that ties each command's name to its argument pattern, limits, options, help
 * text and procedure. A command is found here by name, and the whole table can be read in the
 * order written.
 */
#include "shell/commands/command_table.h"

#include <algorithm>
#include <array>

#include "shell/commands/commands.h"

namespace bm {

namespace {

// The two numbers are the fewest and most arguments and must agree with the pattern beside them:
// "[FROM [TO]]" goes with 0 and 2. Options are bits joined with |.
constexpr std::array kCommands{
    CommandSpec{"today", "", 0, 0, 0, "today's message", runToday},
    CommandSpec{"show", "DATE", 1, 1, 0, "the message of DATE", runShow},
    CommandSpec{"list", "[FROM [TO]]", 0, 2, kNullOption, "every date with a message, in date order", runList},
    CommandSpec{"search", "PATTERN", 1, 1, kNullOption, "the dates whose message matches PATTERN (ERE, any case)",
                runSearch},
    CommandSpec{"add", "DATE [TEXT|-]", 1, 2, 0, "set the message of DATE; - or no TEXT reads stdin", runAdd},
    CommandSpec{"delete", "DATE", 1, 1, 0, "delete the message of DATE", runDelete},
    CommandSpec{"export", "", 0, 0, 0, "every message as iCalendar on stdout", runExport},
    CommandSpec{"import", "FILE.ics", 1, 1, kExpandOption | kReplaceOption, "every event of FILE.ics into the file",
                runImport},
    CommandSpec{"sync", "DIR", 1, 1, 0, "two-way sync between the message file and the vdir DIR", runSync},
};

}  // namespace

std::span<const CommandSpec> commandSpecs() { return kCommands; }

// Matches the whole name exactly, case included. The result points into the constant table, so it
// stays valid throughout the run; null means no such command.
const CommandSpec* findCommand(std::string_view name) {
    const auto found = std::ranges::find(kCommands, name, &CommandSpec::name);
    return found == kCommands.end() ? nullptr : &*found;
}

}  // namespace bm
