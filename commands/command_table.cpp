/*
 * Holds the two constant tables that drive both the reading of the command line and the help text.
 * A command's mask says which options it takes, and an option's row points to the Command member
 * it switches on, so a plain switch needs no parsing code of its own. The help prints the rows in
 * the order they have here. The spans and pointers handed out refer to these tables and stay valid
 * for the whole run.
 */
#include "commands/command_table.h"

#include <algorithm>
#include <array>

#include "commands/commands.h"

namespace bm {

namespace {

// After the operand text come the least and most operands, the option mask, the description and
// the function to run. The operand text is only shown, so it must be kept in step with the counts
// by hand: "DATE [TEXT|-]" goes with 1 and 2.
constexpr std::array kCommands{
    CommandEntry{"today", "", 0, 0, 0, "today's message", runToday},
    CommandEntry{"show", "DATE", 1, 1, 0, "the message of DATE", runShow},
    CommandEntry{"list", "[FROM [TO]]", 0, 2, kNullOption, "every date with a message, in date order", runList},
    CommandEntry{"search", "PATTERN", 1, 1, kNullOption, "the dates whose message matches PATTERN (ERE, any case)",
                runSearch},
    CommandEntry{"add", "DATE [TEXT|-]", 1, 2, kAppendOption, "set the message of DATE; - or no TEXT reads stdin",
                runAdd},
    CommandEntry{"upcoming", "[DAYS]", 0, 1, kNullOption | kPlainOption,
                "the days with a message from today on, 7 unless DAYS", runUpcoming},
    CommandEntry{"delete", "DATE", 1, 1, 0, "delete the message of DATE", runDelete},
    CommandEntry{"export", "", 0, 0, 0, "every message as iCalendar on stdout", runExport},
    CommandEntry{"import", "FILE.ics", 1, 1, kExpandOption | kReplaceOption | kWindowOption, "every event of FILE.ics into the file",
                runImport},
    CommandEntry{"sync", "DIR", 1, 1, kAllowDeletionsOption, "two-way sync between the message file and the vdir DIR", runSync},
    CommandEntry{"cal", "[YYYY-MM]", 0, 1, kPlainOption, "the month as cal shows it, days with a message marked",
                runCal},
    CommandEntry{"edit", "[DATE]", 0, 1, 0, "the message of DATE (today) in $VISUAL, else $EDITOR, else vi", runEdit},
    CommandEntry{"config", "", 0, 0, 0, "the settings file read and each setting's value and source", runConfig},
    CommandEntry{"remind", "", 0, 0, kTomorrowOption, "today's message as a desktop notification, else on stdout",
                runRemind},
};

// --from and --to share one mask bit, so a command takes both or neither, and they have no member
// pointer because a bool cannot hold their date. The second line of --plain's description brings
// its own blanks to line up with the column helpText fills to.
constexpr std::array kOptions{
    OptionEntry{"--null", "", kNullOption, &Command::nullItems, "--null", "list, search, upcoming: one NUL-terminated record per date"},
    OptionEntry{"--expand", "", kExpandOption, &Command::expand, "--expand", "import: every occurrence of a repeating event"},
    OptionEntry{"--from", "", kWindowOption, nullptr, "--from, --to DATE", "import --expand: only the occurrences from, to this day"},
    OptionEntry{"--to", "", kWindowOption, nullptr, "", ""},
    OptionEntry{"--replace", "", kReplaceOption, &Command::replace, "--replace", "import: the events replace a day's message"},
    OptionEntry{"--plain", "", kPlainOption, &Command::plain, "--plain",
                "cal: days with a message followed by *, not in reverse video;\n"
                "                    upcoming: today's date not in reverse video"},
    OptionEntry{"--allow-deletions", "", kAllowDeletionsOption, &Command::allowDeletions, "--allow-deletions",
                "sync: delete more than half of the days synced last time"},
    OptionEntry{"--append", "-a", kAppendOption, &Command::append, "-a, --append", "add: TEXT as a new line after the day's message"},
    OptionEntry{"--tomorrow", "", kTomorrowOption, &Command::tomorrow, "--tomorrow", "remind: tomorrow's message too"},
};

}  // namespace

std::span<const CommandEntry> commandEntries() { return kCommands; }

std::span<const OptionEntry> optionEntries() { return kOptions; }

const CommandEntry* findCommand(std::string_view name) {
    // The whole name must match, in the same case; an abbreviation finds nothing and gives null.
    const auto found = std::ranges::find(kCommands, name, &CommandEntry::name);
    return found == kCommands.end() ? nullptr : &*found;
}

}  // namespace bm
