#include "commands/command_table.h"

#include <algorithm>
#include <array>

#include "commands/commands.h"

namespace bm {

namespace {

constexpr std::array kCommands{
    CommandEntry{"today", "", 0, 0, 0, "today's message", runToday},
    CommandEntry{"show", "DATE", 1, 1, 0, "the message of DATE", runShow},
    CommandEntry{"list", "[FROM [TO]]", 0, 2, kNullOption, "every date with a message, in date order", runList},
    CommandEntry{"search", "PATTERN", 1, 1, kNullOption, "the dates whose message matches PATTERN (ERE, any case)",
                runSearch},
    CommandEntry{"add", "DATE [TEXT|-]", 1, 2, 0, "set the message of DATE; - or no TEXT reads stdin", runAdd},
    CommandEntry{"delete", "DATE", 1, 1, 0, "delete the message of DATE", runDelete},
    CommandEntry{"export", "", 0, 0, 0, "every message as iCalendar on stdout", runExport},
    CommandEntry{"import", "FILE.ics", 1, 1, kExpandOption | kReplaceOption | kWindowOption, "every event of FILE.ics into the file",
                runImport},
    CommandEntry{"sync", "DIR", 1, 1, kAllowDeletionsOption, "two-way sync between the message file and the vdir DIR", runSync},
    CommandEntry{"cal", "[YYYY-MM]", 0, 1, kPlainOption, "the month as cal shows it, days with a message marked",
                runCal},
    CommandEntry{"edit", "[DATE]", 0, 1, 0, "the message of DATE (today) in $VISUAL, else $EDITOR, else vi", runEdit},
    CommandEntry{"config", "", 0, 0, 0, "the settings file read and each setting's value and source", runConfig},
};

}  // namespace

std::span<const CommandEntry> commandEntries() { return kCommands; }

const CommandEntry* findCommand(std::string_view name) {
    const auto found = std::ranges::find(kCommands, name, &CommandEntry::name);
    return found == kCommands.end() ? nullptr : &*found;
}

}  // namespace bm
