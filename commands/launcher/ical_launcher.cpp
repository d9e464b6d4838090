// export, import and sync in the program as the calendar runs it: these commands read or
// write iCalendar, so they run in the build of the program that links libical (and ICU with
// it), installed beside this one. The process becomes that program, with the same standard
// streams and the command as it was typed, so the calendar and every other command never
// load those libraries.
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "commands/commands.h"
#include "commands/program_place.h"
#include "store/system_error.h"

namespace bm {

namespace {

// The program with the iCalendar commands, installed beside this one.
std::string icalProgram() {
    std::optional<std::string> path = besideThisProgram(BRINDLEMARK_ICAL_PROGRAM);
    if (!path) throwSystemError(errno, "/proc/self/exe");
    return std::move(*path);
}

// The command line that names the same command on the same message file: the words after
// the command's name go as they were typed, so every option arrives as the user gave it.
std::vector<std::string> wordsOf(const CommandRun& run, const Command& command) {
    std::vector<std::string> words{icalProgram(), "--file", run.messageFile, command.name};
    words.insert(words.end(), command.words.begin(), command.words.end());
    return words;
}

int runInIcalProgram(CommandRun& run, const Command& command) {
    std::vector<std::string> words = wordsOf(run, command);
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    run.out.flush();
    run.err.flush();
    ::execv(argv[0], argv.data());
    throwSystemError(errno, words[0]);
}

}  // namespace

int runExport(CommandRun& run, const Command& command) { return runInIcalProgram(run, command); }
int runImport(CommandRun& run, const Command& command) { return runInIcalProgram(run, command); }
int runSync(CommandRun& run, const Command& command) { return runInIcalProgram(run, command); }

}  // namespace bm
