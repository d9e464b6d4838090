#pragma once
// The procedures of the commands; each returns the exit status.

#include <optional>

#include "shell/commands/command_line.h"
#include "shell/commands/command_run.h"
#include "store/message_store.h"

namespace bm {

int runToday(CommandRun& run, const Command& command);
int runShow(CommandRun& run, const Command& command);
int runList(CommandRun& run, const Command& command);
int runSearch(CommandRun& run, const Command& command);
int runAdd(CommandRun& run, const Command& command);
int runDelete(CommandRun& run, const Command& command);
int runExport(CommandRun& run, const Command& command);
int runImport(CommandRun& run, const Command& command);
int runSync(CommandRun& run, const Command& command);
int runConfig(CommandRun& run, const Command& command);

// The command, with the command line's error trap: a run-time error prints "Error: " and
// its text on stderr and gives status 3.
int runCommand(CommandRun& run, const Command& command);

// Sets currentDateKey to the day's key and looks it up (findMessage).
std::optional<FoundMessage> findDayMessage(MessageStore& store, const CalendarDate& date);

}  // namespace bm
