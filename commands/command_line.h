#pragma once
// The command line: the calendar (optionally on another message file), a command that runs
// without a terminal, or --help / --version to print and leave.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "settings/settings.h"

namespace bm {

inline constexpr const char* kMessageFileVariable = "BRINDLEMARK_FILE";
inline constexpr const char* kDefaultMessageFile = "CAL.MSG";

// One command as typed: its name, its operands, and the options it was given.
struct Command {
    std::string name;
    std::vector<std::string> operands;
    bool nullItems = false;  // --null: NUL-terminated records for scripts
    bool expand = false;     // --expand: every occurrence of a repeating event
    bool replace = false;    // --replace: imported text replaces a day's message
    std::optional<std::string> from = {}, to = {};  // --from DATE, --to DATE: the days --expand takes
    bool plain = false;      // --plain: cal marks days with "*", never with colour
    bool allowDeletions = false;  // --allow-deletions: a sync may delete most of the days synced
    bool append = false;     // -a, --append: add puts its text after the day's message
    bool tomorrow = false;   // --tomorrow: remind sends tomorrow's message too
    // Every word after the command's name as it was typed, options and operands alike, but
    // -f FILE: what the program that runs export, import and sync is handed.
    std::vector<std::string> words = {};
};

struct CommandLine {
    enum class Action { RunCalendar, RunCommand, Print, UsageError };
    Action action = Action::RunCalendar;
    std::string text;  // what to print (stdout) or the error line (stderr), line end included
    int exitStatus = 0;
    std::string messageFile = kDefaultMessageFile;  // -f / --file, else the variable, else CAL.MSG
    SettingSource messageFileSource = SettingSource::Default;
    Command command;
};

// `arguments` without the program's name; `fileVariable` the value of BRINDLEMARK_FILE
// when it is set.
CommandLine readCommandLine(std::span<const std::string_view> arguments,
                            std::optional<std::string_view> fileVariable = std::nullopt);

// The message file of a run: the option, else the variable, else the settings file's
// `file`, else CAL.MSG; `settings.file` becomes that choice with where it came from.
void chooseMessageFile(Settings& settings, const CommandLine& commandLine);

}  // namespace bm
