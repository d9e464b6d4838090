#pragma once
// Every command of the command line: its name, operands and options, what it does, and the
// procedure that runs it.

#include <span>
#include <string_view>

#include "commands/command_line.h"
#include "commands/command_run.h"

namespace bm {

// The options a command takes after its name.
enum CommandOption : unsigned {
    kNullOption = 1, kExpandOption = 2, kReplaceOption = 4, kWindowOption = 8, kPlainOption = 16,
    kAllowDeletionsOption = 32, kAppendOption = 64, kTomorrowOption = 128
};

// One option of the commands: its long and short words, the commands that take it, the flag
// of `Command` it sets (nullptr for --from and --to, which take a date), and the help line.
struct OptionEntry {
    std::string_view word;
    std::string_view shortWord;  // "" when it has none
    CommandOption option;
    bool Command::*flag;
    std::string_view usage;  // the word as the help text shows it, with its value
    std::string_view does;
};

struct CommandEntry {
    std::string_view name;
    std::string_view operands;  // as the help text shows them
    std::size_t leastOperands;
    std::size_t mostOperands;
    unsigned options;
    std::string_view does;
    int (*run)(CommandRun& run, const Command& command);
};

std::span<const CommandEntry> commandEntries();
std::span<const OptionEntry> optionEntries();
// The command of that name, or nullptr.
const CommandEntry* findCommand(std::string_view name);

}  // namespace bm
